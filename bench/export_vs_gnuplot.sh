#!/bin/sh
# The whole-process export of the Surface to a 394 x 394 PNG beside gnuplot drawing the same
# 41 x 41 surface as a wire frame to a PNG of the same size, measured in one run; medians.
#   bench/export_vs_gnuplot.sh [VEXILO] [FOLDER]
# VEXILO defaults to build/app/vexilo; both programs write into FOLDER (default: a new temporary
# folder). Needs gnuplot (Debian: gnuplot-nox); uses hyperfine where it is installed.
set -eu

vexilo=${1:-build/app/vexilo}
folder=${2:-$(mktemp -d)}
runs=${RUNS:-60}
command -v gnuplot >/dev/null || { echo "gnuplot is not installed (apt-get install gnuplot-nox)" >&2; exit 2; }
[ -x "$vexilo" ] || { echo "no program at $vexilo: run make build first" >&2; exit 2; }

script=$folder/surface.gp
cat >"$script" <<EOF
set terminal png size 394,394
set output '$folder/gnuplot.png'
set isosamples 41,41
set samples 41,41
unset key
splot [-2:2][-2:2] x*y*(x**2-y**2)/(x**2+y**2) with lines
EOF

gnuplot_run="gnuplot $script"
vexilo_run="$vexilo --export $folder/vexilo.png --figure Surface"

if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 5 --runs "$runs" --export-json "$folder/times.json" \
        "$gnuplot_run" "$vexilo_run" >/dev/null 2>"$folder/hyperfine.log" ||
        { cat "$folder/hyperfine.log" >&2; exit 1; }
    python3 - "$folder/times.json" <<'EOF'
import json, sys
gnuplot, vexilo = (r["median"] for r in json.load(open(sys.argv[1]))["results"])
print(f"gnuplot {gnuplot * 1e3:.2f} ms, vexilo {vexilo * 1e3:.2f} ms: {vexilo / gnuplot:.2f} of gnuplot")
EOF
else
    median() { # the median wall-clock milliseconds of $runs runs of "$@"
        i=0
        while [ $i -lt "$runs" ]; do
            start=$(date +%s%N); "$@" >/dev/null; end=$(date +%s%N)
            echo $(((end - start) / 1000))
            i=$((i + 1))
        done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] / 1000 }'
    }
    g=$(median $gnuplot_run)
    v=$(median $vexilo_run)
    awk -v g="$g" -v v="$v" 'BEGIN { printf "gnuplot %.2f ms, vexilo %.2f ms: %.2f of gnuplot\n", g, v, v / g }'
fi
