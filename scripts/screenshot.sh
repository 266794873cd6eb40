#!/bin/sh
# Takes a screenshot of the main window as it opens, on a virtual X display of its own.
#   scripts/screenshot.sh PROGRAM OUTPUT.png
# Needs xvfb-run (xvfb, xauth), xwininfo (x11-utils) and import (imagemagick).
set -eu

if [ "$#" -ne 2 ]; then
    echo "usage: $0 PROGRAM OUTPUT.png" >&2
    exit 2
fi
program=$1
output=$2
for tool in xvfb-run xwininfo import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$0: $tool is missing (make screenshot installs it)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "$0: $program is not a program; build it first" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

# Inside the display: start the program, wait for its window to be mapped and drawn, take the
# window alone (without a window manager there is no frame), then close the program.
xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" sh -eu -c '
    program=$1; output=$2
    . "$3"
    open_main_window "$program"
    import -window "$window" "$output"
' screenshot "$program" "$output" "$(dirname "$0")/main_window.sh"
echo "wrote $output"
