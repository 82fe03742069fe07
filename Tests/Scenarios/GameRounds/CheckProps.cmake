# Props on the real 2D physics: the floor mirror of a parent at (2, 1.5, 0)
# turned 30 degrees, the followers, the animation start speeds, the fixed
# angle reset; a knockable crate touched three times jumps three times and
# switches its animator off once; loose props: a kinematic one never hops,
# one landing on an untagged shelf stays light, one landing on the floor
# turns heavy and upright, one falling into an out zone is removed.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} props)
set(ENV{GAME_VALUE} "0 0")
clear_preferences()
run_player(out FRAMES 210 ARGS -seed 5)
expect_line("${out}" "^props mirror active True at 2.00 -2.30 0.00 angle 330.00 scale 1.05 -1.05 1.05$")
expect_line("${out}" "^props follower at -3.00 1.95 0.00 sibling follower at -2.63 3.32 0.00 anchor at -2.63 3.37 0.00$")
expect_line("${out}" "^props animation speeds True True spread True$")
expect_line("${out}" "^props fixed angle False crate kinematic True$")
expect_line("${out}" "^props after touch jumps 1 animator enabled False kinematic False$")
expect_line("${out}" "^props after touch jumps 2 animator enabled True kinematic False$")
expect_line("${out}" "^props after touch jumps 3 animator enabled True kinematic False$")
expect_line("${out}" "^props LooseStill mass 2.00 com ")
expect_no_line("${out}" "^props LooseStill mass 1.00")
expect_no_line("${out}" "^props LooseShelf mass 7.00")
expect_line("${out}" "^props LooseFloor mass 7.00 com 0.00 -6.00$")
expect_line("${out}" "^props still moved False out destroyed True$")
expect_line("${out}" "^props loose ball turned True$")
# The crate's three jumps play the strong jump sound three times; the freed
# loose props hop with the weak one.
expect_line("${out}" "^props jump sounds strong 3 weak some$")

# Left kinematic and untouched, no prop hops or sounds.
set(ENV{GAME_VALUE} "0 1")
clear_preferences()
run_player(out FRAMES 210 ARGS -seed 5)
expect_line("${out}" "^props jump sounds strong 0 weak none$")
expect_line("${out}" "^props still moved False ")
expect_no_line("${out}" "^props Loose[A-Za-z]+ mass [0-9.]+ com 0.00 -0.50$")

# On a legacy device the mirror is off.
set(ENV{GAME_VALUE} "1 0")
clear_preferences()
run_player(out FRAMES 5 ARGS -seed 5)
expect_line("${out}" "^props mirror active False ")
