# The figures probe reports what the match statistics script
# (Benchmarks/match-figures) gathers over many seeds: a short seeded run with
# side A's key pressed every second against the computer prints its hops
# with their landings, the rounds with their lengths, each within a minute
# of game time, and the players' idle time with the part of it they stood.
set(lines "")
foreach(frame RANGE 60 3000 60)
    math(EXPR release "${frame} + 6")
    string(APPEND lines "${frame} keydown 273\n${release} keyup 273\n")
endforeach()
file(WRITE ${WORK}/presses.input "${lines}")
file(WRITE ${WORK}/figures.prefs "ArdynPrefs 1\ni MusicOff=1\ni NewMatch=1\ni MatchOver=0\ni ScoreFirst=0\ni ScoreSecond=0\ni VersusComputer=1\ni TwoPerSide=0\n")
run_player(out FRAMES 3000 ARGS -nographics -seed 2 -input ${WORK}/presses.input -prefs ${WORK}/figures.prefs)
expect_line("${out}" "^figures hop PlayerA1 feet (True|False) tilt [0-9]+$")
expect_line("${out}" "^figures round 1 lasted ([0-9.]+) at [0-9]:[0-9]$" first_round)
# Each player's idle time of the round, and how much of it it stood.
expect_line("${out}" "^figures idle PlayerB1 [0-9.]+ standing [0-9.]+$")
if(first_round GREATER 60)
    message(FATAL_ERROR "the first round lasted ${first_round} s")
endif()
