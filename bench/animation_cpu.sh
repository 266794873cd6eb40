#!/bin/sh
# The share of a core that the window takes while it animates the Surface with both speeds at 10,
# beside a window that only shows ready-made frames at the same rate, both on one virtual X
# display, one after the other.
#   bench/animation_cpu.sh [BENCH_ANIMATION] [SECONDS]
# BENCH_ANIMATION defaults to build/bench/bench_animation, SECONDS to 10. Needs xvfb-run (xvfb,
# xauth).
set -eu

program=${1:-build/bench/bench_animation}
seconds=${2:-10}
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
[ -x "$program" ] || { echo "no program at $program: run make build first" >&2; exit 2; }

xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" sh -eu -c '
    program=$1; seconds=$2
    window=$(QT_QPA_PLATFORM=xcb "$program" --window "$seconds")
    frames=$(QT_QPA_PLATFORM=xcb "$program" --frames "$seconds")
    echo "$window"
    echo "$frames"
    w=${window#*: }; f=${frames#*: }
    awk -v w="${w%% *}" -v f="${f%% *}" "BEGIN { printf \"the window takes %.2f times the frames-only window\\n\", w / f }"
' animation "$program" "$seconds"
