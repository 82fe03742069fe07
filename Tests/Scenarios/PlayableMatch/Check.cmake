# From the menu, seeded and scripted: a tap on the versus-computer button
# starts the match, side A's first press and the computer get both sides
# ready, the ball kicks off and a goal reloads the round, all within 120 s of
# game time and without an error or warning. The run ends a second after that
# reload (the third scene load), which the probe is told. Which seeds score
# before an out reloads the round changes with the scenes and their tuning:
# with these, seed 3 does (first goal at 9.66 s). Nothing is drawn: what is
# checked is the match's course, the same with or without drawing; the drawn
# game through goals and reloads without an error is the recording check's
# (CheckRecording.cmake), its pictures the window's (CheckWindow.cmake).
set(NOTHING_DRAWN ON)
include(${SCENARIO}/Inputs.cmake)
write_match_input(${WORK}/match.input)
set(ENV{MATCH_QUIT_AFTER_LOAD} 3)
run_player(out FRAMES 7200 ARGS -seed 3 -input ${WORK}/match.input -prefs ${WORK}/match.prefs)
unset(ENV{MATCH_QUIT_AFTER_LOAD})
expect_line("${out}" "^match quit at frame ")
expect_line("${out}" "^match load 1 Menu at 0:0 ")
expect_line("${out}" "^match load 2 Match at 0:0 newmatch 1 versus 1 matchover 0 ")
# The menu's own atlas goes with the menu: the match shows none of it.
expect_line("${out}" "^match menu atlas released True$")
expect_line("${out}" "^match ready A at ([0-9.]+) " ready_a)
expect_line("${out}" "^match ready B at ([0-9.]+) " ready_b)
expect_line("${out}" "^match kickoff 1 at ([0-9.]+) " kickoff)
# A goal reloads the match scene for the next round.
expect_line("${out}" "^match load 3 Match at [0-9]:[0-9] newmatch 0 versus 1 matchover 0 ")
expect_line("${out}" "^match goal ([0-9]:[0-9]) at ([0-9.]+) " first_goal)
foreach(time ${ready_a} ${ready_b} ${kickoff} ${CMAKE_MATCH_2})
    if(time GREATER 120)
        message(FATAL_ERROR "a step of the first round came at ${time} s")
    endif()
endforeach()
expect_no_error_logged("${out}")
