# The desktop destroys the game's window under it (as a forced close does):
# the player takes it as a quit, ends with status 0 after its clean-up and
# keeps the run's preferences (the device classes the sound manager writes
# at start), where the X library's default would end the process at once.
# Skipped with a message when Xvfb is missing.
find_windowed_programs(missing xvfb-run Xvfb xauth)
if(missing)
    return()
endif()
# The player in the background, then the helper that destroys its window
# once it has shown for two seconds, then the player's own status.
# The helper's command line (the interpreter with its switches, the script)
# is what follows the player's three arguments.
set(script "\"$1\" -frames 0 -datafolder \"$2\" -prefs \"$3\" & player=$!; shift 3; \"$@\" 30 2; helper=$?; wait $player; status=$?; echo \"helper $helper player $status\"")
execute_process(COMMAND ${found_xvfb-run} -a -s "-screen 0 1280x720x24" sh -c "${script}" destroy
    ${PLAYER} ${DATA} ${WORK}/destroyed.prefs ${PYTHON3} ${SCENARIO_TOOLS}/DestroyWindow.py
    WORKING_DIRECTORY ${WORK} TIMEOUT 90 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
message("${out}${errors}")
set(out "${out}${errors}")
expect_line("${out}" "^destroyed window 0x[0-9a-f]+$")
expect_line("${out}" "^helper 0 player 0$")
expect_quit_on_window_loss("${out}" ${WORK}/destroyed.prefs)
