#!/bin/bash
# The drawn match frame: the game's match against the computer in a 1136 x 640
# window on a private Xvfb through Mesa's llvmpipe, the player and its X
# server pinned together to one CPU. Each run taps the menu's "1 PLAYER"
# button at frame 30 and hops side A's players every 2 s, in an endless match
# (preferences of the run's own), and ends after its frames. Two runs of
# different lengths: their difference over the extra frames is the processor
# time of a frame (start-up and the menu cancel), for the player (user and
# system, all threads) and for the X server; peak RSS is the long run's (in
# KB: two programs a megabyte apart round alike in MB), and its resident
# memory split (from /proc/PID/smaps_rollup, read every half
# second of the long run, at its largest): anonymous, and file-backed pages (the libraries' code and
# data: Mesa's LLVM, the runtime, the engine).
#
# The player's frame clock counts the slots (1/60 s) in which it presented no
# new picture (the long run's; LOVE runs unpaced, as fast as it can), those
# of frames that changed the level (and the new level's first frame) apart.
#
# usage: Benchmarks/windowed-match-frame.sh [BUILD_DIR]
#   env: CPU (default: the last one), LONG (3320 frames), SHORT (320 frames),
#        PLAYER (default BUILD_DIR/ardyn-player), DATA (default BUILD_DIR/Data),
#        PLAYER_PREFS: preference lines added to the run's own ("i RecordingOff=1"
#        measures the match without its clip recording),
#        PEER: a LOVE scene folder (love-match) measured the same way on the
#        same CPU in the same run, when `love` is installed, the two taking
#        turns, PAIRS (5) pairs of runs, each row's ratios against its own
#        pair's LOVE figures.
# Skipped, with a message, when Xvfb is missing.
set -u
BUILD=${1:-build}
PLAYER=${PLAYER:-$BUILD/ardyn-player}
DATA=${DATA:-$BUILD/Data}
CPU=${CPU:-$(($(nproc) - 1))}
LONG=${LONG:-3320}
SHORT=${SHORT:-320}

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "skipped: Xvfb is not installed"
    exit 0
fi
[ -x "$PLAYER" ] || { echo "no player at $PLAYER (build the ardyn-player target)" >&2; exit 1; }
# LOVE given a folder that is not there shows its own screen and never ends.
[ -z "${PEER:-}" ] || [ -f "$PEER/main.lua" ] || { echo "no LOVE scene at $PEER (its main.lua)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The versus-computer tap, then Up for 6 frames every 120.
{
    echo "30 down 0 393 270"
    echo "34 up 0 393 270"
    for ((f = 120; f <= LONG + 120; f += 120)); do
        echo "$f keydown 273"
        echo "$((f + 6)) keyup 273"
    done
} >"$WORK/match.input"

# One program under its own X server on $CPU. Prints: wall_s user_s sys_s
# xserver_s rss_kb anon_kb file_kb (the last two sampled every half second
# while it runs, the sample of the largest resident size kept).
run_pinned() {
    local fdfile="$WORK/displayfd.$$" xpid display i
    rm -f "$fdfile"
    exec {fd}>"$fdfile"
    taskset -c "$CPU" Xvfb -displayfd "$fd" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    exec {fd}>&-
    for i in $(seq 100); do
        display=$(tr -d '[:space:]' <"$fdfile")
        [ -n "$display" ] && break
        sleep 0.05
    done
    if [ -z "$display" ]; then
        kill "$xpid" 2>/dev/null
        echo "Xvfb did not start" >&2
        return 1
    fi
    DISPLAY=:$display LIBGL_ALWAYS_SOFTWARE=1 taskset -c "$CPU" \
        /usr/bin/time -f "%e %U %S %M" -o "$WORK/time" "$@" >"$WORK/out" 2>&1 &
    local tpid=$! ppid="" best=0 anon=0 file=0 rss a
    while kill -0 "$tpid" 2>/dev/null; do
        [ -z "$ppid" ] && ppid=$(pgrep -P "$tpid" | head -1)
        if [ -n "$ppid" ] && read -r rss a < <(awk '/^Rss:/{r=$2} /^Anonymous:/{a=$2} END{print r, a}' \
            "/proc/$ppid/smaps_rollup" 2>/dev/null) && [ -n "$rss" ] && [ "$rss" -gt "$best" ]; then
            best=$rss anon=$a file=$((rss - a))
        fi
        sleep 0.5
    done
    wait "$tpid"
    local ticks
    ticks=$(getconf CLK_TCK)
    local xcpu
    xcpu=$(awk -v t="$ticks" '{printf "%.2f", ($14 + $15) / t}' /proc/$xpid/stat)
    kill "$xpid" 2>/dev/null
    wait "$xpid" 2>/dev/null
    read -r e u s m <"$WORK/time"
    echo "$e $u $s $xcpu $m $anon $file"
}

player_run() {
    rm -f "$WORK/prefs"
    printf 'ArdynPrefs 1\ni EndlessMatch=1\ni MusicOff=1\n' >"$WORK/prefs"
    [ -n "${PLAYER_PREFS:-}" ] && printf '%s\n' "$PLAYER_PREFS" >>"$WORK/prefs"
    # The game's own data (its recorded clips, of which it keeps only the
    # newest few, and its documents) goes to the run's folder, not the user's.
    XDG_DATA_HOME="$WORK/data" run_pinned "$PLAYER" -datafolder "$DATA" -seed 1 -prefs "$WORK/prefs" \
        -input "$WORK/match.input" -frames "$1"
}

# Per-frame figures of a long and a short run: ms of process CPU, of X
# server CPU, the long run's wall frames per second, its missed slots and its
# peak RSS and resident split. Prints: cpu_ms x_ms fps rss_kb anon_mb file_mb
figures() {
    awk -v L="$1" -v S="$2" -v a="$3" -v b="$4" 'BEGIN {
        split(a, l, " "); split(b, s, " ");
        frames = L - S;
        printf "%.2f %.2f %.1f %d %.0f %.0f\n", ((l[2] + l[3]) - (s[2] + s[3])) * 1000 / frames,
               (l[4] - s[4]) * 1000 / frames, frames / (l[1] - s[1]), l[5], l[6] / 1024, l[7] / 1024;
    }'
}

