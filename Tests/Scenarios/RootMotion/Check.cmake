# Root motion moves a generic avatar by its clip's motion channels across
# loop wraps, through a kinematic body when there is one; a script's
# OnAnimatorMove takes the motion over; without root motion the root follows
# its own curves.
run_player(output FRAMES 100000 TIMEOUT 60)
expect_no_line("${output}" "MISMATCH")
expect_line("${output}" "^walker at [0-9.]+ x [0-9.]+ y 0 mismatches 0$")
expect_line("${output}" "^still at [0-9.]+ x 0 y [0-9.E-]+ mismatches 0$")
expect_line("${output}" "^kinematic at [0-9.]+ x [0-9.]+ y 0 mismatches 0$")
expect_line("${output}" "^taker moves [1-9][0-9]* x 0 y 0$")
