# kit_frame_run(<label> <variable> [WINDOWED]): runs the kit frame on a
# 480 x 320 screen, checks the log (no error lines, no "(Filename: " lines,
# the score shown at each capture) and each screenshot against the picture
# ExpectedImage.py computes from the scene's printed numbers, and keeps the
# screenshots as <label>-<frame>.png in the scratch folder. The variable
# receives the player's output, empty when a windowed run was skipped.
find_program(PYTHON3 python3 REQUIRED)
set(KIT_FRAME_SHOTS ${WORK}/data/ardyn/Documents)

function(kit_frame_run label out)
    file(REMOVE_RECURSE ${KIT_FRAME_SHOTS})
    if(ARGC GREATER 2 AND ARGV2 STREQUAL "WINDOWED")
        run_player(output FRAMES 10 WINDOWED ARGS -screen 480x320)
        if(NOT output)
            set(${out} "" PARENT_SCOPE)
            return()
        endif()
    else()
        run_player(output FRAMES 10 ARGS -batchmode -screen 480x320)
    endif()
    expect_no_line("${output}" "\\(Filename: ")
    expect_no_line("${output}" "^(Error|ERROR)|[Ee]rror: |^[A-Za-z.]*Exception")
    expect_line("${output}" "^kitframe capture frame 6 shows 12$")
    expect_line("${output}" "^kitframe text changed frame 7 to 47$")
    expect_line("${output}" "^kitframe capture frame 7 shows 47$")
    file(WRITE ${WORK}/${label}.log "${output}")
    foreach(capture "6;12" "7;47")
        list(GET capture 0 frame)
        list(GET capture 1 score)
        set(shot ${WORK}/${label}-${frame}.png)
        if(NOT EXISTS ${KIT_FRAME_SHOTS}/kitframe-${frame}.png)
            message(FATAL_ERROR "${label}: no screenshot of frame ${frame}")
        endif()
        file(RENAME ${KIT_FRAME_SHOTS}/kitframe-${frame}.png ${shot})
        execute_process(COMMAND ${PYTHON3} ${SCENARIO}/ExpectedImage.py ${WORK}/${label}.log ${shot} ${score}
            RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
        message("${label}: ${said}")
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${label}: the screenshot of frame ${frame} is not the computed picture")
        endif()
    endforeach()
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# expect_same_file(<a> <b>): the two files are byte-identical.
function(expect_same_file a b)
    file(SHA256 ${a} first)
    file(SHA256 ${b} second)
    if(NOT first STREQUAL second)
        message(FATAL_ERROR "${a} and ${b} differ")
    endif()
endfunction()
