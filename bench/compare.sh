#!/usr/bin/env bash
# Erase benchmark: our engine (erase_bench) against G'MIC's inpaint_matchpatch on the same photos
# and masks, in one run. Prints per case the median engine time of both over RUNS runs, their
# ratio (G'MIC time / ours) and PSNR/SSIM of both against the original over the holes' bounding box.
#
#   bench/compare.sh                     # all sizes, methods 0-2, precisions normal and highest
#   RUNS=5 METHODS="1" PRECISIONS="normal" SIZES="2560x1600" bench/compare.sh
#   CORES=2 bench/compare.sh             # both programs pinned to the first 2 cores
#
# Photos: 2560x1600 is bench/data/motorcycle_left.png upscaled with oiiotool; 600x400 is
# tests/data/coffee.png. Holes are synthetic rectangles of about 3 % of the frame, so the
# original is known. Times are the engines' own (image reading and writing excluded: G'MIC's is
# measured with its tic/toc around the command).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-3}
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
METHODS=${METHODS:-"0 1 2"}
PRECISIONS=${PRECISIONS:-"normal highest"}
SIZES=${SIZES:-"2560x1600 600x400"}
CORES=${CORES:-$(nproc)}
# Both programs size their thread pools from the cores they may run on.
PIN=(taskset -c "0-$((CORES - 1))")

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

ensure_tools() {
    if ! command -v gmic >/dev/null; then
        echo "installing gmic..." >&2
        apt-get update -qq >&2 && apt-get install -y -qq gmic >&2
    fi
    command -v oiiotool >/dev/null || { echo "oiiotool is missing (make deps)" >&2; exit 1; }
    if [ ! -x "$BUILD_DIR/bench/erase_bench/erase_bench" ]; then
        if [ "$BUILD_DIR" = "$ROOT/build-bench" ]; then
            make -C "$ROOT" bench >&2
        else
            cmake --build "$BUILD_DIR" --target erase_bench image_metrics >&2
        fi
    fi
}

# A black mask with white rectangles "WxH+X+Y".
make_mask() {
    local size=$1 out=$2
    shift 2
    local args=(--pattern constant:color=0,0,0 "$size" 3)
    for box in "$@"; do
        args+=(--fill:color=1,1,1 "$box")
    done
    oiiotool "${args[@]}" -d uint8 -o "$out"
}

make_case() {
    case $1 in
    2560x1600)
        oiiotool "$ROOT/bench/data/motorcycle_left.png" --resize 2560x1600 -o "$WORK/photo-$1.png"
        make_mask "$1" "$WORK/mask-$1.png" 260x240+700+520 180x320+1750+900 120x90+300+1250
        ;;
    600x400)
        cp "$ROOT/tests/data/coffee.png" "$WORK/photo-$1.png"
        make_mask "$1" "$WORK/mask-$1.png" 50x60+210+150 40x80+420+220 30x30+60+330
        ;;
    *) echo "unknown size $1" >&2; exit 1 ;;
    esac
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/.*$1=\([^ ]*\).*/\1/p"; }

# Median G'MIC time in ms; leaves its last result in $WORK/gmic-$size.png.
run_gmic() {
    local size=$1 times=()
    for _ in $(seq "$RUNS"); do
        local seconds
        seconds=$("${PIN[@]}" gmic -v 1 "$WORK/photo-$size.png" "$WORK/mask-$size.png" luminance[1] gt[1] 127 \
            tic inpaint_matchpatch[0] [1] toc keep[0] o "$WORK/gmic-$size.png" 2>&1 |
            sed -n 's/.*Elapsed time: \([0-9.]*\) s.*/\1/p' | tail -1)
        times+=("$(awk -v s="$seconds" 'BEGIN { printf "%.1f", s * 1000 }')")
    done
    printf '%s\n' "${times[@]}" | median
}

ensure_tools
BENCH="$BUILD_DIR/bench/erase_bench/erase_bench"
METRICS="$BUILD_DIR/bench/erase_bench/image_metrics"
echo "cores used: $CORES of $(nproc)  runs per case: $RUNS  load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %-6s %-9s %6s %10s %8s %8s %7s | %10s %8s %7s | %7s\n' size method precision status \
    ours_ms peak_mb psnr ssim gmic_ms psnr ssim ratio
for size in $SIZES; do
    make_case "$size"
    photo="$WORK/photo-$size.png" mask="$WORK/mask-$size.png"
    gmic_ms=$(run_gmic "$size")
    gmic_quality=$("$METRICS" "$WORK/gmic-$size.png" "$mask" "$photo")
    for method in $METHODS; do
        for precision in $PRECISIONS; do
            times=() line=""
            for _ in $(seq "$RUNS"); do
                line=$("${PIN[@]}" "$BENCH" "$photo" "$mask" --method "$method" --precision "$precision" \
                    --reference "$photo" || true)
                times+=("$(echo "$line" | field time_ms)")
            done
            ours_ms=$(printf '%s\n' "${times[@]}" | median)
            printf '%-10s %-6s %-9s %6s %10s %8s %8s %7s | %10s %8s %7s | %7s\n' "$size" "$method" \
                "$precision" "$(echo "$line" | field status)" "$ours_ms" "$(echo "$line" | field peak_mb)" \
                "$(echo "$line" | field psnr)" "$(echo "$line" | field ssim)" "$gmic_ms" \
                "$(echo "$gmic_quality" | field psnr)" "$(echo "$gmic_quality" | field ssim)" \
                "$(awk -v g="$gmic_ms" -v o="$ours_ms" 'BEGIN { printf "%.1f", g / o }')"
        done
    done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
