# The kit frame built as content (its art as sprite collections of a padded
# atlas and of loose images, its block font drawn as an image and a glyph
# table, its sprites, text and kit camera as components of the scene) draws
# the same screens as the frame the KitFrame scenario makes in code: the
# captures of frames 6 and 7 (before and after the score changes) are the
# same bytes on the ES 3.0 and the ES 2.0 device, and the picture computed
# from the code-made scene's numbers.
include(${SCENARIO}/FrameShots.cmake)

frame_shots(code ${CODE_MADE_DATA} code)
frame_shots(content ${DATA} content)
expect_line("${content}" "^Creating OpenGL ES 3\\.0 graphics device$")
set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
frame_shots(older ${DATA} older)
unset(ENV{ARDYN_SYSTEM_VERSION})
expect_line("${older}" "^Creating OpenGLES2\\.0 graphics device$")
foreach(capture "6;12" "7;47")
    list(GET capture 0 frame)
    list(GET capture 1 score)
    expect_same_file(${WORK}/code-${frame}.png ${WORK}/content-${frame}.png)
    expect_same_file(${WORK}/code-${frame}.png ${WORK}/older-${frame}.png)
    expect_computed_picture(${WORK}/content-${frame}.png ${score})
endforeach()
