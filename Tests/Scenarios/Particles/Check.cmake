# A scene with particle systems whose every module is set (a fountain whose
# death sub-emitter is a second system, collision planes on a transform)
# loads and plays without an error line.
run_player(output FRAMES 60)
expect_line("${output}" "^particle scene awake$")
# Every engine message names its source under Runtime/; the probe's own
# line names the script binding.
expect_no_line("${output}" "\\(Filename: Runtime/")
