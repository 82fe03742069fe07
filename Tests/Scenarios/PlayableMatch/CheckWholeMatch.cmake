# A whole match from the menu to five goals, seeded and scripted, within 180 s
# of game time: the result display shows with MatchOver 1. Two runs of the same input and seed log the
# same text and leave the same preference file byte for byte; another seed
# plays another match. Nothing is drawn (-nographics): the drawn game has its
# own picture checks (CheckWindow.cmake). Matches of this input take about one
# to three minutes of game time, and which seeds end within the run changes
# with any change to the engine or the scenes: seeds 7 and 1 do (3 to 6 do
# not); the runs end a second after the result.
include(${SCENARIO}/Inputs.cmake)
write_match_input(${WORK}/match.input)
set(frames 10800)
function(play seed name)
    file(REMOVE ${WORK}/${name}.prefs)
    # Each run starts without the clips of the one before (their numbers
    # are in the log).
    file(REMOVE_RECURSE ${WORK}/data)
    run_player(out FRAMES ${frames} ARGS -nographics -seed ${seed} -input ${WORK}/match.input
        -prefs ${WORK}/${name}.prefs)
    set(${name} "${out}" PARENT_SCOPE)
endfunction()

play(7 first)
expect_line("${first}" "^match over ([0-9]:[0-9]) at ([0-9.]+) frame" result)
if(NOT result MATCHES "^5:|:5$")
    message(FATAL_ERROR "the match ended at ${result}, not with five goals to one side")
endif()
expect_line("${first}" "^match result shown ${result} at [0-9.]+ frame [0-9]+ matchover 1 panel True ")
# The probe ends the run a second after the result shows, and the player
# ends normally.
expect_line("${first}" "^match quit at frame ")
expect_line("${first}" "^The player ran [0-9]+ frames headless \\([0-9.]+ s of game time\\) and ended normally\\.$")
expect_no_error_logged("${first}")
file(READ ${WORK}/first.prefs first_prefs)
if(NOT first_prefs MATCHES "\ni MatchOver=1\n")
    message(FATAL_ERROR "the preferences left do not hold MatchOver 1:\n${first_prefs}")
endif()

play(7 second)
if(NOT first STREQUAL second)
    file(WRITE ${WORK}/first.log "${first}")
    file(WRITE ${WORK}/second.log "${second}")
    message(FATAL_ERROR "two runs of the same input and seed logged different text (${WORK}/first.log, second.log)")
endif()
file(READ ${WORK}/second.prefs second_prefs)
if(NOT first_prefs STREQUAL second_prefs)
    message(FATAL_ERROR "two runs of the same input and seed left different preferences")
endif()

play(1 other)
if(first STREQUAL other)
    message(FATAL_ERROR "seeds 7 and 1 logged the same match")
endif()
