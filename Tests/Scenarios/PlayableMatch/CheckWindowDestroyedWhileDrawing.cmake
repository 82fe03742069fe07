# The desktop destroys the game's window while the player draws a frame into
# it: after the frame's scripts ran, right before the GL driver asks the
# window's size to draw the frame (DestroyWindowHook.cpp). The frame is
# drawn into nothing, the player takes the loss as a quit, ends with status 0
# after its clean-up and keeps the run's preferences, where the driver used
# to size the frame's buffers from garbage and its drawing threads crashed.
# Skipped with a message when Xvfb is missing.
find_windowed_programs(missing xvfb-run Xvfb xauth)
if(missing)
    return()
endif()
# The 60th query comes a second into the menu; the run would end by itself
# at frame 600 if the window were never destroyed.
execute_process(COMMAND ${found_xvfb-run} -a -s "-screen 0 1280x720x24"
    ${CMAKE_COMMAND} -E env LD_PRELOAD=${HOOKS}/DestroyWindowHook.so ARDYN_DESTROY_WINDOW_BEFORE_QUERY=60
    ${PLAYER} -frames 600 -datafolder ${DATA} -prefs ${WORK}/destroyed.prefs
    WORKING_DIRECTORY ${WORK} TIMEOUT 90 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
message("${out}${errors}")
set(out "${out}${errors}")
if(out MATCHES "Native Crash Reporting|Got a SIG[A-Z]+|may have been prematurely finalized")
    message(FATAL_ERROR "the player crashed after its window was destroyed")
endif()
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status}")
endif()
expect_line("${out}" "^destroyed window 0x[0-9a-f]+ before geometry query 60$")
expect_line("${out}" "^-> applicationWillTerminate\\(\\)$")
expect_quit_on_window_loss("${out}" ${WORK}/destroyed.prefs)
