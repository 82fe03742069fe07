# The scene "Canvas", loaded beside the first one: an overlay canvas over the
# 200 x 200 screen with two images of 40 x 40 pixels, 75 pixels left and
# right of the centre and 75 below it: a 2 x 2 texture drawn with point
# filtering (bottom row blue and white, top row red and green), and a white
# texture tinted yellow by its renderer. Headless, then in a window on a
# private X server (skipped with a message when Xvfb is missing).
set(images 15,185=0,0,255 35,185=255,255,255 15,165=255,0,0 35,165=0,255,0 175,175=255,255,0
    3,175=0,0,128 47,175=0,0,128 25,153=0,0,128 153,175=0,0,128 197,175=0,0,128)
run_player(out FRAMES 20 ARGS -screen 200x200 -screenshot-at 10 ${WORK}/canvas.png)
expect_no_line("${out}" "\\(Filename: ")
expect_pixels(${WORK}/canvas.png 3 ${images})

run_player(out FRAMES 20 WINDOWED ARGS -screen 200x200 -screenshot-at 10 ${WORK}/window.png)
if(NOT out)
    return()
endif()
expect_no_line("${out}" "headless")
expect_no_line("${out}" "\\(Filename: ")
expect_pixels(${WORK}/window.png 3 ${images})
