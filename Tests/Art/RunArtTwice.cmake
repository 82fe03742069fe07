# The game's sprites rasterised twice from their drawings: the two runs, and
# the sprites the build made for the data folder, are identical file by file.
#   cmake -DPYTHON=<python3> -DMAKE_ART=<Content/Art/make-art> -DBUILT=<the build's Art folder>
#         -DWORK=<scratch folder> -P RunArtTwice.cmake
file(REMOVE_RECURSE ${WORK})
foreach(run First Second)
    execute_process(COMMAND ${PYTHON} ${MAKE_ART} ${WORK}/${run}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the ${run} rasterising failed (status ${status}): ${output}${errors}")
    endif()
endforeach()
file(GLOB_RECURSE made RELATIVE ${WORK}/First ${WORK}/First/*)
file(GLOB_RECURSE built RELATIVE ${BUILT} ${BUILT}/*.png)
list(LENGTH made count)
if(count EQUAL 0)
    message(FATAL_ERROR "rasterising made nothing")
endif()
list(SORT made)
list(SORT built)
if(NOT made STREQUAL built)
    message(FATAL_ERROR "the build's sprites are not the ones the drawings make")
endif()
foreach(name ${made})
    foreach(other ${WORK}/Second ${BUILT})
        execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/First/${name} ${other}/${name}
            RESULT_VARIABLE different)
        if(different)
            message(FATAL_ERROR "${name} differs between two rasterisings (${other})")
        endif()
    endforeach()
endforeach()
message("${count} sprites rasterise to the same bytes every time")
