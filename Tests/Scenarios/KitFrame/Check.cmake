# The kit frame headless: sprites of two run-time collections (opaque and
# blended, some flipped, some tinted, at several sorting orders) and a score
# text under a kit camera, drawn through culling, the forward loop and the
# batching on Mesa. Both screenshots equal the pictures computed from the
# scene's numbers on the ES 3.0 and ES 2.0 devices, the two devices and two
# runs give the same bytes, and the frame after the text change differs from
# the one before only in the score. Sprites of the four kinds and a text
# drawn as one static batch look as they do drawn one by one.
include(${SCENARIO}/KitFrameRun.cmake)

kit_frame_run(gles3 first)
expect_line("${first}" "^Creating OpenGL ES 3\\.0 graphics device$")
kit_frame_run(again second)
expect_same_file(${WORK}/gles3-6.png ${WORK}/again-6.png)
expect_same_file(${WORK}/gles3-7.png ${WORK}/again-7.png)

# A system older than 7.0 gets the ES 2.0 device.
set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
kit_frame_run(gles2 older)
unset(ENV{ARDYN_SYSTEM_VERSION})
expect_line("${older}" "^Creating OpenGLES2\\.0 graphics device$")
expect_same_file(${WORK}/gles3-6.png ${WORK}/gles2-6.png)
expect_same_file(${WORK}/gles3-7.png ${WORK}/gles2-7.png)
