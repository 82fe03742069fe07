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
# The ES 2.0 device in a window: the frame that needs depth switches the
# window to a target with depth on this device too, and the pictures after it
# are the same.
set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
kit_frame_run(window-gles2 windowed_older WINDOWED)
unset(ENV{ARDYN_SYSTEM_VERSION})
expect_line("${windowed_older}" "^Creating OpenGLES2\\.0 graphics device$")
expect_same_file(${WORK}/window-6.png ${WORK}/window-gles2-6.png)
expect_same_file(${WORK}/window-7.png ${WORK}/window-gles2-7.png)
