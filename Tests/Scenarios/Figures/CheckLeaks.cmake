# The figures' scene with its scripts, bodies and hinges, headless under
# valgrind: nothing of the engine's own is lost or misread (the managed
# runtime's own allocations and scans are suppressed, each with its reason).
# Nothing is drawn (-nographics): what is sought is in the scripts, bodies
# and hinges, and under valgrind the driver's start alone (loading Mesa and
# LLVM, making the device and its programs) took half the run. The drawn frame's leaks are
# PlayerRunsHeadlessWithoutLeaks's, under valgrind too.
run_player(output FRAMES 60 INPUT Match.input VALGRIND ARGS -nographics)
expect_line("${output}" "^figure Left pressed ")
expect_no_line("${output}" "\\(Filename: ")
