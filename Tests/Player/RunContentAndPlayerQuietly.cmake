# A clean build of the project's content, then 600 headless frames of the
# game on what it wrote: neither prints a line with a word that starts
# "error", "warning", "couldn't" or "failed", in any case, so a successful
# build and run look like one in the log. A name that only ends in such a
# word (the GL extension GL_KHR_no_error of the driver's list) is no such
# word.
#   cmake -DBUILDER=<ardyn-content-builder> -DPLAYER=<ardyn-player> -DCONTENT=<Content>
#         -DGENERATED=<generated content> -DMANAGED=<folder with the game's assemblies>
#         -DWORK=<scratch folder> -P RunContentAndPlayerQuietly.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Data/Managed ${WORK}/config ${WORK}/cache ${WORK}/data)
file(GLOB assemblies ${MANAGED}/*.dll)
file(COPY ${assemblies} DESTINATION ${WORK}/Data/Managed)
# The player's preferences and caches stay in the scratch folder.
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)
set(ENV{XDG_DATA_HOME} ${WORK}/data)

# expect_quiet(<what> <output>): no line of the output has an alarming word;
# those that do are kept in "alarms", so both runs' are reported.
set(alarms)
function(expect_quiet what output)
    # Read back as lines from a file, so that no character of the log acts
    # as a list separator.
    string(TOLOWER "${output}" lower)
    file(WRITE ${WORK}/log.txt "${lower}")
    file(STRINGS ${WORK}/log.txt lines REGEX "(^|[^a-z0-9_])(error|warning|couldn't|failed)")
    set(found)
    foreach(line IN LISTS lines)
        list(APPEND found "${line}")
    endforeach()
    if(found)
        list(JOIN found "\n" found)
        set(alarms "${alarms}${what} printed lines that look like a fault:\n${found}\n" PARENT_SCOPE)
    endif()
endfunction()

execute_process(COMMAND ${BUILDER} ${CONTENT} ${WORK}/Data ${GENERATED}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the content build ended with status ${status}")
endif()
expect_quiet("the content build" "${output}${errors}")

# On a screen of the phone screen's shape at half its size: the lines sought
# are the engine's, not the pixels', and the software rasteriser's share of
# the run is then a quarter.
execute_process(COMMAND ${PLAYER} -batchmode -frames 600 -screen 568x320 -datafolder ${WORK}/Data WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status}")
endif()
if(NOT output MATCHES "The player ran 600 frames headless")
    message(FATAL_ERROR "the player did not run its 600 frames")
endif()
expect_quiet("the player" "${output}${errors}")
if(alarms)
    message(FATAL_ERROR "${alarms}")
endif()
