# The mode buttons: a click clears the match state, draws the kickoff side,
# records the mode and loads the match scene; the sound and the new-match
# mark still run in the menu. The two-player button's click sets
# VersusComputer 0 (it was 1), the other's 1 (it was 0).
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} mode)
clear_preferences()
run_player(mode FRAMES 12 ARGS -seed 3)
foreach(row "TwoPlayerButton;0" "VersusComputerButton;1")
    list(GET row 0 button)
    list(GET row 1 versus)
    expect_line("${mode}" "^menus mode ${button} press Pressed s15 True$")
    expect_line("${mode}" "^menus mode ${button} click Normal level Menu s8 True NewMatch 1$")
    expect_line("${mode}"
        "^menus mode match VersusComputer ${versus} MatchOver 0 Rematch 0 scores 0 0 kickoff [01] NewMatch 1$")
endforeach()
expect_no_line("${mode}" "\\(Filename: ")

# A press that ends without a click shows the normal picture, plays the
# release sound and starts nothing.
set(ENV{GAME_CASE} release)
clear_preferences()
run_player(release FRAMES 8 ARGS -seed 3)
expect_line("${release}" "^menus release press Pressed s15 True$")
expect_line("${release}" "^menus release end Normal s15 True s16 True$")
expect_line("${release}" "^menus release level Menu$")

# With sound off the click starts the match without a sound.
set(ENV{GAME_CASE} silent)
clear_preferences()
run_player(silent FRAMES 8 ARGS -seed 3)
expect_line("${silent}" "^menus silent s8 False s15 False s16 False$")
expect_line("${silent}" "^menus silent match VersusComputer 0 MatchOver 0 Rematch 0 scores 0 0 kickoff [01] NewMatch 1$")
