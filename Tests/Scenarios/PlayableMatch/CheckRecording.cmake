# Recording by default: without -recording-dir, the game records each round
# from its kickoff into the user's data folder (the scratch XDG_DATA_HOME):
# folders 0700 and files 0600, every clip one file of picture and sound
# within its minute and its byte cap, numbered on, and only the three newest
# kept. A clip's video and its sound each last as long as the round it
# shows, within a frame of the clip (ffprobe; skipped with a message without
# it). The rounds are the goal fixture's (see MakeGoalFixture.py), from 0:0
# of a running match: each kickoff drops the ball into a goal, so a round
# lasts a few seconds and four rounds make four clips, one more than are
# kept (the last one ends at the quit, a second after the fourth load). A
# second run, of the game itself on the same preferences, touches the
# menu's share button, which in batch mode only logs the folder of the
# newest clip.
include(${SCENARIO}/Inputs.cmake)
goal_fixture(fixture)
file(WRITE ${WORK}/match.prefs "ArdynPrefs 1\ni NewMatch=0\ni ScoreFirst=0\ni ScoreSecond=0\ni VersusComputer=0\n")
set(ENV{MATCH_QUIT_AFTER_LOAD} 4)
run_player(out FRAMES 3000 DATAFOLDER ${fixture}/Data ARGS -seed 3 -prefs ${WORK}/match.prefs)
unset(ENV{MATCH_QUIT_AFTER_LOAD})
expect_line("${out}" "^match load 4 Match at 3:0 newmatch 0 versus 0 matchover 0 ")
expect_line("${out}" "^match quit at frame ")
expect_no_error_logged("${out}")
set(folder ${WORK}/data/ardyn/Recordings)
set(clips ${folder}/clips)
string(REGEX MATCHALL "Recording: clip of [0-9]+ frames \\(0 dropped\\) kept in '${clips}/[0-9]+'" kept "${out}")
list(LENGTH kept made)
if(NOT made EQUAL 4)
    message(FATAL_ERROR "the run finished ${made} clips, not one for each of the four kickoffs")
endif()

file(GLOB names RELATIVE ${clips} ${clips}/*)
list(SORT names)
if(NOT names STREQUAL "000002;000003;000004")
    message(FATAL_ERROR "the clips folder holds '${names}', not the three newest clips")
endif()

# Folders 0700 (the user's data folders the recorder made, too), files 0600.
set(paths ${WORK}/data/ardyn ${folder} ${clips})
foreach(name ${names})
    list(APPEND paths ${clips}/${name} ${clips}/${name}/video.avi)
    file(GLOB inside RELATIVE ${clips}/${name} ${clips}/${name}/*)
    if(NOT inside STREQUAL "video.avi")
        message(FATAL_ERROR "clip ${name} holds '${inside}', not one video file")
    endif()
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

# The bound: a clip lasts at most its minute and stays under the byte cap
# (256 MiB), so the folder never holds more than three times that.
foreach(name ${names})
    file(SIZE ${clips}/${name}/video.avi bytes)
    if(bytes GREATER 268435456 OR bytes LESS 10000)
        message(FATAL_ERROR "clip ${name} holds ${bytes} bytes")
    endif()
endforeach()

# The rounds as the probe saw the recording start and end (the recorder's
# clock): the nth "on" to the nth "off" is the nth clip. The last clip ends
# at the quit, with no "off" of its own.
string(REGEX MATCHALL "match recording (on|off) at real ms [0-9]+" edges "${out}")
set(starts)
set(ends)
foreach(edge ${edges})
    string(REGEX MATCH "(on|off) at real ms ([0-9]+)" ignored "${edge}")
    if(CMAKE_MATCH_1 STREQUAL "on")
        list(APPEND starts ${CMAKE_MATCH_2})
    else()
        list(APPEND ends ${CMAKE_MATCH_2})
    endif()
endforeach()
list(LENGTH starts started)
list(LENGTH ends ended)
if(NOT started EQUAL 4 OR NOT ended EQUAL 3)
    message(FATAL_ERROR "the probe saw ${started} recordings start and ${ended} end, not 4 and 3")
endif()

# Debian's ffmpeg, which tools/install-deps installs.
find_program(FFPROBE ffprobe REQUIRED)
foreach(name ${names})
    execute_process(COMMAND ${FFPROBE} -v error -show_entries stream=codec_name,codec_type,duration,nb_frames,sample_rate
                    -of csv=p=0 ${clips}/${name}/video.avi
                    OUTPUT_VARIABLE streams ERROR_VARIABLE problems RESULT_VARIABLE status)
    message("clip ${name} (codec, type, rate, duration, frames):\n${streams}${problems}")
    if(NOT status EQUAL 0 OR NOT problems STREQUAL "")
        message(FATAL_ERROR "ffprobe cannot read clip ${name}: ${problems}")
    endif()
    # Milliseconds, so that the comparisons are of integers; a frame of
    # the clip is 33 ms. The sound's duration is its samples over its
    # rate (ffprobe gives none of its own for PCM in AVI).
    if(NOT streams MATCHES "mjpeg,video,([0-9]+)\\.([0-9][0-9][0-9])[0-9]*,([0-9]+)")
        message(FATAL_ERROR "clip ${name} has no Motion-JPEG video: ${streams}")
    endif()
    math(EXPR video_ms "${CMAKE_MATCH_1}${CMAKE_MATCH_2} + 0")
    set(video "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
    if(NOT streams MATCHES "pcm_s16le,audio,([0-9]+),[^,]*,([0-9]+)")
        message(FATAL_ERROR "clip ${name} has no PCM sound: ${streams}")
    endif()
    math(EXPR audio_ms "${CMAKE_MATCH_2} * 1000 / ${CMAKE_MATCH_1}")
    set(audio "${audio_ms} ms")
    string(REGEX REPLACE "^0+" "" number "${name}")
    math(EXPR index "${number} - 1")
    list(GET starts ${index} start)
    math(EXPR apart "${video_ms} - ${audio_ms}")
    if(apart GREATER 33 OR apart LESS -33)
        message(FATAL_ERROR "clip ${name}: its video lasts ${video} s and its sound ${audio}")
    endif()
    if(index LESS ended)
        list(GET ends ${index} end)
        math(EXPR round "${end} - ${start}")
        math(EXPR off "${video_ms} - ${round}")
        if(off GREATER 33 OR off LESS -33 OR video_ms GREATER 60050)
            message(FATAL_ERROR "clip ${name} lasts ${video} s for a round of ${round} ms")
        endif()
    endif()
endforeach()

# Share on the menu: the point the probe reports for the button is the one
# touched.
file(WRITE ${WORK}/share.input "40 down 0 698 420\n44 up 0 698 420\n")
run_player(share FRAMES 100 ARGS -seed 7 -input ${WORK}/share.input -prefs ${WORK}/match.prefs)
expect_line("${share}" "^match button Share at 698 420$")
expect_line("${share}" "^Recording: the folder of the clip to share is '${clips}/000004'$")
expect_no_error_logged("${share}")
