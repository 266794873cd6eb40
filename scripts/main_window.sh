# Read by the scripts that run the window on a virtual X display, inside that display.
#   . scripts/main_window.sh; open_main_window PROGRAM
# open_main_window starts the program, to be closed when the shell ends, waits until its main
# window (760 wide) is mapped and drawn, and sets window to its id; if the window has not
# appeared in ten seconds, or the program has ended, it says so and exits with 1.
open_main_window() {
    QT_QPA_PLATFORM=xcb "$1" &
    pid=$!
    trap "kill $pid 2>/dev/null || true" EXIT
    window=""
    tries=0
    while [ -z "$window" ]; do
        tries=$((tries + 1))
        if [ "$tries" -gt 100 ] || ! kill -0 "$pid" 2>/dev/null; then
            echo "the window of $1 did not appear" >&2
            exit 1
        fi
        sleep 0.1
        window=$(xwininfo -root -tree 2>/dev/null | awk '/"Vexilo"/ && / 760x[0-9]+\+/ { print $1; exit }')
    done
    sleep 1
}
