# The match on a tablet's 1024 x 768 in a window: a new match against the
# computer, side A ready by its key. Before the first kickoff the control
# hint shows in the sky; after it the hint is gone, and at three moments of
# play both goals are whole in the view: the white of each goal's outer
# post at its pixel, the camera (which may drift a little with the ball)
# within what keeps them. Then snow on the phone: a match that waits for
# its presses, the camera settled, has its flakes elsewhere a second later,
# in the sky above the score board where nothing else moves. Skipped with a
# message when Xvfb is missing.
include(${SCENARIO}/Inputs.cmake)
# Recording is off: these pictures are not about it, and on a loaded machine
# the recorder may fall behind and say so.
set(step -fixed-frame-delta 0.016666667)
set(lines "20 keydown 273\n26 keyup 273\n")
foreach(frame RANGE 140 260 120)
    math(EXPR release "${frame} + 6")
    string(APPEND lines "${frame} keydown 273\n${release} keyup 273\n")
endforeach()
file(WRITE ${WORK}/tablet.input "${lines}")
file(WRITE ${WORK}/tablet.prefs "ArdynPrefs 1\ni MusicOff=1\ni RecordingOff=1\ni NewMatch=1\ni VersusComputer=1\ni TwoPerSide=0\n")
set(ENV{MATCH_AT_ONCE} 1)
set(ENV{MATCH_SHOTS} "15=hint.png;200=play200.png;240=play240.png;320=play320.png")
run_player(tablet FRAMES 322 WINDOWED ARGS -seed 1 ${step} -screen 1024x768 -input ${WORK}/tablet.input
    -prefs ${WORK}/tablet.prefs)
unset(ENV{MATCH_SHOTS})
unset(ENV{MATCH_AT_ONCE})
if(NOT tablet)
    return()
endif()
expect_line("${tablet}" "^match kickoff 1 at [0-9.]+ frame ([0-9]+) " kickoff)
if(NOT kickoff LESS 200)
    message(FATAL_ERROR "the first kickoff came at frame ${kickoff}, after the first picture of play")
endif()
# The three moments of play come before the first goal, whose zoom may cut a
# goal: a seed whose play scores sooner does not show what is checked here.
if(tablet MATCHES "\nmatch goal [0-9]+:[0-9]+ at [0-9.]+ frame ([0-9]+) ")
    if(CMAKE_MATCH_1 LESS 321)
        message(FATAL_ERROR "the first goal came at frame ${CMAKE_MATCH_1}, before the last picture of play")
    endif()
endif()
# The hint's white letters over their shadow (the "P" of "Press"), and
# after the kickoff the sky there.
shot_file(hint.png hint)
expect_pixels(${hint} 12 302,391=255,255,255 318,391=255,255,255)
# At each moment the view reaches past both goals' outer edges (x +-4.85,
# in hundredths below), and each goal's outer post (8 pixels wide, its
# middle at x +-4.80) is white where the camera's place puts it, in the row
# of the nets' middles: the camera may drift a few pixels with the ball.
# Moments before the first goal can come: its zoom may cut a goal.
foreach(moment 200 240 320)
    shot_file(play${moment}.png play)
    expect_line("${tablet}" "^match shot at frame ${moment} camera (-?[0-9]+\\.[0-9][0-9]) " camera)
    expect_line("${tablet}" "^match shot at frame ${moment} .* half width ([0-9]+\\.[0-9][0-9]) " half_width)
    string(REPLACE "." "" camera ${camera})
    string(REPLACE "." "" half_width ${half_width})
    math(EXPR camera "${camera}")
    math(EXPR half_width "${half_width}")
    set(drift ${camera})
    if(drift LESS 0)
        math(EXPR drift "-${drift}")
    endif()
    math(EXPR reach "${half_width} - ${drift}")
    if(reach LESS 485)
        message(FATAL_ERROR "at frame ${moment} the view reaches ${reach} hundredths each side, not past the goals")
    endif()
    math(EXPR left "512 + (-480 - ${camera}) * 512 / ${half_width}")
    math(EXPR right "512 + (480 - ${camera}) * 512 / ${half_width}")
    expect_pixels(${play} 8 ${left},560=255,255,255 ${right},560=255,255,255)
endforeach()
# The hint's letters are gone once the ball is in play.
shot_file(play200.png play)
expect_pixels(${play} 12 302,391=147,211,251 318,391=147,211,251)
expect_no_error_logged("${tablet}")

# Snow: nobody presses, so nothing but the snow moves in the sky's top band
# once the camera has eased in.
file(REMOVE_RECURSE ${WORK}/data)
file(WRITE ${WORK}/snow.prefs "ArdynPrefs 1\ni MusicOff=1\ni RecordingOff=1\ni NewMatch=1\ni VersusComputer=0\ni TwoPerSide=0\n")
set(ENV{MATCH_AT_ONCE} 1)
set(ENV{MATCH_SNOW} 1)
set(ENV{MATCH_SHOTS} "300=snow1.png;360=snow2.png")
run_player(snow FRAMES 362 WINDOWED ARGS -seed 5 ${step} -prefs ${WORK}/snow.prefs)
unset(ENV{MATCH_SHOTS})
unset(ENV{MATCH_SNOW})
unset(ENV{MATCH_AT_ONCE})
shot_file(snow1.png first)
shot_file(snow2.png second)
expect_different_pictures(${first} ${second} 1000 0,0,1136,60)
expect_no_error_logged("${snow}")