# The slots the player's frame clock missed in its long run in play, then
# those of level changes (its last line says how many of each, and after
# which refreshes they came): "P (+L at level changes; late refreshes)".
missed_slots() {
    sed -n 's/^The frame clock missed \([0-9]*\) slots in [0-9]* refreshes, \([0-9]*\) of them at level changes\(; late refreshes: \(.*\)\)\{0,1\}$/\1 \2 \4/p' "$1" |
        tail -1 | awk '{ late = ""; for (i = 3; i <= NF; ++i) late = late (i == 3 ? "; " : " ") $i;
                         printf "%d (+%d at level changes%s)\n", $1 - $2, $2, late }'
}

PAIRS=${PAIRS:-5}
peer=""
if [ -n "${PEER:-}" ]; then
    if command -v love >/dev/null 2>&1; then
        peer=$PEER
    else
        echo "LOVE is not installed (tools/install-deps installs Debian's love): the player alone" >&2
    fi
fi

echo "CPU $CPU, frames $LONG and $SHORT, $PAIRS pairs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| pair | program | process CPU per frame | ratio | X server CPU per frame | ratio | missed slots in play (+ at level changes; late refreshes) | frames per second (wall) | peak RSS | ratio | anonymous | file-backed |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
for ((pair = 1; pair <= PAIRS; ++pair)); do
    # The two programs take turns at going first, so neither always runs on
    # the CPU the other has just warmed.
    order="player peer"
    [ $((pair % 2)) -eq 0 ] && order="peer player"
    for who in $order; do
        if [ "$who" = player ]; then
            long=$(player_run "$LONG") || exit 1
            missed=$(missed_slots "$WORK/out")
            short=$(player_run "$SHORT") || exit 1
            game=$(figures "$LONG" "$SHORT" "$long" "$short")
        elif [ -n "$peer" ]; then
            long=$(run_pinned love "$peer" --frames $((LONG - 120)) --warmup 120) || exit 1
            short=$(run_pinned love "$peer" --frames $((SHORT - 120)) --warmup 120) || exit 1
            lovefig=$(figures "$LONG" "$SHORT" "$long" "$short")
        fi
    done
    awk -v p="$pair" -v g="$game" -v l="${lovefig:-}" -v m="${missed:-?}" -v n="LOVE 11.4 ($(basename "${peer:-none}"))" 'BEGIN {
        split(g, a, " "); k = split(l, b, " ");
        if (k == 0) {
            printf "| %d | player | %.2f ms | | %.2f ms | | %s | %.1f | %d KB | | %d MB | %d MB |\n",
                   p, a[1], a[2], m, a[3], a[4], a[5], a[6];
            exit;
        }
        printf "| %d | player | %.2f ms | %.2f× | %.2f ms | %.2f× | %s | %.1f | %d KB | %.2f× | %d MB | %d MB |\n",
               p, a[1], a[1] / b[1], a[2], (b[2] > 0 ? a[2] / b[2] : 0), m, a[3], a[4], a[4] / b[4], a[5], a[6];
        printf "| %d | %s | %.2f ms | | %.2f ms | | unpaced | %.1f | %d KB | | %d MB | %d MB |\n",
               p, n, b[1], b[2], b[3], b[4], b[5], b[6];
    }'
done
echo "load average at the end $(cut -d' ' -f1-3 /proc/loadavg)"
