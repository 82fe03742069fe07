# The result screen stays where it is in a window: the goal fixture's match
# ends 5:2, the probe throws the ball from above the middle over a goal the frame after
# the result shows, and ten seconds later (600 frames of a 60th) the ball and
# the camera are still on the field, the result panel's buttons are at their
# pixels and a tap on MENU goes to the menu. The frame the match ends at
# comes from a headless run of the fixture without drawing. Skipped with a
# message when Xvfb is missing.
include(${SCENARIO}/Inputs.cmake)
# Recording is off: these pictures are not about it, and on a loaded machine
# the recorder may fall behind and say so.
goal_fixture(fixture)
set(start "ArdynPrefs 1\ni MusicOff=1\ni RecordingOff=1\ni NewMatch=0\ni ScoreFirst=4\ni ScoreSecond=2\ni VersusComputer=0\n")
file(WRITE ${WORK}/headless.prefs "${start}")
run_player(headless FRAMES 300 DATAFOLDER ${fixture}/Data ARGS -nographics -seed 3 -prefs ${WORK}/headless.prefs)
expect_line("${headless}" "^match result shown 5:2 at [0-9.]+ frame ([0-9]+) " result)

math(EXPR shot "${result} + 600")
math(EXPR tap "${shot} + 5")
math(EXPR release "${tap} + 4")
math(EXPR frames "${release} + 20")
# MENU's middle on the 1136 x 640 screen.
set(menu_x 471)
set(menu_y 355)
file(WRITE ${WORK}/tap.input "${tap} down 0 ${menu_x} ${menu_y}\n${release} up 0 ${menu_x} ${menu_y}\n")
file(WRITE ${WORK}/window.prefs "${start}")
set(ENV{MATCH_PUSH_BALL} -15)
set(ENV{MATCH_SHOTS} "${shot}=stays.png")
run_player(window FRAMES ${frames} WINDOWED DATAFOLDER ${fixture}/Data ARGS -seed 3 -fixed-frame-delta 0.016666667
    -input ${WORK}/tap.input -prefs ${WORK}/window.prefs)
unset(ENV{MATCH_PUSH_BALL})
unset(ENV{MATCH_SHOTS})
if(NOT window)
    return()
endif()
expect_line("${window}" "^match result shown 5:2 at [0-9.]+ frame ${result} ")
# Thrown from above the middle, the ball flew over a goal, past its back
# (4.85) to the wall at the field's end (6.5) and stays on the field; the
# camera stands in the middle.
set(number "(-?[0-9.]+)")
expect_line("${window}" "^match shot at frame ${shot} camera ${number} " camera)
expect_line("${window}" "^match shot at frame ${shot} .* ball ${number} " ball)
expect_line("${window}" "^match shot at frame ${shot} .* furthest ${number}$" furthest)
if(NOT camera EQUAL 0 OR ball GREATER 6.5 OR ball LESS -6.5 OR furthest LESS 5 OR furthest GREATER 6.5)
    message(FATAL_ERROR "ten seconds after the result the camera is at ${camera} and the ball at ${ball}, "
        "after it went as far as ${furthest}")
endif()
shot_file(stays.png stays)
set(white 255,255,255)
expect_pixels(${stays} 16
    # The panel's white at its top left and bottom right, REMATCH's green,
    # NEW MATCH's yellow, MENU's white, REPLAY's blue and SHARE's pink.
    420,230=${white} 715,392=${white} 440,290=108,197,81 690,290=255,214,10
    440,345=${white} 532,352=72,202,228 628,352=255,93,143)
# The tap on MENU leaves the result for the menu.
expect_line("${window}" "^match load 2 Menu at 5:2 ")
expect_no_error_logged("${window}")
