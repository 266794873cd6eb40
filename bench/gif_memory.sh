#!/bin/sh
# The peak memory and the wall time of the whole-process export of the Surface's turn as an
# animated GIF at 394 pixels (a full turn, 360 frames), 2000 (90 frames) and 4096 (30 frames), on
# every CPU the script may use, on two of them and on one (taskset), round after round in one run:
# the medians, each beside the same export on one CPU, and the goals of at most 300 MB at 2000
# pixels and 600 MB at 4096 on any number of CPUs. Exits 1 where a goal is missed.
#   bench/gif_memory.sh [VEXILO] [FOLDER]
# VEXILO defaults to build/app/vexilo; the exports go into FOLDER (default: a new temporary
# folder, removed at the end). RUNS rounds, 5 unless set. Needs GNU time (Debian: time).
set -eu

vexilo=${1:-build/app/vexilo}
folder=${2:-}
runs=${RUNS:-5}
[ -x /usr/bin/time ] || { echo "GNU time is not installed (apt-get install time)" >&2; exit 2; }
[ -x "$vexilo" ] || { echo "no program at $vexilo: run make build first" >&2; exit 2; }
if [ -z "$folder" ]; then
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
fi

# The CPUs this script may use, all of them, the first two and the first, as taskset names them.
sets=$(python3 -c 'import os
cpus = sorted(os.sched_getaffinity(0))
print(*dict.fromkeys(",".join(map(str, c)) for c in (cpus, cpus[:2], cpus[:1])))')

results=$folder/results
: >"$results"
round=1
while [ "$round" -le "$runs" ]; do
    for export in 394:360 2000:90 4096:30; do
        size=${export%:*}
        frames=${export#*:}
        for set in $sets; do
            /usr/bin/time -f '%M %e' -o "$folder/time" taskset -c "$set" "$vexilo" \
                -o "$folder/turn.gif" --figure Surface --size "$size" --frames "$frames"
            echo "$size $set $(cat "$folder/time")" >>"$results"
        done
    done
    round=$((round + 1))
done

# Columns: size, CPU set, peak resident KiB, wall seconds.
awk '
    function median(list,    n, a, i, j, t) {
        n = split(list, a, " ")
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    function count(set,    n, parts) { return split(set, parts, ",") }
    {
        key = $1 " " $2
        if (!(key in kib)) { order[++keys] = key; one[$1] = $2 }
        kib[key] = kib[key] " " $3
        secs[key] = secs[key] " " $4
        if (count($2) < count(one[$1])) one[$1] = $2
    }
    END {
        printf "%5s %5s %9s %8s   %s\n", "size", "CPUs", "peak MB", "wall s", "beside 1 CPU: memory, time"
        missed = 0
        for (k = 1; k <= keys; k++) {
            split(order[k], f, " ")
            size = f[1]; set = f[2]
            mb = median(kib[order[k]]) * 1024 / 1e6
            s = median(secs[order[k]])
            alone = size " " one[size]
            printf "%5d %5d %9.1f %8.2f   %.2f, %.2f\n", size, count(set), mb, s,
                   mb / (median(kib[alone]) * 1024 / 1e6), s / median(secs[alone])
            goal = size == 2000 ? 300 : size == 4096 ? 600 : 0
            if (goal && mb > goal) { missed = 1; printf "      missed: %d pixels at most %d MB\n", size, goal }
        }
        print missed ? "memory goals missed" : "memory goals met: 2000 pixels at most 300 MB, 4096 at most 600 MB"
        exit missed
    }' "$results"
