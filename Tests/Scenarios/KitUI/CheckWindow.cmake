# The real mouse in a window on a private X server (skipped when Xvfb or
# xdotool is missing): the host hands the left button to the kit as a touch,
# and a click on the item that the director leaves standing after its cases
# (it goes straight to that item in this run) clicks it, which ends the run.
find_windowed_programs(missing xvfb-run Xvfb xauth xdotool)
if(missing)
    return()
endif()
execute_process(
    COMMAND ${found_xvfb-run} -a -s "-screen 0 1280x720x24" sh ${SCENARIO}/WindowClicks.sh ${PLAYER} ${DATA} ${WORK}/window.log
    WORKING_DIRECTORY ${WORK} TIMEOUT 100 RESULT_VARIABLE status OUTPUT_VARIABLE clicks ERROR_VARIABLE errors)
file(READ ${WORK}/window.log output)
message("${clicks}${errors}${output}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the windowed run ended with status ${status}")
endif()
expect_no_line("${output}" "headless")
# The cameras draw into the window's own framebuffer, never into one the
# device made for them with nothing GL can attach.
expect_no_line("${output}" "Framebuffer is not complete")
expect_no_line("${output}" "^GL error")
expect_line("${output}" "^ui window A Pressed @")
expect_line("${output}" "^ui window Target got OnClick from A @")
expect_line("${output}" "^ui window A Released @")
