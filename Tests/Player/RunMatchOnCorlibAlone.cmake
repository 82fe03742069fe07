# Plays the start of a match headless (the menu's "1 PLAYER" tap, then side
# A's key, over a collection of unused assets) with the managed runtime's
# assembly log on, and checks that the only class library it loads is
# mscorlib: System.Core and System would map 1.7 MB more into every player
# for a type or two.
#   cmake -DPLAYER=<ardyn-player> -DWORK=<scratch folder> -DFRAMES=<n>
#         -P RunMatchOnCorlibAlone.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../Scenarios/PlayableMatch/Inputs.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
write_match_input(${WORK}/match.input)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env MONO_LOG_LEVEL=info MONO_LOG_MASK=asm
        ${PLAYER} -batchmode -frames ${FRAMES} -seed 3 -input ${WORK}/match.input -prefs ${WORK}/match.prefs
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
set(log "${output}${errors}")
if(NOT status EQUAL 0)
    message("${log}")
    message(FATAL_ERROR "the player ended with status ${status}")
endif()
# The log is on and names the libraries it loads: mscorlib is always one.
if(NOT log MATCHES "loaded assembly from location: '[^']*/mscorlib\\.dll'")
    message("${log}")
    message(FATAL_ERROR "the runtime's assembly log did not show mscorlib loading")
endif()
string(REGEX MATCHALL "loaded assembly from location: '[^']*'" loaded "${log}")
foreach(line ${loaded})
    if(NOT line MATCHES "/mscorlib\\.dll'$" AND NOT line MATCHES "/Managed/[A-Za-z]+\\.dll'$")
        message(FATAL_ERROR "the match loaded a class library beyond mscorlib: ${line}")
    endif()
endforeach()
