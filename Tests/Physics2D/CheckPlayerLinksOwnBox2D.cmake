# The player carries the engine's own Box2D build (with run-time tuning
# variables) and never the distribution's shared library.
execute_process(COMMAND readelf -d ${PLAYER} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${PLAYER}")
endif()
if(dynamic MATCHES "box2d")
    message(FATAL_ERROR "ardyn-player depends on a shared Box2D library:\n${dynamic}")
endif()
execute_process(COMMAND nm -C ${PLAYER} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT symbols MATCHES "[0-9a-f]+ [DdBb] b2_maxAngularCorrection")
    message(FATAL_ERROR "ardyn-player lacks the run-time tuning variable b2_maxAngularCorrection")
endif()
