# The local recorder: a clip of frames and sound in the recording folder,
# private to the user, kept under the next number when it stops; replay and
# share (which finishes the clip that records) name its video.
set(ENV{GAME_CASE} record)
set(folder ${WORK}/recordings)
run_player(out FRAMES 110 ARGS -recording-dir ${folder})
expect_line("${out}" "^record started True at ([0-9.]+)$" started)
expect_line("${out}" "^record stopped False at ([0-9.]+)$" stopped)
expect_line("${out}" "Recording: clip of ([0-9]+) frames \\(0 dropped\\)" frames)
set(last ${folder}/clips/000001)
string(REGEX MATCHALL "Recording: the last clip is in '${last}/video.avi'" opened "${out}")
list(LENGTH opened opened)
if(NOT opened EQUAL 2)
    message(FATAL_ERROR "replay and share named the clip's video ${opened} times, not twice")
endif()
foreach(file video.avi audio.wav)
    if(NOT EXISTS ${last}/${file})
        message(FATAL_ERROR "the clip has no ${file}")
    endif()
endforeach()
if(EXISTS ${folder}/clips/current.tmp)
    message(FATAL_ERROR "the unfinished clip's folder is still there")
endif()
# 90 frames at 60 a second, every second one kept.
if(frames LESS 44 OR frames GREATER 46)
    message(FATAL_ERROR "the clip has ${frames} frames, not about 45")
endif()

# Folders 0700, files 0600.
foreach(path ${folder} ${folder}/clips ${last} ${last}/video.avi ${last}/audio.wav)
    execute_process(COMMAND stat -c %a ${path} OUTPUT_VARIABLE mode OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(IS_DIRECTORY ${path})
        set(want 700)
    else()
        set(want 600)
    endif()
    if(NOT mode STREQUAL want)
        message(FATAL_ERROR "${path} has mode ${mode}, not ${want}")
    endif()
endforeach()

# sox reads the sound with the clip's length.
find_program(SOX sox REQUIRED)
execute_process(COMMAND ${SOX} --i -D ${last}/audio.wav OUTPUT_VARIABLE seconds RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sox cannot read the clip's sound")
endif()
# The clip ran from the start to the stop call.
execute_process(COMMAND awk "BEGIN { d = ${seconds} - (${stopped} - ${started}); if (d < 0) d = -d; print (d < 0.05) ? 1 : 0 }"
                OUTPUT_VARIABLE close OUTPUT_STRIP_TRAILING_WHITESPACE)
message("sound ${seconds} s, clip ${started} to ${stopped}")
if(NOT close STREQUAL "1")
    message(FATAL_ERROR "the sound lasts ${seconds} s, the clip ran from ${started} to ${stopped}")
endif()
execute_process(COMMAND ${SOX} ${last}/audio.wav -n stat ERROR_VARIABLE statistics)
if(NOT statistics MATCHES "Maximum amplitude: +0\\.[1-9]")
    message(FATAL_ERROR "the clip's sound is silent:\n${statistics}")
endif()

# A second run's clip takes the next number beside the first.
run_player(again FRAMES 110 ARGS -recording-dir ${folder})
expect_line("${again}" "Recording: clip of [0-9]+ frames \\(0 dropped\\) kept in '${folder}/clips/000002'")
file(GLOB clips RELATIVE ${folder}/clips ${folder}/clips/*)
list(SORT clips)
if(NOT "${clips}" STREQUAL "000001;000002")
    message(FATAL_ERROR "the clips folder holds '${clips}', not the two clips")
endif()
