#!/bin/sh
# Runs the player in a window of the private X server this script runs in,
# with only the director's text field standing, taps the field with the real
# mouse, types "hello" on the real keyboard and presses Return, which ends
# the run. Usage: WindowTyping.sh <player> <data folder> <log>
player=$1
data=$2
log=$3
# The field lies at view point (480, 270) of a 960 x 540 window.
ARDYN_SCENARIO_WINDOW=1 "$player" -frames 3000 -datafolder "$data" -screen 960x540 >"$log" 2>&1 &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Ardyn$' | head -n 1)
if [ -z "$window" ]; then
    echo "the player's window never appeared"
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 1
fi
xdotool windowfocus --sync "$window" 2>/dev/null
tries=0
while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 40 ]; do
    # Until the field shows its selected look, tap it; then type.
    if grep -q "focus True" "$log"; then
        xdotool type --window "$window" --delay 50 hello 2>/dev/null
        sleep 0.5
        xdotool key --window "$window" Return 2>/dev/null
    else
        xdotool mousemove --window "$window" 480 270 click 1 2>/dev/null
    fi
    sleep 0.5
    tries=$((tries + 1))
done
wait "$pid"
