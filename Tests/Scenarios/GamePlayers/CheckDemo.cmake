# The demo scene: four demo players, all computer-controlled; the demo team
# inputs press only side B, by the demo's own odds. A new match clears the
# readiness flags at the start, the computer side is ready at once, and the
# demo's presses set no flag.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} demo)
clear_preferences()
run_player(out FRAMES 1205 ARGS -seed 5)
expect_line("${out}" "^demo computer True True True True$")
expect_line("${out}" "^demo presses 0 0 / ([1-9][0-9]*) [1-9][0-9]* ready 0 0 0 1 0 0$")
