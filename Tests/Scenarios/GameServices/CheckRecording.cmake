# The local recorder: a clip of frames and sound in one file of the
# recording folder, private to the user, kept under the next number when it
# stops; replay names its video, share (which finishes the clip that
# records) the folder that holds it.
set(ENV{GAME_CASE} record)
set(folder ${WORK}/recordings)
run_player(out FRAMES 110 ARGS -recording-dir ${folder})
expect_line("${out}" "^record started True at ([0-9.]+)$" started)
expect_line("${out}" "^record stopped False at ([0-9.]+)$" stopped)
expect_line("${out}" "Recording: clip of ([0-9]+) frames \\(0 dropped\\)" frames)
set(last ${folder}/clips/000001)
expect_line("${out}" "^Recording: the last clip is in '${last}/video.avi'$")
expect_line("${out}" "^Recording: the folder of the clip to share is '${last}'$")
file(GLOB inside RELATIVE ${last} ${last}/*)
if(NOT inside STREQUAL "video.avi")
    message(FATAL_ERROR "the clip holds '${inside}', not its one video file")
endif()
if(EXISTS ${folder}/clips/current.tmp)
    message(FATAL_ERROR "the unfinished clip's folder is still there")
endif()
# 90 frames at 60 a second, every second one kept.
if(frames LESS 44 OR frames GREATER 46)
    message(FATAL_ERROR "the clip has ${frames} frames, not about 45")
endif()

# Folders 0700, files 0600.
foreach(path ${folder} ${folder}/clips ${last} ${last}/video.avi)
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

# The clip's sound, taken out of it by ffmpeg, as sox reads it: as long as
# the clip ran, from the start to the stop call, and not silent.
# tools/install-deps installs both (Debian's ffmpeg and sox).
find_program(FFMPEG ffmpeg REQUIRED)
find_program(SOX sox REQUIRED)
execute_process(COMMAND ${FFMPEG} -v error -y -i ${last}/video.avi -vn -c:a pcm_s16le ${WORK}/sound.wav
                RESULT_VARIABLE status ERROR_VARIABLE problems)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ffmpeg cannot take the sound out of the clip: ${problems}")
endif()
execute_process(COMMAND ${SOX} --i -D ${WORK}/sound.wav OUTPUT_VARIABLE seconds RESULT_VARIABLE status
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "sox cannot read the clip's sound")
endif()
execute_process(COMMAND awk "BEGIN { d = ${seconds} - (${stopped} - ${started}); if (d < 0) d = -d; print (d < 0.05) ? 1 : 0 }"
                OUTPUT_VARIABLE close OUTPUT_STRIP_TRAILING_WHITESPACE)
message("sound ${seconds} s, clip ${started} to ${stopped}")
if(NOT close STREQUAL "1")
    message(FATAL_ERROR "the sound lasts ${seconds} s, the clip ran from ${started} to ${stopped}")
endif()
execute_process(COMMAND ${SOX} ${WORK}/sound.wav -n stat ERROR_VARIABLE statistics)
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
