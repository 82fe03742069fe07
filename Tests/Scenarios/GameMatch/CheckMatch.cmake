# A match from 3:1: the ball kicks off, a goal makes 4:1 and the next round
# loads at once (off the platform) and plays on to 5:1. Two runs with the
# same seed print the same events at the same times.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} e2e)
foreach(run 1 2)
    clear_preferences()
    run_player(out FRAMES 1200 ARGS -seed 3)
    expect_line("${out}" "^goal 4:1 kickoff side 1 ")
    expect_line("${out}" "^loaded Match #2 at 4:1 ")
    expect_line("${out}" "^goal 5:1 kickoff side 1 ")
    string(REGEX MATCHALL "(loaded|goal|kickoff released|time scale)[^\n]*" events${run} "${out}")
endforeach()
if(NOT events1 STREQUAL events2)
    message(FATAL_ERROR "two runs with the same seed differ:\n${events1}\n---\n${events2}")
endif()
