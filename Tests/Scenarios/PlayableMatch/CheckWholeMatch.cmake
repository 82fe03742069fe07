# A whole match from the menu to five goals, seeded and scripted, within 180 s
# of game time: the result display shows with MatchOver 1. Two runs of the
# same input and seed log the same text, leave the same preference file and
# mix the same sound byte for byte; another seed plays another match from its
# first round on (the other run ends a second after its third scene load, the
# one that ends the first round, and its log to that load differs from the
# first run's to the same load: a seed shows its own match long before the
# end). Nothing is drawn
# (-nographics): the drawn game has its own picture checks (CheckWindow.cmake).
# Matches of this input take about one to three minutes of game time, and
# which seeds end within the run changes with any change to the engine or the
# scenes: seed 1 does (2, 3 and 5 do not); the runs end a second
# after the result.
include(${SCENARIO}/Inputs.cmake)
write_match_input(${WORK}/match.input)
set(frames 10800)
function(play seed name)
    file(REMOVE ${WORK}/${name}.prefs)
    # Each run starts without the clips of the one before (their numbers
    # are in the log).
    file(REMOVE_RECURSE ${WORK}/data)
    run_player(out FRAMES ${frames} ARGS -nographics -seed ${seed} -input ${WORK}/match.input
        -prefs ${WORK}/${name}.prefs ${ARGN})
    set(${name} "${out}" PARENT_SCOPE)
endfunction()

# The whole match's sound, mixed in step into a WAV file, is what the sound
# check (CheckSound.cmake) measures: the match is played once for both.
play(1 first -audio-output wav:${WORK}/first.wav)
expect_line("${first}" "^match over ([0-9]:[0-9]) at ([0-9.]+) frame" result)
if(NOT result MATCHES "^5:|:5$")
    message(FATAL_ERROR "the match ended at ${result}, not with five goals to one side")
endif()
expect_line("${first}" "^match result shown ${result} at [0-9.]+ frame [0-9]+ matchover 1 panel True ")
# The end-of-match pictures get their collection only when the result
# shows: no round of the match had it.
expect_line("${first}" "^match result pictures given 16 of 16$")
expect_line("${first}" "^match pictures buttons .* end of match given 0 of 16 matchover 0$")
expect_no_line("${first}" "end of match given [1-9][0-9]* of [0-9]+ matchover 0")
# The probe ends the run a second after the result shows, and the player
# ends normally.
expect_line("${first}" "^match quit at frame ")
expect_line("${first}" "^The player ran [0-9]+ frames headless \\([0-9.]+ s of game time\\) and ended normally\\.$")
expect_no_error_logged("${first}")
file(READ ${WORK}/first.prefs first_prefs)
if(NOT first_prefs MATCHES "\ni MatchOver=1\n")
    message(FATAL_ERROR "the preferences left do not hold MatchOver 1:\n${first_prefs}")
endif()

play(1 second -audio-output wav:${WORK}/second.wav)
if(NOT first STREQUAL second)
    file(WRITE ${WORK}/first.log "${first}")
    file(WRITE ${WORK}/second.log "${second}")
    message(FATAL_ERROR "two runs of the same input and seed logged different text (${WORK}/first.log, second.log)")
endif()
file(READ ${WORK}/second.prefs second_prefs)
if(NOT first_prefs STREQUAL second_prefs)
    message(FATAL_ERROR "two runs of the same input and seed left different preferences")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.wav ${WORK}/second.wav RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "two runs of the same input and seed mixed different sound")
endif()
file(REMOVE ${WORK}/second.wav)

# The log of a run to the end of the line of its third scene load.
set(compared_load 3)
function(log_to_load log name)
    string(FIND "${log}" "match load ${compared_load} " at)
    if(at LESS 0)
        message(FATAL_ERROR "the ${name} run logged no scene load ${compared_load}")
    endif()
    string(SUBSTRING "${log}" ${at} -1 rest)
    string(FIND "${rest}" "\n" end)
    math(EXPR length "${at} + ${end}")
    string(SUBSTRING "${log}" 0 ${length} head)
    set(${name}_head "${head}" PARENT_SCOPE)
endfunction()
set(ENV{MATCH_QUIT_AFTER_LOAD} ${compared_load})
play(4 other)
unset(ENV{MATCH_QUIT_AFTER_LOAD})
expect_line("${other}" "^match quit at frame ")
log_to_load("${first}" first)
log_to_load("${other}" other)
if(first_head STREQUAL other_head)
    message(FATAL_ERROR "seeds 1 and 4 logged the same match to its scene load ${compared_load}")
endif()
