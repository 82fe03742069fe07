# The figures' scene with its scripts, bodies and hinges, headless under
# valgrind: nothing of the engine's own is lost or misread (the managed
# runtime's own allocations and scans are suppressed, each with its reason).
run_player(output FRAMES 60 INPUT Match.input VALGRIND)
expect_line("${output}" "^figure Left pressed ")
expect_no_line("${output}" "\\(Filename: ")
