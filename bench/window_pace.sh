#!/bin/sh
# The pace at which the window really turns the cube, beside the pace that the GIF of the same
# speed is written at, in one run. The window animates on a virtual X display at each azimuth
# speed for a few seconds while its picture is grabbed again and again; each grab is matched to
# the `vexilo -o` picture of one azimuth, and the degrees per second are the slope of azimuth
# against the grabs' times. The GIF's pace is read off its frames' delays.
#   bench/window_pace.sh [VEXILO] [SECONDS] [SPEEDS]
# VEXILO defaults to build/app/vexilo, SECONDS to 4, SPEEDS to "10 5". Needs xvfb-run (xvfb,
# xauth), xwininfo (x11-utils), xdotool, and import, convert and identify (imagemagick).
set -eu

program=${1:-build/app/vexilo}
seconds=${2:-4}
speeds=${3:-10 5}
for tool in xvfb-run xwininfo xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (apt-get install xvfb xauth x11-utils xdotool)" >&2; exit 2; }
done
for tool in import convert identify; do
    [ -x "/usr/bin/$tool" ] || { echo "$tool is missing (apt-get install imagemagick)" >&2; exit 2; }
done
[ -x "$program" ] || { echo "no program at $program: run make build first" >&2; exit 2; }
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The picture of every azimuth at the cube's other start values, by its pixels' digest.
azimuth=0
while [ "$azimuth" -lt 360 ]; do
    "$program" -o "$work/frame.png" --azimuth "$azimuth"
    echo "$(/usr/bin/convert "$work/frame.png" -depth 8 rgb:- | md5sum | cut -d' ' -f1) $azimuth"
    azimuth=$((azimuth + 1))
done > "$work/azimuths"

# The GIF's frames, each at the moment its delays before it add up to (in hundredths of a second).
for speed in $speeds; do
    "$program" -o "$work/turn.gif" --azimuth-speed "$speed" --frames 50
    /usr/bin/convert "$work/turn.gif" -coalesce -depth 8 "$work/gif_%03d.rgb"
    /usr/bin/identify -format '%T\n' "$work/turn.gif" > "$work/delays"
    for frame in "$work"/gif_*.rgb; do md5sum < "$frame" | cut -d' ' -f1; done |
        paste -d' ' "$work/delays" - |
        awk -v speed="$speed" '{ print "gif", speed, at * 10000000, $2; at += $1 }'
    rm -f "$work"/gif_*.rgb
done > "$work/grabs"

# Inside the display: open the window, type each speed into the azimuth's speed field, let it
# settle, then grab the picture (394 x 394 at 288, 42 below the menu bar) for the seconds given.
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" sh -eu -c '
    program=$1; seconds=$2; speeds=$3; work=$4
    . "$5"
    open_main_window "$program"
    set -- $(xwininfo -id "$window" | awk "/Absolute upper-left X/ { x = \$4 } /Absolute upper-left Y/ { y = \$4 } /Height:/ { h = \$2 } END { print x, y, h }")
    left=$1; top=$2; bar=$(($3 - 680))
    for speed in $speeds; do
        # The field of the azimuth speed: its group at 16, 232, the field at 184, 48 in it.
        xdotool mousemove $((left + 16 + 184 + 20)) $((top + bar + 232 + 48 + 18)) click 1
        xdotool key ctrl+a type "$speed"
        sleep 1
        end=$(($(date +%s%N) + seconds * 1000000000))
        while [ "$(date +%s%N)" -lt "$end" ]; do
            before=$(date +%s%N)
            digest=$(/usr/bin/import -window "$window" -crop "394x394+288+$((42 + bar))" +repage \
                -depth 8 rgb:- | md5sum | cut -d" " -f1)
            after=$(date +%s%N)
            echo "window $speed $(((before + after) / 2)) $digest"
        done
    done
' pace "$program" "$seconds" "$speeds" "$work" "$(dirname "$0")/../scripts/main_window.sh" >> "$work/grabs"

# Each picture's azimuth, unwrapped, and a least-squares line through them
# against its moment in seconds, for the GIF and the window at each speed.
awk '
    # The cube looks the same a quarter turn round: a picture tells the azimuth only within the
    # turn after which the pictures repeat, which each step between two grabs stays well within.
    FNR == NR {
        if ($1 in azimuth && (period == 0 || $2 - azimuth[$1] < period)) period = $2 - azimuth[$1]
        if (!($1 in azimuth)) azimuth[$1] = $2
        next
    }
    FNR == 1 && period == 0 { period = 360 }
    {
        k = $1 " " $2
        if (!($4 in azimuth)) { unmatched[k]++; next }
        t = $3 / 1e9; a = azimuth[$4]
        if (n[k] > 0) {
            step = (a - last[k]) % period
            if (step < 0) step += period
            turned[k] += step
        } else
            t0[k] = t
        last[k] = a; n[k]++
        x = t - t0[k]; y = turned[k]
        sx[k] += x; sy[k] += y; sxx[k] += x * x; sxy[k] += x * y
    }
    function pace(k) { return (n[k] * sxy[k] - sx[k] * sy[k]) / (n[k] * sxx[k] - sx[k] * sx[k]) }
    END {
        for (k in n) {
            split(k, part, " ")
            if (part[1] != "window") continue
            s = part[2]; g = "gif " s
            printf "speed %d: the window %.1f degrees a second (%d grabs, %d unmatched), the gif %.1f (%d frames, %d unmatched): the window at %.2f of the gif\n",
                s, pace(k), n[k], unmatched[k], pace(g), n[g], unmatched[g], pace(k) / pace(g)
        }
    }' "$work/azimuths" "$work/grabs"
