# Two particle systems of one material, each a burst of one still particle of
# size 0.4 (red at x -0.5, green at x 0.5), drawn by an orthographic camera of
# size 1 on the ES 3.0 and the ES 2.0 device: the view maps -1..1 onto 0..200,
# so each particle is a 40-pixel square around (50, 100) and (150, 100) on the
# camera's blue. A third system at y 0.6 (a square around (100, 40)) is white
# tinted by a colour-over-lifetime gradient, red until a third of its 2 s
# life and green from six tenths: with frames of 0.05 s it is red at frame 4
# and green at frame 30.
foreach(device gles3 gles2)
    if(device STREQUAL "gles2")
        set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
    endif()
    run_player(out FRAMES 6 ARGS -screen 200x200 -screenshot-at 4 ${WORK}/${device}.png)
    unset(ENV{ARDYN_SYSTEM_VERSION})
    expect_line("${out}" "^particle draw awake$")
    expect_no_line("${out}" "\\(Filename: Runtime/")
    expect_pixels(${WORK}/${device}.png 1 50,100=255,0,0 150,100=0,255,0 35,85=255,0,0 65,115=255,0,0
        25,100=0,0,128 75,100=0,0,128 100,100=0,0,128 50,75=0,0,128 150,125=0,0,128)
endforeach()
foreach(shot "4;255,0,0" "30;0,255,0")
    list(GET shot 0 frame)
    list(GET shot 1 colour)
    run_player(out FRAMES 32 ARGS -screen 200x200 -fixed-frame-delta 0.05 -screenshot-at ${frame}
        ${WORK}/tinted-${frame}.png)
    expect_no_line("${out}" "\\(Filename: Runtime/")
    expect_pixels(${WORK}/tinted-${frame}.png 1 100,40=${colour} 85,25=${colour} 100,75=0,0,128)
endforeach()
