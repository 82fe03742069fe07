# A humanoid animator plays a clip of muscle curves onto its bones through
# three layers, the middle one with an IK pass: OnAnimatorIK(1) arrives once
# per frame and no other layer's does.
run_player(output FRAMES 100000 TIMEOUT 60)
expect_no_line("${output}" "MISMATCH")
expect_line("${output}" "^humanoid ik calls (59|60) frames 60 mismatches 0 arm turned$")
