# The kit frame in a window on a private X server (skipped when Xvfb is
# missing): the same pictures, byte for byte, as the headless run.
include(${SCENARIO}/KitFrameRun.cmake)

kit_frame_run(window windowed WINDOWED)
if(NOT windowed)
    return()
endif()
expect_no_line("${windowed}" "headless")
kit_frame_run(headless headless)
expect_same_file(${WORK}/window-6.png ${WORK}/headless-6.png)
expect_same_file(${WORK}/window-7.png ${WORK}/headless-7.png)
