# Readiness for a new match, kept in the preferences.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} ready-single)
clear_preferences()
run_player(single FRAMES 10 ARGS -seed 5)
expect_line("${single}" "^ready single 1 1$")
expect_line("${single}" "^ready further 0 0$")

set(ENV{GAME_CASE} ready-pairs)
clear_preferences()
run_player(pairs FRAMES 10 ARGS -seed 5)
expect_line("${pairs}" "^ready pairs first 1 0 0$")
expect_line("${pairs}" "^ready pairs both 1 1 1$")

# A new match clears both sides' flags at the scene's start; the computer's
# side is ready at once.
set(ENV{GAME_CASE} ready-newmatch)
clear_preferences()
run_player(newmatch FRAMES 10 ARGS -seed 5)
expect_line("${newmatch}" "^ready start 0 0 0 0 0 0 computer False False False$")
set(ENV{GAME_CASE} ready-computer)
clear_preferences()
run_player(computer FRAMES 10 ARGS -seed 5)
expect_line("${computer}" "^ready start 0 0 0 1 0 0 computer False True True$")
