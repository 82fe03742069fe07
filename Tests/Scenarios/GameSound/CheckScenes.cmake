# The first sound manager survives the scene load with its sources; the one
# of the later scene removes its own object.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} scenes)
run_player(out FRAMES 30)
expect_line("${out}" "^sound later managers 1 kept Sound sources 26 later object gone True$")

# The sound manager's start classifies the screen afresh at every start.
run_player(tablet FRAMES 3 ARGS -screen 1024x768@2)
expect_line("${tablet}" "^sound device 2048x1536 platform 1 tablet 1 960 0 1136 0 legacy 0 frame rate 60$")
run_player(phone FRAMES 3 ARGS -screen 568x320@2)
expect_line("${phone}" "^sound device 1136x640 platform 1 tablet 0 960 0 1136 1 legacy 0 frame rate 60$")
