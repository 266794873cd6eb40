#!/bin/sh
# The page's weight as a browser fetches it: vexilo.wasm and vexilo.js compressed by gzip at its
# best, in KB of 1000 bytes, against the most that the two may weigh together. Fails over it.
#   tests/web/page_weight.sh SITE_DIR
set -eu

most=250000
site=$1
wasm=$(gzip -9c "$site/vexilo.wasm" | wc -c)
js=$(gzip -9c "$site/vexilo.js" | wc -c)
total=$((wasm + js))
awk -v w="$wasm" -v j="$js" -v t="$total" -v m="$most" 'BEGIN {
    printf "gzipped: vexilo.wasm %.1f KB + vexilo.js %.1f KB = %.1f KB, of at most %.1f KB\n",
           w / 1000, j / 1000, t / 1000, m / 1000 }'
if [ "$total" -gt "$most" ]; then
    echo "the page weighs $((total - most)) bytes more than it may" >&2
    exit 1
fi
