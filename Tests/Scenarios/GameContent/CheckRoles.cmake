# The roles lint over the game's own scenes (see the probe LintProbe.cs):
# the menu, then the match under each control layout.
set(ENV{GAME_CASE} lint)
clear_preferences()
run_player(out FRAMES 60)
expect_no_line("${out}" "^lint problem: ")
expect_line("${out}" "^lint done: 2 scenes, 2 layouts$")
