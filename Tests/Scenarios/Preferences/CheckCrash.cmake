# Preferences a run sets reach the disk while it plays: a run that is killed
# (as by a crash) once its store is on disk keeps what it stored, and the next
# run sees it. The kill waits for the file rather than for a fixed time, so a
# slow start on a busy machine cannot end the run before it stored anything.
execute_process(COMMAND ${PYTHON3} ${SCENARIO}/KillWhenStored.py
    ${WORK}/config/com.Ardyn.Preferences-scenario.prefs "i scenario.runs=1" 120
    ${PLAYER} -batchmode -frames 100000000 -datafolder ${DATA}
    WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the run to be killed once it stored its preferences failed")
endif()
expect_line("${output}${errors}" "^prefs runs 0 best -1$")
run_player(second FRAMES 5)
expect_line("${second}" "^prefs runs 1 best 40$")
