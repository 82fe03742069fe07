# A window with a fixed frame step runs in virtual time, as a headless run
# does: the same input and seed play the same match frame for frame. The
# round after a goal is loaded in the background (the platform's way), which
# in a window used to be ready after as many frames as the loading thread
# took in real time, so the next kickoff came a frame or more later than
# headless. The sound is mixed in step too: the game's sound picks draw on
# the scripts' random numbers while sounds still play. The rounds are the
# goal fixture's (see MakeGoalFixture.py), from 1:0 of a running match, so
# that every goal picks its sound at random: each kickoff drops the ball
# into a goal, and two goals and their rounds loaded in the background come
# within 320 frames. Side A's key hops its players now and then. Where the
# camera, the falling ball and the players' bodies are at four frames (the
# probe's pictures) belongs to the course too: the bodies move with every
# step of the physics, each round's random drop and the input.
# Skipped with a message when Xvfb is missing.
include(${SCENARIO}/Inputs.cmake)
goal_fixture(fixture)
set(lines)
foreach(frame RANGE 20 300 60)
    math(EXPR release "${frame} + 6")
    string(APPEND lines "${frame} keydown 273\n${release} keyup 273\n")
endforeach()
file(WRITE ${WORK}/match.input "${lines}")
set(start "ArdynPrefs 1\ni NewMatch=0\ni ScoreFirst=1\ni ScoreSecond=0\ni VersusComputer=0\n")
file(WRITE ${WORK}/window.prefs "${start}")
file(WRITE ${WORK}/headless.prefs "${start}")

# The match's course as the probe logs it: the loads with their frames, the
# sides getting ready, the kickoffs, the goals and the places at the
# pictures.
function(match_course output variable)
    string(REPLACE "\n" ";" lines "${output}")
    set(course)
    foreach(line ${lines})
        if(line MATCHES "^match (load|ready|kickoff [0-9]|goal|shot at frame|bodies at frame) ")
            list(APPEND course "${line}")
        endif()
    endforeach()
    set(${variable} "${course}" PARENT_SCOPE)
endfunction()

# The first goal falls at frame 59 and the next round kicks off at frame
# 207, the next goal at 210, and the round after it is loaded at 300.
set(frames 320)
set(ENV{MATCH_SHOTS} "57=ball1.png;58=ball2.png;208=ball3.png;209=ball4.png")
run_player(window FRAMES ${frames} WINDOWED DATAFOLDER ${fixture}/Data ARGS -seed 7 -input ${WORK}/match.input
    -prefs ${WORK}/window.prefs -fixed-frame-delta 0.016666667 -audio-output nrt-null)
if(NOT window)
    unset(ENV{MATCH_SHOTS})
    return()
endif()
# The headless course draws nothing (-nographics): it is the same course,
# the places at the pictures included, and only the window's is drawn.
run_player(headless FRAMES ${frames} DATAFOLDER ${fixture}/Data ARGS -seed 7 -input ${WORK}/match.input
    -prefs ${WORK}/headless.prefs -nographics)
unset(ENV{MATCH_SHOTS})
match_course("${headless}" expected)
match_course("${window}" seen)
expect_line("${headless}" "^match kickoff 2 at ")
expect_line("${headless}" "^match load 3 Match at 3:0 ")
expect_line("${headless}" "^match bodies at frame 209 PlayerA1 -?[0-9]")
if(NOT seen STREQUAL expected)
    string(REPLACE ";" "\n  " expected "${expected}")
    string(REPLACE ";" "\n  " seen "${seen}")
    message(FATAL_ERROR "the window's match took another course than the headless one:\n"
        "headless:\n  ${expected}\nwindow:\n  ${seen}")
endif()
