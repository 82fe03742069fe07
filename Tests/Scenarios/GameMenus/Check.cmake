# The menu on a fresh store: the toggles show endless play off, two per side
# off, music, sound and recording on; the buttons their normal visual; on the
# platform the platform's link button replaces the other.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} fresh)
clear_preferences()
run_player(fresh FRAMES 4 ARGS -seed 3)
foreach(row "Endless Off" "Pairs Off" "Music On" "Sound FX On" "Recording On"
            "VersusComputerButton Normal WebLinkB Normal" "WebLink False PlatformWebLink True")
    expect_line("${fresh}" "^menus fresh ${row}$")
endforeach()
expect_no_line("${fresh}" "\\(Filename: ")
