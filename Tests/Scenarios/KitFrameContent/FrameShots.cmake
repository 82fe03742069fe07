# frame_shots(<label> <data folder> <variable> [WINDOWED]): runs the player
# on the data folder (the code-made kit frame's or this content-built one's)
# for 9 frames on a 480 x 320 screen, headless or in a window, checks its log
# (no error lines, the score shown at each capture) and keeps its captures of
# frames 6 and 7 as <label>-6.png and <label>-7.png, its log as <label>.log.
# The variable receives the player's output, empty when a windowed run was
# skipped. The code-made frame's helpers (expect_same_file and where the
# captures land) come with it.
include(${SCENARIO}/../KitFrame/KitFrameRun.cmake)
get_filename_component(CODE_MADE_DATA ${DATA}/../../KitFrame/Data ABSOLUTE)
set(CODE_MADE_SCENARIO ${SCENARIO}/../KitFrame)

function(frame_shots label data out)
    file(REMOVE_RECURSE ${KIT_FRAME_SHOTS})
    if(ARGC GREATER 3 AND ARGV3 STREQUAL "WINDOWED")
        run_player(output FRAMES 9 WINDOWED DATAFOLDER ${data} ARGS -screen 480x320)
        if(NOT output)
            set(${out} "" PARENT_SCOPE)
            return()
        endif()
    else()
        run_player(output FRAMES 9 DATAFOLDER ${data} ARGS -screen 480x320)
    endif()
    expect_no_line("${output}" "\\(Filename: ")
    expect_no_line("${output}" "^(Error|ERROR)|[Ee]rror: |^[A-Za-z.]*Exception")
    expect_line("${output}" "^kitframe capture frame 6 shows 12$")
    expect_line("${output}" "^kitframe text changed frame 7 to 47$")
    expect_line("${output}" "^kitframe capture frame 7 shows 47$")
    file(WRITE ${WORK}/${label}.log "${output}")
    foreach(frame 6 7)
        if(NOT EXISTS ${KIT_FRAME_SHOTS}/kitframe-${frame}.png)
            message(FATAL_ERROR "${label}: no screenshot of frame ${frame}")
        endif()
        file(RENAME ${KIT_FRAME_SHOTS}/kitframe-${frame}.png ${WORK}/${label}-${frame}.png)
    endforeach()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# expect_computed_picture(<png> <score>): the capture is the picture computed
# from the numbers the code-made frame printed (its log, code.log).
function(expect_computed_picture shot score)
    execute_process(COMMAND ${PYTHON3} ${CODE_MADE_SCENARIO}/ExpectedImage.py ${WORK}/code.log ${shot} ${score}
        RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    message("${said}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${shot} is not the computed picture")
    endif()
endfunction()
