# A content generator run again into a scratch folder: what it makes there is
# identical, file by file, to what the build made with it for the data folder,
# so two runs of it (and two builds of the data) agree.
#   cmake -DGENERATOR=<command;arguments> -DBUILT=<the build's folder of its output>
#         -DPATTERN=<glob of its files, as *.png> -DWHAT=<what it makes>
#         -DWORK=<scratch folder> -P RunGeneratorTwice.cmake
# The generator's last argument is the folder it writes into.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GENERATOR} ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "making the ${WHAT} again failed (status ${status}): ${output}${errors}")
endif()
file(GLOB_RECURSE made RELATIVE ${WORK} ${WORK}/${PATTERN})
file(GLOB_RECURSE built RELATIVE ${BUILT} ${BUILT}/${PATTERN})
list(LENGTH made count)
if(count EQUAL 0)
    message(FATAL_ERROR "making the ${WHAT} made nothing")
endif()
list(SORT made)
list(SORT built)
if(NOT made STREQUAL built)
    message(FATAL_ERROR "the build's ${WHAT} are not the ones their sources make")
endif()
# Compared by their hashes, read here rather than by a process per file.
foreach(name ${made})
    file(SIZE ${WORK}/${name} made_size)
    file(SIZE ${BUILT}/${name} built_size)
    file(SHA256 ${WORK}/${name} made_hash)
    file(SHA256 ${BUILT}/${name} built_hash)
    if(NOT made_size EQUAL built_size OR NOT made_hash STREQUAL built_hash)
        message(FATAL_ERROR "${name} differs between two runs")
    endif()
endforeach()
message("${count} ${WHAT} come out as the same bytes every time")
