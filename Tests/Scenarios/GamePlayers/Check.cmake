# Jumps: each jump's impulse is the momentum it gives a free body in one
# step: d x F with d = (0, 1.25) for an upright body.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} impulse)
clear_preferences()
run_player(impulse FRAMES 80 ARGS -seed 5)
expect_line("${impulse}" "^impulse first full momentum 351.56[0-9]* x 0.0000 force 281.25$")
expect_line("${impulse}" "^impulse second full momentum 464.06[0-9]* x 0.0000 force 371.25$")
expect_line("${impulse}" "^impulse first weak momentum 117.18[0-9]* x 0.0000 force 93.75$")
expect_line("${impulse}" "^impulse second weak momentum 154.68[0-9]* x 0.0000 force 123.75$")

# The weak push comes in the fourth fixed step while the input stays held,
# and never after a release.
set(ENV{GAME_CASE} weak)
clear_preferences()
run_player(weak FRAMES 150 ARGS -seed 5)
expect_line("${weak}" "^weak jumped True timer 3$")
expect_line("${weak}" "^weak push in step 4 after the jump$")
set(ENV{GAME_CASE} release-weak)
clear_preferences()
run_player(released FRAMES 150 ARGS -seed 5)
expect_line("${released}" "^weak no push, timer 2 jumped False$")

# A press on cooldown drives the legs without a jump; four steps later the
# next press jumps.
set(ENV{GAME_CASE} cooldown)
clear_preferences()
run_player(cooldown FRAMES 150 ARGS -seed 5)
expect_line("${cooldown}" "^cooldown press jumped False front 800 lower True$")
expect_line("${cooldown}" "^cooldown step 2 jumped False cooldown 2$")
expect_line("${cooldown}" "^cooldown step 4 jumped True cooldown 10$")

# In the goal's slow motion a press jumps without a sound.
set(ENV{GAME_CASE} slowmo)
clear_preferences()
run_player(slowmo FRAMES 70 ARGS -seed 5)
expect_line("${slowmo}" "^slowmo jumped True sound False$")
