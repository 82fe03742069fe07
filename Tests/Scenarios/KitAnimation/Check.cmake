# Kit animation in the player: two sprites animated at 10 frames a second for
# 60 frames (one clip repeating, one going back and forth over six frames).
# Each frame the play position grows by the frame's delta time and the shown
# sprite is the frame the wrap mode's formula gives for it.
run_player(output FRAMES 62 ARGS -batchmode)
expect_no_line("${output}" "\\(Filename: ")
expect_no_line("${output}" "^(Error|ERROR)|[Ee]rror: |^[A-Za-z.]*Exception")
file(WRITE ${WORK}/kitanim.log "${output}")
execute_process(COMMAND ${PYTHON3} ${SCENARIO}/AnimationFrames.py ${WORK}/kitanim.log
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
message("${said}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the animated sprites did not show the frames the clips give")
endif()
