#!/bin/sh
# The share of a core that the window takes while it animates the Surface with both speeds at 10,
# alone and with the Viewing Pipeline open beside it, beside a window that only shows ready-made
# frames at the same rate, beside that window drawing each frame's lines with a plain line loop
# instead (the least any window that draws its own pictures pays), and beside that one also
# showing the eye's two values in two of Qt's line edits, all on one virtual X display, one after
# the other, round after round; the ratios are those of the medians, since the machine's other
# work moves single rounds.
#   bench/animation_cpu.sh [BENCH_ANIMATION] [SECONDS] [ROUNDS]
# BENCH_ANIMATION defaults to build/bench/bench_animation, SECONDS to 10, ROUNDS to 3. Needs
# xvfb-run (xvfb, xauth).
set -eu

program=${1:-build/bench/bench_animation}
seconds=${2:-10}
rounds=${3:-3}
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb xauth)" >&2; exit 2; }
[ -x "$program" ] || { echo "no program at $program: run make build first" >&2; exit 2; }

xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" sh -eu -c '
    program=$1; seconds=$2; rounds=$3
    round=1
    while [ "$round" -le "$rounds" ]; do
        QT_QPA_PLATFORM=xcb "$program" --window "$seconds"
        QT_QPA_PLATFORM=xcb "$program" --pipeline "$seconds"
        QT_QPA_PLATFORM=xcb "$program" --frames "$seconds"
        QT_QPA_PLATFORM=xcb "$program" --lines "$seconds"
        QT_QPA_PLATFORM=xcb "$program" --fields "$seconds"
        round=$((round + 1))
    done
' animation "$program" "$seconds" "$rounds" | awk '
    { print }
    $1 == "window:" { w[++nw] = $2 }
    $1 == "pipeline:" { p[++np] = $2 }
    $1 == "frames:" { f[++nf] = $2 }
    $1 == "lines:" { l[++nl] = $2 }
    $1 == "fields:" { v[++nv] = $2 }
    function median(a, n,    i, j, t) {
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        if (nw == 0 || np == 0 || nf == 0 || nl == 0 || nv == 0) exit 1
        mw = median(w, nw); mp = median(p, np); mf = median(f, nf); ml = median(l, nl); mv = median(v, nv)
        printf "medians of %d rounds, %% of a core: window %.2f, with the Viewing Pipeline %.2f, ", nw, mw, mp
        printf "frames %.2f, plain lines %.2f, and fields %.2f\n", mf, ml, mv
        printf "the Viewing Pipeline open: %.2f x the window alone\n", mp / mw
        printf "against the frames-only window: the window %.2f x, plain lines %.2f x, and fields %.2f x\n", mw / mf, ml / mf, mv / mf
    }'
