# Plays the start of a match (the menu's "1 PLAYER" tap, then side A's key)
# headless at the full screen size, where the game also draws through the
# device's fixed-function programs and its scripts keep Coroutine objects,
# and checks that the player ends normally: in an address-sanitized build the
# leak checker makes a lost block end it with a failure status.
#   cmake -DPLAYER=<ardyn-player> -DWORK=<scratch folder> -DFRAMES=<n>
#         -P RunMatchWithoutLeaks.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../Scenarios/PlayableMatch/Inputs.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
write_match_input(${WORK}/match.input)
execute_process(
    COMMAND ${PLAYER} -batchmode -frames ${FRAMES} -seed 3 -input ${WORK}/match.input -prefs ${WORK}/match.prefs
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status}")
endif()
if(NOT output MATCHES "The player ran ${FRAMES} frames headless")
    message(FATAL_ERROR "the player did not run exactly ${FRAMES} frames")
endif()
if(errors MATCHES "LeakSanitizer" OR output MATCHES "LeakSanitizer")
    message(FATAL_ERROR "the leak checker reported lost memory")
endif()
