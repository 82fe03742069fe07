# The content-built kit frame in a window on a private X server (skipped when
# Xvfb is missing): the same captures, byte for byte, as the code-made frame.
include(${SCENARIO}/FrameShots.cmake)

frame_shots(window ${DATA} windowed WINDOWED)
if(NOT windowed)
    return()
endif()
expect_no_line("${windowed}" "headless")
frame_shots(code ${CODE_MADE_DATA} code)
expect_same_file(${WORK}/code-6.png ${WORK}/window-6.png)
expect_same_file(${WORK}/code-7.png ${WORK}/window-7.png)
