# Runs the player headless on the data folder the content builder wrote from
# Tests/Mono/FieldContent and checks that the script component started with
# the field values of the content.
#   cmake -DPLAYER=<ardyn-player> -DDATA=<data folder> -P RunPlayerWithScriptFields.cmake
execute_process(COMMAND ${PLAYER} -batchmode -frames 3 -datafolder ${DATA}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status}")
endif()
set(expected "FieldReporter speed=3.5 label=from content flags=101 values=1.5;2.25; target=Holder point=1,2,3 inner=42")
string(FIND "${output}${errors}" "${expected}" at)
if(at EQUAL -1)
    message(FATAL_ERROR "missing from the output: ${expected}")
endif()
