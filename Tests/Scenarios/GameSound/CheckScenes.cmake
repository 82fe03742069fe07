# The first sound manager survives the scene load with its sources; the one
# of the later scene removes its own object.
set(ENV{GAME_CASE} scenes)
run_player(out FRAMES 30)
expect_line("${out}" "^sound later managers 1 kept Sound sources 26 later object gone True$")
