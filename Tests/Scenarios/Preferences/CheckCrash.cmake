# Preferences a run sets reach the disk while it plays: a run that is killed
# (as by a crash) keeps what it stored, and the next run sees it.
execute_process(COMMAND ${PLAYER} -batchmode -frames 100000000 -datafolder ${DATA}
    WORKING_DIRECTORY ${WORK} TIMEOUT 5
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
expect_line("${output}${errors}" "^prefs runs 0 best -1$")
if(status EQUAL 0)
    message(FATAL_ERROR "the run meant to be killed ended by itself")
endif()
run_player(second FRAMES 5)
expect_line("${second}" "^prefs runs 1 best 40$")
