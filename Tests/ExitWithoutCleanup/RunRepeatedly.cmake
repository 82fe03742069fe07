# Runs a program RUNS times; every run must end with status 0.
#   cmake -DPROGRAM=<program> -DRUNS=<n> -P RunRepeatedly.cmake
foreach(run RANGE 1 ${RUNS})
    execute_process(COMMAND ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "run ${run} of ${RUNS} ended with ${status}:\n${output}${errors}")
    endif()
endforeach()
