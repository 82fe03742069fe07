# A scene with particle systems whose every module is set (a fountain whose
# death sub-emitter is a second system, collision planes on a transform)
# loads and plays without an error line.
run_player(output FRAMES 60)
expect_line("${output}" "^particle scene awake$")
# Every engine message names its source under Runtime/; the probe's own
# line names the script binding.
expect_no_line("${output}" "\\(Filename: Runtime/")
# A script's LateUpdate destroys a busy system while the frame's particle
# jobs run: the destruction waits for them and the run goes on.
expect_line("${output}" "^doomed found True$")
expect_line("${output}" "^doomed gone True$")
expect_line("${output}" "^frame 20 after the doomed system$")
