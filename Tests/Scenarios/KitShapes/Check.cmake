# Sliced and clipped sprites on Mesa: a nine-slice panel resized to three
# sizes and a clipped bar at three fractions read back, frame by frame, as the
# rectangles the scene printed, within a pixel.
set(shots ${WORK}/data/ardyn/Documents)
file(REMOVE_RECURSE ${shots})
run_player(output FRAMES 6 ARGS -batchmode -screen 480x320)
expect_no_line("${output}" "\\(Filename: ")
expect_no_line("${output}" "^(Error|ERROR)|[Ee]rror: |^[A-Za-z.]*Exception")
file(WRITE ${WORK}/kitshapes.log "${output}")
foreach(frame 2 3 4)
    expect_line("${output}" "^kitshapes frame ${frame} panel ")
    if(NOT EXISTS ${shots}/kitshapes-${frame}.png)
        message(FATAL_ERROR "no screenshot of frame ${frame}")
    endif()
    execute_process(COMMAND ${PYTHON3} ${SCENARIO}/ShapeRectangles.py ${WORK}/kitshapes.log ${shots}/kitshapes-${frame}.png ${frame}
        RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    message("${said}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "frame ${frame} does not show the printed rectangles")
    endif()
endforeach()
