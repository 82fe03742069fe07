#!/bin/sh
# Runs the player in a window of the private X server this script runs in
# and clicks the real mouse on item A (view point 280, 270) every half second
# until the player ends. Usage: WindowClicks.sh <player> <data folder> <log>
player=$1
data=$2
log=$3
# The view points are those of a 960 x 540 window. The director leaves out
# the scripted cases, which the headless run checks.
KITUI_WINDOW_ONLY=1 "$player" -frames 3000 -datafolder "$data" -screen 960x540 >"$log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ardyn$' | head -n 1)
if [ -z "$window" ]; then
    echo "the player's window never appeared"
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 1
fi
tries=0
while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 120 ]; do
    xdotool mousemove --window "$window" 280 270 click 1 2>/dev/null
    sleep 0.5
    tries=$((tries + 1))
done
wait "$pid"
