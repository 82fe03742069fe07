# The leg motors read back from the joints (degrees per second) after a press
# and a release, for both sides, and with long legs.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} motors)
clear_preferences()
run_player(out FRAMES 40 ARGS -seed 5)
expect_line("${out}" "^motors before 0 0 0 0 False False / 0 0 0 0 False False normal True pressed False$")
foreach(player A1 A2)
    expect_line("${out}" "^motors press Player${player} 800 -300 -400 -400 True True$")
    expect_line("${out}" "^motors release Player${player} -400 300 -400 -400 False False$")
endforeach()
foreach(player B1 B2)
    expect_line("${out}" "^motors press Player${player} -800 300 400 400 True True$")
    expect_line("${out}" "^motors release Player${player} 400 -300 400 400 False False$")
endforeach()
expect_line("${out}" "^motors visuals False True$")
expect_line("${out}" "^motors visuals True False$")

# Long legs widen a back-leg limit of exactly 6 degrees tenfold, resize the
# body's collider and press the back leg at 700.
set(ENV{GAME_CASE} longlegs)
clear_preferences()
run_player(long FRAMES 10 ARGS -seed 5)
expect_line("${long}" "^limits PlayerA1 -60 20 collider 0.6520675$")
expect_line("${long}" "^limits PlayerA2 -20 60 collider 0.6520675$")
expect_line("${long}" "^limits PlayerB1 5 7 collider 0.6520675$")
expect_line("${long}" "^longlegs press 800 -700 -400 -400 True True / -800 700 400 400 True True$")
expect_line("${long}" "^longlegs release -400 300 -400 -400 False False$")

# The body modifier: a lower balance and no head.
set(ENV{GAME_CASE} body)
clear_preferences()
run_player(body FRAMES 10 ARGS -seed 5)
expect_line("${body}" "^body -1.36 -0.17 head False mount False$")

# Holding the up arrow presses side A in every frame: the legs stay driven,
# the grunt and the jump sound play once, each player jumps once.
set(ENV{GAME_CASE} hold)
clear_preferences()
run_player(hold FRAMES 210 INPUT Hold.input ARGS -seed 5)
foreach(frame 100 150 199)
    expect_line("${hold}" "^hold motors ${frame} 800 -300 -400 -400 True True / 800 -300 -400 -400 True True$")
endforeach()
expect_line("${hold}" "^hold jumps 1 1 grunts 1 jump sounds 1 late sounds 0 released True -400$")
