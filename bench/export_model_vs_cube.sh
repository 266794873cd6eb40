#!/bin/sh
# The whole-process export of a 100,000-triangle model (a fine grid written here as an OBJ file)
# beside the export of the cube, both to a 394 x 394 PNG, measured in one run; medians.
#   bench/export_model_vs_cube.sh [VEXILO] [FOLDER]
# VEXILO defaults to build/app/vexilo; the model and the pictures go into FOLDER (default: a new
# temporary folder). Uses hyperfine (Debian: hyperfine).
set -eu

vexilo=${1:-build/app/vexilo}
folder=${2:-$(mktemp -d)}
mkdir -p "$folder"
runs=${RUNS:-30}
command -v hyperfine >/dev/null || { echo "hyperfine is not installed (apt-get install hyperfine)" >&2; exit 2; }
[ -x "$vexilo" ] || { echo "no program at $vexilo: run make build first" >&2; exit 2; }

# 224 x 224 squares of two triangles each: 100,352 triangles over a gentle bump.
model=$folder/grid.obj
awk 'BEGIN {
    n = 224
    for (i = 0; i <= n; ++i)
        for (j = 0; j <= n; ++j) {
            x = i / n * 2 - 1; y = j / n * 2 - 1
            printf "v %.6f %.6f %.6f\n", x, y, 0.3 * exp(-4 * (x * x + y * y))
        }
    for (i = 0; i < n; ++i)
        for (j = 0; j < n; ++j) {
            a = i * (n + 1) + j + 1; b = a + 1; c = a + n + 1; d = c + 1
            printf "f %d %d %d\nf %d %d %d\n", a, c, b, b, c, d
        }
}' >"$model"

cube_run="$vexilo --export $folder/cube.png"
model_run="$vexilo --export $folder/model.png --figure-file $model"
hyperfine -N --warmup 3 --runs "$runs" --export-json "$folder/times.json" \
    "$cube_run" "$model_run" >/dev/null 2>"$folder/hyperfine.log" ||
    { cat "$folder/hyperfine.log" >&2; exit 1; }
python3 - "$folder/times.json" <<'PY'
import json, sys
cube, model = (r["median"] for r in json.load(open(sys.argv[1]))["results"])
print(f"cube {cube * 1e3:.2f} ms, 100,352-triangle model {model * 1e3:.2f} ms: "
      f"{model / cube:.1f} times the cube's export")
PY
