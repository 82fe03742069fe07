# A legacy Animation component plays its default clip automatically, looping
# the walker's x; the script stops it, plays a clip that moves the arm once
# with the loop queued after it, then cross-fades back. In LateUpdate it
# compares every frame with the clips' curves at the times the states should
# have reached, and counts the events the clips fire.
run_player(output FRAMES 100000 TIMEOUT 60)
expect_line("${output}" "^animation found True, arm found True, clips 2, playing slide True$")
foreach(phase bob queued fade done)
    expect_line("${output}" "^phase ${phase} ")
endforeach()
expect_no_line("${output}" "MISMATCH")
expect_line("${output}" "^mismatches: 0$")
# The queued clone starts from its first frame in the update that ends bob,
# whose last frame stays shown.
expect_line("${output}" "^queued slide started, bob at 0.500 x 0.000 y 1.000 playing slide True$")
# Each clip's event at 0.5 s fires once per pass, in every phase that passes it.
expect_line("${output}" "^step 1 in slide at 0.5")
expect_line("${output}" "^step 1 in queued at 0.500$")
expect_line("${output}" "^bob end 1 in bob at 0.500$")
expect_line("${output}" "^bob end 1 in fade at 0.500$")
expect_line("${output}" "^steps: 2$")
expect_line("${output}" "^bob ends: 2$")
# A cross-fade stops the states it fades out once their weight is zero; the
# clip played once stops after its end and shows its last frame.
expect_line("${output}" "^slide faded out after 0.300$")
expect_line("${output}" "^bob stopped at 0.5[0-9]* y 1.000$")
expect_line("${output}" "^playing False slide False bob False$")
