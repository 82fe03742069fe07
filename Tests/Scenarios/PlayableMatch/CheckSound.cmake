# The sound of a whole match (seed 1, from the menu to the result, mixed in
# step into a WAV file) as sox measures it: the master limiter keeps every
# sample below full scale (its ceiling is 1 dB below) without flat tops, the
# effects are panned (left and right differ), and the resampler's
# low-pass leaves next to nothing above 18 kHz, where linear interpolation
# alone mirrored the 22050 Hz clips' sound (-58 dBFS RMS there before).
# The whole match is the first run of the whole-match check, which shows
# that it ends with the result shown and no error logged, and leaves its
# sound (that check is this test's fixture).
set(wav ${WORK}/../WorkWholeMatch/first.wav)
if(NOT EXISTS ${wav})
    message(FATAL_ERROR "the whole-match check left no sound of its match (${wav})")
endif()

find_program(SOX sox REQUIRED)
function(sox_stat out)
    execute_process(COMMAND ${SOX} ${wav} -n ${ARGN} stat
        RESULT_VARIABLE status OUTPUT_VARIABLE ignored ERROR_VARIABLE report)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "sox cannot read the match's sound: ${report}")
    endif()
    message("sox ${ARGN}:\n${report}")
    set(${out} "${report}" PARENT_SCOPE)
endfunction()

sox_stat(whole)
if(NOT whole MATCHES "Length \\(seconds\\): +([0-9.]+)")
    message(FATAL_ERROR "sox gives no length")
endif()
if(CMAKE_MATCH_1 LESS 60)
    message(FATAL_ERROR "the sound lasts ${CMAKE_MATCH_1} s, not the whole match")
endif()
foreach(field "Maximum amplitude: +([0-9.]+)" "Minimum amplitude: +-?([0-9.]+)")
    if(NOT whole MATCHES "${field}")
        message(FATAL_ERROR "sox gives no '${field}'")
    endif()
    if(NOT CMAKE_MATCH_1 LESS 0.9)
        message(FATAL_ERROR "a sample reaches ${CMAKE_MATCH_1}: the mix is not kept below full scale")
    endif()
endforeach()
# Loud enough that the limit is a real one: the match's peaks meet it.
if(NOT whole MATCHES "RMS +amplitude: +0\\.(0[5-9]|[1-9])")
    message(FATAL_ERROR "the match is nearly silent")
endif()

# Above 18 kHz (sox's steep high-pass there): at most -70 dBFS RMS.
sox_stat(high sinc 18k)
if(NOT high MATCHES "RMS +amplitude: +([0-9.]+)")
    message(FATAL_ERROR "sox gives no RMS above 18 kHz")
endif()
if(NOT CMAKE_MATCH_1 LESS 0.000316)
    message(FATAL_ERROR "the sound above 18 kHz has an RMS of ${CMAKE_MATCH_1}, more than -70 dBFS")
endif()
# The limiter looks ahead, so the loudest hits are turned down before they
# come instead of clamped: no channel holds the ceiling (1 dB below full
# scale) for more than two samples in a row, where a clamp's flat tops ran
# up to 26.
execute_process(COMMAND ${PYTHON3} ${SCENARIO_TOOLS}/CeilingRuns.py ${wav} 0.891250
    RESULT_VARIABLE status OUTPUT_VARIABLE runs ERROR_VARIABLE problems)
message("peaks at the ceiling:\n${runs}${problems}")
if(NOT status EQUAL 0 OR NOT runs MATCHES "channel 1 ")
    message(FATAL_ERROR "the match's sound could not be measured: ${problems}")
endif()
string(REGEX MATCHALL "longest run [0-9]+" longest "${runs}")
foreach(run ${longest})
    string(REGEX REPLACE "longest run " "" run "${run}")
    if(run GREATER 2)
        message(FATAL_ERROR "a channel holds the limiter's ceiling for ${run} samples in a row")
    endif()
endforeach()

# Stereo, not mono in two channels: the effects are panned by where they
# happen on the field, so left less right is far from silence.
sox_stat(sides remix 1v1,2v-1)
if(NOT sides MATCHES "RMS +amplitude: +([0-9.]+)")
    message(FATAL_ERROR "sox gives no RMS of left less right")
endif()
if(NOT CMAKE_MATCH_1 GREATER 0.003)
    message(FATAL_ERROR "left and right differ by an RMS of ${CMAKE_MATCH_1} only: the mix is mono")
endif()
file(REMOVE ${wav})
