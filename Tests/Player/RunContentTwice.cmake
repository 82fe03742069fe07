# The project's content built twice: each build reads its own files back and
# writes them again to the same bytes (the builder's --check), and
# the two builds are identical, file by file. With BUILT, the data folder the
# build wrote from the same content is the first of the two: the content is
# built once more here and compared with it.
#   cmake -DBUILDER=<ardyn-content-builder> -DCONTENT=<Content> -DGENERATED=<generated content>
#         -DMANAGED=<folder with the engine's assemblies> [-DBUILT=<the build's data folder of CONTENT>]
#         -DWORK=<scratch folder> -P RunContentTwice.cmake
file(REMOVE_RECURSE ${WORK})
file(GLOB assemblies ${MANAGED}/*.dll)
set(builds First Second)
# The build's folder is the same bytes as the second build (checked below),
# so the second's reading back holds for both.
if(BUILT)
    set(builds Second)
endif()
foreach(build ${builds})
    file(MAKE_DIRECTORY ${WORK}/${build}/Managed)
    file(COPY ${assemblies} DESTINATION ${WORK}/${build}/Managed)
    execute_process(COMMAND ${BUILDER} ${CONTENT} ${WORK}/${build} ${GENERATED}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message("${output}${errors}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the ${build} build of the content failed (status ${status})")
    endif()
    execute_process(COMMAND ${BUILDER} --check ${WORK}/${build}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message("${output}${errors}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the ${build} build does not read back to the same bytes")
    endif()
endforeach()
file(GLOB written RELATIVE ${WORK}/Second ${WORK}/Second/*)
list(REMOVE_ITEM written Managed)
if(NOT written)
    message(FATAL_ERROR "the build wrote nothing")
endif()
set(first ${WORK}/First)
if(BUILT)
    set(first ${BUILT})
endif()
foreach(name ${written})
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first}/${name} ${WORK}/Second/${name}
        RESULT_VARIABLE different)
    if(different)
        message(FATAL_ERROR "two builds differ in ${name}")
    endif()
endforeach()
