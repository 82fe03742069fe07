# Two particle systems of one material, each a burst of one still particle of
# size 0.4 (red at x -0.5, green at x 0.5), drawn by an orthographic camera of
# size 1 on the ES 3.0 and the ES 2.0 device: the view maps -1..1 onto 0..200,
# so each particle is a 40-pixel square around (50, 100) and (150, 100) on the
# camera's blue.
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
