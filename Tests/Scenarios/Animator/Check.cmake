# An animator plays its controller's clips on a child transform and a script
# field; the script plays states, changes the speed and disables the animator,
# and checks every frame what the animator wrote.
run_player(output FRAMES 100000 TIMEOUT 60)
expect_line("${output}" "^animator found True, lid found True$")
foreach(phase hop slow disabled resumed midclip spin rewind done)
    expect_line("${output}" "^phase ${phase} ")
endforeach()
expect_no_line("${output}" "MISMATCH")
expect_line("${output}" "^mismatches: 0$")
# The event at 0.05 s fires once: the mid-clip start jumps past it.
expect_line("${output}" "^hop event 3.5 at ")
expect_line("${output}" "^events fired: 1$")
# A looping clip fires, over its end, what lies after the start time and then
# what lies before the new time; played backwards it fires from the lower
# time up. The script compares every frame's events with those rules.
expect_line("${output}" "^spin [-0-9.E]+ -> [-0-9.E]+ ticks ")
expect_line("${output}" "^rewind 0.45 -> [-0-9.E]+ ticks ")
