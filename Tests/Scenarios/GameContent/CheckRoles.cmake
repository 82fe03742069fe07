# The roles lint over the game's own scenes (see the probe LintProbe.cs):
# the menu, then the match under each control layout.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} lint)
clear_preferences()
run_player(out FRAMES 60)
expect_no_line("${out}" "^lint problem: ")
expect_line("${out}" "^lint done: 2 scenes, 2 layouts$")

# The same lint over a match given one fault of each kind before it starts:
# each is reported.
set(ENV{GAME_CASE} lint-faults)
clear_preferences()
run_player(faults FRAMES 60)
foreach(fault
        "Roles.kickoffSpotNameA 'KickoffSpotA' is no object of the scene Match"
        "^lint problem: Ball: Ball.kickoffSpotA found nothing$"
        "Faulty Item sends NoSuchHandler to TeamA, which has no handler$"
        "Faulty Item is clickable on the layer ray casts ignore$"
        "Bare Modifier has no child named like the preference key VisualModifierA$"
        "Bare Modifier has no child named like the preference key VisualModifierB$")
    expect_line("${faults}" "${fault}")
endforeach()
expect_line("${faults}" "^lint done: ")
