#!/bin/sh
# The whole-process export of one full turn of the Surface to a 394 x 394 animated GIF (360
# frames) beside gnuplot writing the same 41 x 41 surface turning through 360 views to an
# animated GIF of the same size, measured in one run: the times (medians) and the file sizes.
#   bench/gif_vs_gnuplot.sh [VEXILO] [FOLDER]
# VEXILO defaults to build/app/vexilo; both programs write into FOLDER (default: a new temporary
# folder). Needs gnuplot (Debian: gnuplot-nox); uses hyperfine where it is installed.
set -eu

vexilo=${1:-build/app/vexilo}
folder=${2:-$(mktemp -d)}
runs=${RUNS:-10}
command -v gnuplot >/dev/null || { echo "gnuplot is not installed (apt-get install gnuplot-nox)" >&2; exit 2; }
[ -x "$vexilo" ] || { echo "no program at $vexilo: run make build first" >&2; exit 2; }

# The Surface's eye at elevation 45, the azimuth a degree a view, 2/100 s a frame as at speed 5.
script=$folder/turn.gp
cat >"$script" <<GNUPLOT
set terminal gif animate delay 2 loop 0 size 394,394
set output '$folder/gnuplot.gif'
set isosamples 41,41
set samples 41,41
unset key
do for [a=0:359] {
    set view 45, a
    splot [-2:2][-2:2] x*y*(x**2-y**2)/(x**2+y**2) with lines
}
GNUPLOT

gnuplot_run="gnuplot $script"
vexilo_run="$vexilo --export $folder/vexilo.gif --figure Surface"

if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 1 --runs "$runs" --export-json "$folder/times.json" \
        "$gnuplot_run" "$vexilo_run" >/dev/null 2>"$folder/hyperfine.log" ||
        { cat "$folder/hyperfine.log" >&2; exit 1; }
    times=$(python3 -c 'import json, sys
print(*(r["median"] * 1e3 for r in json.load(open(sys.argv[1]))["results"]))' "$folder/times.json")
    g=${times% *}
    v=${times#* }
else
    median() { # the median wall-clock milliseconds of $runs runs of "$@"
        i=0
        while [ $i -lt "$runs" ]; do
            start=$(date +%s%N); "$@" >/dev/null 2>&1; end=$(date +%s%N)
            echo $(((end - start) / 1000))
            i=$((i + 1))
        done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] / 1000 }'
    }
    g=$(median $gnuplot_run)
    v=$(median $vexilo_run)
fi
gs=$(stat -c %s "$folder/gnuplot.gif")
vs=$(stat -c %s "$folder/vexilo.gif")
awk -v g="$g" -v v="$v" -v gs="$gs" -v vs="$vs" 'BEGIN {
    printf "time: gnuplot %.1f ms, vexilo %.1f ms: %.3f of gnuplot (goal at most 0.1)\n", g, v, v / g
    printf "size: gnuplot %d bytes, vexilo %d bytes: %.2f of gnuplot (goal at most 0.5)\n", gs, vs, vs / gs
}'
