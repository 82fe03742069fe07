# The game's preferences: every key reads 0 in a fresh store, and what one
# run writes the next reads.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} prefs)
run_player(first FRAMES 3)
expect_line("${first}" "^prefs keys 37 distinct 37$")
string(REPEAT " 0" 37 zeros)
expect_line("${first}" "^prefs values${zeros}$")
run_player(second FRAMES 3)
expect_line("${second}" "^prefs values 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 33 34 35 36 37$")
