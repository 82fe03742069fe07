# A window with a fixed frame step runs in virtual time, as a headless run
# does: the same input and seed play the same match frame for frame. The
# round after the first goal is loaded in the background (the platform's
# way), which in a window used to be ready after as many frames as the
# loading thread took in real time, so the second kickoff came a frame or
# more later than headless. The sound is mixed in step too: the game's
# sound picks draw on the scripts' random numbers while sounds still play.
# Skipped with a message when Xvfb is missing.
include(${SCENARIO}/Inputs.cmake)
write_match_input(${WORK}/match.input)

# The match's course as the probe logs it: the loads with their frames, the
# sides getting ready, the kickoffs and the goals.
function(match_course output variable)
    string(REPLACE "\n" ";" lines "${output}")
    set(course)
    foreach(line ${lines})
        if(line MATCHES "^match (load|ready|kickoff [0-9]|goal) ")
            list(APPEND course "${line}")
        endif()
    endforeach()
    set(${variable} "${course}" PARENT_SCOPE)
endfunction()

# The first goal (seed 7) falls at frame 478 and the next round kicks off at
# frame 631.
set(frames 700)
run_player(window FRAMES ${frames} WINDOWED ARGS -seed 7 -input ${WORK}/match.input -prefs ${WORK}/window.prefs
    -fixed-frame-delta 0.016666667 -audio-output nrt-null)
if(NOT window)
    return()
endif()
run_player(headless FRAMES ${frames} ARGS -seed 7 -input ${WORK}/match.input -prefs ${WORK}/headless.prefs)
match_course("${headless}" expected)
match_course("${window}" seen)
expect_line("${headless}" "^match kickoff 2 at ")
if(NOT seen STREQUAL expected)
    string(REPLACE ";" "\n  " expected "${expected}")
    string(REPLACE ";" "\n  " seen "${seen}")
    message(FATAL_ERROR "the window's match took another course than the headless one:\n"
        "headless:\n  ${expected}\nwindow:\n  ${seen}")
endif()
