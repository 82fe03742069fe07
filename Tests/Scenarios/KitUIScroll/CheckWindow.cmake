# The real mouse and keyboard in a window on a private X server (skipped when
# Xvfb or xdotool is missing): a click selects the field, the typed text
# comes through SDL's text input into the on-screen keyboard's field, which
# the field mirrors without raising TextChanged, and Return deselects it.
find_windowed_programs(missing xvfb-run Xvfb xauth xdotool)
if(missing)
    return()
endif()
execute_process(
    COMMAND ${found_xvfb-run} -a -s "-screen 0 1280x720x24" sh ${SCENARIO}/WindowTyping.sh ${PLAYER} ${DATA} ${WORK}/window.log
    WORKING_DIRECTORY ${WORK} TIMEOUT 100 RESULT_VARIABLE status OUTPUT_VARIABLE typing ERROR_VARIABLE errors)
file(READ ${WORK}/window.log output)
message("${typing}${errors}${output}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the windowed run ended with status ${status}")
endif()
expect_no_line("${output}" "headless")
expect_line("${output}" "^ui window text '' shown '' label True focus True placeholder False")
expect_line("${output}" "^ui window text 'hello' shown 'hello' label True focus True ")
expect_line("${output}" "^ui window text 'hello' shown 'hello' label True focus False ")
expect_line("${output}" "^ui window typed hello @")
expect_no_line("${output}" "TextChanged")
