# The same scene in a window on a private X server: the lamp lights the quad
# as it does headless. Skipped with a message when Xvfb is missing.
run_player(out FRAMES 30 WINDOWED ARGS -screen 200x200 -screenshot-at 10 ${WORK}/window.png)
if(NOT out)
    return()
endif()
expect_no_line("${out}" "headless")
expect_no_line("${out}" "\\(Filename: ")
expect_pixels(${WORK}/window.png 3 50,100=255,64,64 150,100=0,0,128 50,20=0,0,128)
# The terrain with its trees, as headless (NavCheck.cmake's picture).
expect_regions(${WORK}/window.png 128,192,255 dark:112,0,200,20 lit:112,50,200,80 runs:34,110,200=4)
