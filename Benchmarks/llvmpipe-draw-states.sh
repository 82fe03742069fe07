#!/bin/bash
# What Mesa's llvmpipe spends on one window-filling quad (1136 x 640) under
# each draw state, counted by callgrind on a private Xvfb with llvmpipe
# drawing on the main thread (LP_NUM_THREADS=0): the instructions of a frame
# (its clear, the draw and the present) and, over the empty frame, per pixel.
# Which states take the driver's linear path (row functions in C that fetch
# the texels and interpolate the inputs) and which run the general compiled
# program is what decides a large sprite's cost; see Benchmarks/README.md.
#
# usage: Benchmarks/llvmpipe-draw-states.sh [CASE...]
#   A case is letters (LlvmpipeDrawStates/DrawStates.cpp): f full precision (m medium),
#   b BGRA texture (RGBA without), n nearest / l bilinear, M mip maps,
#   R repeat, p power-of-two texture, o opaque / x blended, P premultiplied,
#   c times a vertex colour (h in full precision), u times a uniform colour,
#   1 one texel a pixel. "none" is the frame without the draw.
#   env: CPU (default: the last one), FRAMES (4).
# Skipped, with a message, when Xvfb or valgrind is missing.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
CPU=${CPU:-$(($(nproc) - 1))}
FRAMES=${FRAMES:-4}
for tool in Xvfb valgrind c++; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 0; }
done
CASES=("$@")
[ ${#CASES[@]} -gt 0 ] || CASES=(none mno fno mnbo fnbo fnbo1 fnbopR fnbopM mlbo flbo flboM mnxb fnxb fnxbP flbx flbxP fnbco fnbcho fnbuo)

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
c++ -std=c++20 -O2 -o "$WORK/draw-states" "$HERE/LlvmpipeDrawStates/DrawStates.cpp" -lX11 -lGL -lGLESv2 || exit 1

exec {fd}>"$WORK/displayfd"
taskset -c "$CPU" Xvfb -displayfd "$fd" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
exec {fd}>&-
trap 'kill "$xpid" 2>/dev/null; rm -rf "$WORK"' EXIT
display=""
for _ in $(seq 100); do
    display=$(tr -d '[:space:]' <"$WORK/displayfd")
    [ -n "$display" ] && break
    sleep 0.05
done
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }

DISPLAY=:$display LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0 taskset -c "$CPU" \
    valgrind --tool=callgrind --callgrind-out-file="$WORK/cg.%p" "$WORK/draw-states" "$FRAMES" none "${CASES[@]}" \
    >"$WORK/log" 2>&1 || { cat "$WORK/log" >&2; exit 1; }

# Each case's dump names it ("Trigger: Client Request: CASE") and holds the
# counts of its FRAMES frames.
echo "Mesa $(dpkg-query -W -f '${Version}' libgl1-mesa-dri 2>/dev/null), frames a case: $FRAMES, CPU $CPU"
echo "| case | M instructions a frame | over the empty frame, a pixel |"
echo "|---|---|---|"
for dump in $(ls -v "$WORK"/cg.*.*); do
    name=$(sed -n 's/^desc: Trigger: Client Request: //p' "$dump")
    total=$(sed -n 's/^\(summary\|totals\): *\([0-9]*\).*/\2/p' "$dump" | head -1)
    echo "$name $total"
done | awk -v f="$FRAMES" -v px=$((1136 * 640)) '
    { name[NR] = $1; count[NR] = $2 / f; if ($1 == "none") empty = $2 / f }
    END { for (i = 1; i <= NR; ++i) if (i == 1 || name[i] != "none")
              printf "| %s | %.2f | %.1f |\n", name[i], count[i] / 1e6, (count[i] - empty) / px }'
