# The host's switches on a small scene: a fixed frame step drives both
# clocks; the preferences go to the file named, in key order, and not to the
# user's store; the screenshot is the named frame's picture; the sound is
# mixed into the WAV file in step with the frames; a link is only logged; and
# two runs print the same log byte for byte.
set(switches -fixed-frame-delta 0.05 -prefs isolated/run.prefs -screenshot-at 3 ${WORK}/shot.png
    -audio-output wav:run.wav -screen 320x240)
run_player(first FRAMES 40 ARGS ${switches})
expect_line("${first}" "^switches screen 320x240 clip True$")
foreach(row "3 delta 0.0500 time 0.0700 real 0.0500" "4 delta 0.0500 time 0.1200 real 0.1000"
            "5 delta 0.0500 time 0.1700 real 0.1500")
    expect_line("${first}" "^switches frame ${row}$")
endforeach()
expect_line("${first}" "^Batch mode: not opening 'http://example.com/switches'")
# That line is the only log entry: no error or warning.
string(REGEX MATCHALL "\\(Filename: [^)]*\\)" entries "${first}")
foreach(entry ${entries})
    if(NOT entry MATCHES "^\\(Filename: Platform/Shell/URLOpener.cpp ")
        message(FATAL_ERROR "the run logged an entry at ${entry}")
    endif()
endforeach()
# No wall-clock time, and no address that changes from run to run.
expect_no_line("${first}" "Completed reload, in")
expect_no_line("${first}" "registered mono modules 0x")

file(READ ${WORK}/isolated/run.prefs prefs)
if(NOT prefs STREQUAL "ArdynPrefs 1\ni Apple=2\ni Mango=3\ni Zebra=1\n")
    message(FATAL_ERROR "the preferences file holds:\n${prefs}")
endif()
file(GLOB user_store ${WORK}/config/*)
if(user_store)
    message(FATAL_ERROR "the run wrote the user's store too: ${user_store}")
endif()

expect_pixels(${WORK}/shot.png 2 0,0=64,128,191 160,120=64,128,191 319,239=64,128,191)

# The sound starts at the frame that plays it: silence before, signal after.
expect_line("${first}" "^switches sound at real ms ([0-9]+)$" sound_ms)
math(EXPR quiet_ms "${sound_ms} - 100")
ms_to_seconds(${quiet_ms} quiet)
wav_peak(${WORK}/run.wav 0 ${quiet} before)
wav_peak(${WORK}/run.wav ${quiet} 0.4 after)
if(NOT before EQUAL 0 OR after LESS 0.05)
    message(FATAL_ERROR "the WAV file peaks at ${before} before ${quiet} s and at ${after} after")
endif()

# The same run again: the same log; the preferences written again are the same.
file(REMOVE_RECURSE ${WORK}/isolated)
run_player(second FRAMES 40 ARGS ${switches})
if(NOT first STREQUAL second)
    message(FATAL_ERROR "two runs with the same switches logged different text")
endif()
file(READ ${WORK}/isolated/run.prefs again)
if(NOT again STREQUAL prefs)
    message(FATAL_ERROR "the second run's preferences differ:\n${again}")
endif()

# Without the switches: frames follow the scripts' frame rate (30 by
# default, two refreshes of 1/60 s), the screen is the phone's 1136 x 640,
# and the preferences go to the user's store.
run_player(plain FRAMES 6)
expect_line("${plain}" "^switches screen 1136x640 clip True$")
expect_line("${plain}" "^switches frame 5 delta 0.0333 time 0.1033 real 0.0833$")
if(NOT EXISTS ${WORK}/config/com.Ardyn.Host-switches-scenario.prefs)
    message(FATAL_ERROR "the run without -prefs did not write the user's store")
endif()

# Bad values stop the start with a message.
foreach(bad "-fixed-frame-delta;0" "-fixed-frame-delta;2" "-audio-output;speakers" "-screenshot-at;0;x.png"
            "-screenshot-at;5" "-prefs" "-frame-stats-at;0" "-frame-stats-at;x")
    execute_process(COMMAND ${PLAYER} -batchmode -frames 2 -datafolder ${DATA} ${bad} WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(status EQUAL 0 OR NOT output MATCHES "needs")
        message(FATAL_ERROR "'${bad}' started the player (status ${status}): ${output}${errors}")
    endif()
endforeach()
