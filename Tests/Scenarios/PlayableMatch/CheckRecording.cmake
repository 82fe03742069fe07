# Recording by default: a match from the menu, without -recording-dir,
# records each round from its kickoff into the user's data folder (the
# scratch XDG_DATA_HOME): folders 0700 and files 0600, every clip within its
# minute and its byte cap, numbered on, and only the three newest kept. A
# second run on the same preferences touches the menu's share button, which
# in batch mode only logs the newest clip's video. Seed 7 reloads the match
# scene five times within its first 3000 frames (goals and outs), so six
# clips are made (the last one at the quit).
include(${SCENARIO}/Inputs.cmake)
write_match_input(${WORK}/match.input)
set(ENV{MATCH_QUIT_AFTER_LOAD} 7)
run_player(out FRAMES 7200 ARGS -seed 7 -input ${WORK}/match.input -prefs ${WORK}/match.prefs)
unset(ENV{MATCH_QUIT_AFTER_LOAD})
expect_line("${out}" "^match quit at frame ")
expect_no_error_logged("${out}")
set(folder ${WORK}/data/ardyn/Recordings)
set(clips ${folder}/clips)
string(REGEX MATCHALL "Recording: clip of [0-9]+ frames \\(0 dropped\\) kept in '${clips}/[0-9]+'" kept "${out}")
list(LENGTH kept made)
if(NOT made EQUAL 6)
    message(FATAL_ERROR "the run finished ${made} clips, not one for each of the six kickoffs")
endif()

file(GLOB names RELATIVE ${clips} ${clips}/*)
list(SORT names)
if(NOT names STREQUAL "000004;000005;000006")
    message(FATAL_ERROR "the clips folder holds '${names}', not the three newest clips")
endif()

# Folders 0700 (the user's data folders the recorder made, too), files 0600.
set(paths ${WORK}/data/ardyn ${folder} ${clips})
foreach(name ${names})
    list(APPEND paths ${clips}/${name} ${clips}/${name}/video.avi ${clips}/${name}/audio.wav)
endforeach()
foreach(path ${paths})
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

# The bound: a clip's sound lasts at most its minute, and its two files stay
# under the byte cap (256 MiB), so the folder never holds more than three
# times that.
find_program(SOX sox REQUIRED)
foreach(name ${names})
    execute_process(COMMAND ${SOX} --i -D ${clips}/${name}/audio.wav OUTPUT_VARIABLE seconds
                    RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT status EQUAL 0 OR seconds GREATER 60.05 OR seconds LESS 0.5)
        message(FATAL_ERROR "clip ${name}'s sound lasts '${seconds}' s")
    endif()
    file(SIZE ${clips}/${name}/video.avi video_bytes)
    file(SIZE ${clips}/${name}/audio.wav audio_bytes)
    math(EXPR bytes "${video_bytes} + ${audio_bytes}")
    if(bytes GREATER 268435456 OR video_bytes LESS 10000)
        message(FATAL_ERROR "clip ${name} holds ${bytes} bytes (video ${video_bytes})")
    endif()
endforeach()

# Share on the menu: the point the probe reports for the button is the one
# touched.
file(WRITE ${WORK}/share.input "40 down 0 698 420\n44 up 0 698 420\n")
run_player(share FRAMES 100 ARGS -seed 7 -input ${WORK}/share.input -prefs ${WORK}/match.prefs)
expect_line("${share}" "^match button Share at 698 420$")
expect_line("${share}" "^Recording: the last clip is in '${clips}/000006/video.avi'$")
expect_no_error_logged("${share}")
