# The goal fixture: the match scene first, its kickoff spots in the mouth of
# the goal that credits the first score, started one goal before the end of a
# running match (NewMatch 0) with the music off and no computer. The released
# ball falls into the goal and ends the match 5:2, at the same frame on every
# run. The run's sound, mixed into a WAV file, is silent until the kickoff
# whistle and heard after it.
include(${SCENARIO}/Inputs.cmake)
goal_fixture(fixture)

set(start "ArdynPrefs 1\ni MusicOff=1\ni NewMatch=0\ni ScoreFirst=4\ni ScoreSecond=2\ni VersusComputer=0\n")
foreach(run 1 2)
    file(WRITE ${WORK}/fixture${run}.prefs "${start}")
    run_player(out${run} FRAMES 600 DATAFOLDER ${fixture}/Data ARGS -nographics -seed 3 -prefs ${WORK}/fixture${run}.prefs
        -audio-output wav:${WORK}/fixture${run}.wav)
    expect_line("${out${run}}" "^match load 1 Match at 4:2 newmatch 0 versus 0 matchover 0 frame 0$")
    expect_line("${out${run}}" "^match goal 5:2 at [0-9.]+ frame [0-9]+ for first$")
    expect_line("${out${run}}" "^match over 5:2 at [0-9.]+ frame ([0-9]+)$" over${run})
    expect_no_line("${out${run}}" "^match load 2 ")
    expect_no_error_logged("${out${run}}")
endforeach()
if(NOT over1 EQUAL over2)
    message(FATAL_ERROR "the fixture's match ended at frame ${over1}, then at frame ${over2}")
endif()

expect_line("${out1}" "^match kickoff sound at real ms ([0-9]+) " whistle_ms)
math(EXPR quiet_ms "${whistle_ms} - 100")
ms_to_seconds(${quiet_ms} quiet)
wav_peak(${WORK}/fixture1.wav 0 ${quiet} before)
wav_peak(${WORK}/fixture1.wav ${quiet} 0.5 after)
if(NOT before EQUAL 0 OR after LESS 0.05)
    message(FATAL_ERROR "the match's WAV file peaks at ${before} before ${quiet} s and at ${after} just after")
endif()
