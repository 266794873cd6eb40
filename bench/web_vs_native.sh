#!/bin/sh
# The browser build's redraw of each figure beside the desktop's, in one run: node running the
# WebAssembly module against bench_render's Redraw, both at the presets and 394 x 394, in
# alternating rounds; medians of the rounds, and the ratio (the goal: at most 2.0); and the
# page's After the Division beside its own redraw of the same figure. Then the page's .wasm and
# .js as a browser fetches them, compressed with gzip and held to the most they may weigh
# (tests/web/page_weight.sh), and, where Chromium and Selenium are installed (make web-test
# installs them), the page's whole redraw beside its engine's in the same page
# (bench/web_page_redraw.py).
#   bench/web_vs_native.sh [BUILD] [WEB_BUILD]
set -eu

build=${1:-build}
site=${2:-build-web}/site
rounds=${ROUNDS:-3}
[ -x "$build/bench/bench_render" ] || { echo "no $build/bench/bench_render: run make build first" >&2; exit 2; }
[ -f "$site/vexilo.wasm" ] || { echo "no $site/vexilo.wasm: run make web first" >&2; exit 2; }
here=$(dirname "$0")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

i=0
while [ $i -lt "$rounds" ]; do
    "$build/bench/bench_render" --benchmark_filter='^Redraw/(Cube|Sphere|SphereInCube|Surface|FootballField)$' \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_color=false 2>/dev/null |
        sed 's/\x1b\[[0-9;]*m//g' | awk '/_median/ { split($1, n, "/"); sub("_median", "", n[2]); print n[2], $2 }' >>"$out/native"
    node --no-experimental-fetch "$here/web_redraw.js" "$site" >>"$out/wasm"
    i=$((i + 1))
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-14s %12s %12s %7s\n' figure "native µs" "wasm µs" ratio
for figure in Cube Sphere SphereInCube Surface FootballField; do
    native=$(awk -v f="$figure" '$1 == f { print $2 }' "$out/native" | median)
    wasm=$(awk -v f="$figure" '$1 == f { print $2 }' "$out/wasm" | median)
    awk -v f="$figure" -v n="$native" -v w="$wasm" 'BEGIN { printf "%-14s %12.2f %12.2f %7.2f\n", f, n, w, w / n }'
done

# After the Division redraws at every step of Play's sweep: beside the page's own redraw of the
# same figure, in the same rounds.
printf '%-14s %12s %12s %7s\n' figure "wasm µs" "divided µs" ratio
for figure in Cube Sphere SphereInCube Surface FootballField; do
    main=$(awk -v f="$figure" '$1 == f { print $2 }' "$out/wasm" | median)
    divided=$(awk -v f="Divided/$figure" '$1 == f { print $2 }' "$out/wasm" | median)
    awk -v f="$figure" -v n="$main" -v d="$divided" 'BEGIN { printf "%-14s %12.2f %12.2f %7.2f\n", f, n, d, d / n }'
done

# A page over its weight fails the benchmark, once the timings are printed.
weighed=0
"$here/../tests/web/page_weight.sh" "$site" || weighed=$?

if command -v chromium >/dev/null 2>&1 && /usr/bin/python3 -c 'import selenium' 2>/dev/null; then
    /usr/bin/python3 "$here/web_page_redraw.py" "$site"
else
    echo "no chromium or python3-selenium: the page's whole redraw is not timed"
fi
exit "$weighed"
