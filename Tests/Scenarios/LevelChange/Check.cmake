# A level change unloads the resource the first level loaded and no script
# holds any more, and keeps the one a script's static field holds.
run_player(output FRAMES 10)
expect_line("${output}" "^level 0 loaded 'used once'$")
expect_line("${output}" "^level 0 changes the level$")
expect_line("${output}" "^level [01] loader destroyed$")
expect_line("${output}" "^level 1 dropped unloaded$")
expect_line("${output}" "^level 1 kept 'held by a static field'$")
