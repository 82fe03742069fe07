# The lit content shaders written afresh by their generator into a scratch
# folder: each must be the committed file, byte for byte, so that an edit to
# one and not the other is caught.
#   cmake -DPYTHON=<python3> -DGENERATOR=<Content/Shaders/make-lit-shaders>
#         -DSHADERS=<Content/Shaders> -DWORK=<scratch folder> -P RunLitShaderGenerator.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${PYTHON} ${GENERATOR} ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-lit-shaders failed (status ${status}): ${output}${errors}")
endif()
file(GLOB made RELATIVE ${WORK} ${WORK}/*.shader)
list(LENGTH made count)
if(count EQUAL 0)
    message(FATAL_ERROR "make-lit-shaders wrote no shader")
endif()
set(drifted "")
foreach(name ${made})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${name} ${SHADERS}/${name}
        RESULT_VARIABLE different)
    if(different)
        list(APPEND drifted ${name})
    endif()
endforeach()
if(drifted)
    list(JOIN drifted ", " drifted)
    message(FATAL_ERROR "not what make-lit-shaders writes (run it, or edit it rather than the file): ${drifted}")
endif()
# Every shader that says the generator writes it must be among its output.
file(GLOB committed RELATIVE ${SHADERS} ${SHADERS}/*.shader)
foreach(name ${committed})
    file(STRINGS ${SHADERS}/${name} first LIMIT_COUNT 1)
    if(first MATCHES "make-lit-shaders" AND NOT name IN_LIST made)
        message(FATAL_ERROR "${name} says make-lit-shaders writes it, but the generator does not")
    endif()
endforeach()
message("${count} lit shaders are what make-lit-shaders writes")
