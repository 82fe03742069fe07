# A behaviour with OnRenderObject draws after the camera's scene, headless and
# in a window on a private X server (skipped with a message where Xvfb is
# missing): the enabled one's green quad shows on the camera's blue, while a
# behaviour disabled in its content, and one that disabled itself in Start,
# are never called.
function(expect_render_objects out picture)
    expect_line("${out}" "^render object Drawn frame [0-9]+$")
    expect_no_line("${out}" "^render object Disabled")
    expect_no_line("${out}" "^render object Switched")
    expect_no_line("${out}" "\\(Filename: ")
    # Green over x 20..80 and y 50..150 from the bottom (pixel rows 50..150
    # from the top); the red quads' places stay blue.
    expect_pixels(${picture} 2 50,100=0,255,0 25,55=0,255,0 75,145=0,255,0 100,100=0,0,128 150,100=0,0,128
        100,25=0,0,128 15,100=0,0,128 85,100=0,0,128)
endfunction()

run_player(headless FRAMES 6 ARGS -screen 200x200 -screenshot-at 4 ${WORK}/headless.png)
expect_render_objects("${headless}" ${WORK}/headless.png)

run_player(window FRAMES 30 WINDOWED ARGS -screen 200x200 -screenshot-at 10 ${WORK}/window.png)
if(NOT window)
    return()
endif()
expect_no_line("${window}" "headless")
expect_render_objects("${window}" ${WORK}/window.png)
