# The controls pressed through real kit UI items by scripted touches: a tap
# on a toggle shows its pressed visual, then flips its setting; a press on a
# mode button that slides off ends without a click and starts nothing; a tap
# on the versus-computer button starts that match.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} items)
clear_preferences()
run_player(items FRAMES 30 INPUT Items.input ARGS -seed 3 -screen 480x320@1)
string(REGEX MATCHALL "menus items [^\n]*" events "${items}")
set(expected
    "menus items Endless Off EndlessMatch 0 MusicOff 0 level Menu"
    "menus items Music On EndlessMatch 0 MusicOff 0 level Menu"
    "menus items TwoPlayerButton Normal EndlessMatch 0 MusicOff 0 level Menu"
    "menus items VersusComputerButton Normal EndlessMatch 0 MusicOff 0 level Menu"
    "menus items Endless OffPressed EndlessMatch 0 MusicOff 0 level Menu"
    "menus items Endless On EndlessMatch 1 MusicOff 0 level Menu"
    "menus items Music OnPressed EndlessMatch 1 MusicOff 0 level Menu"
    "menus items Music Off EndlessMatch 1 MusicOff 1 level Menu"
    "menus items TwoPlayerButton Pressed EndlessMatch 1 MusicOff 1 level Menu"
    "menus items TwoPlayerButton Normal EndlessMatch 1 MusicOff 1 level Menu"
    "menus items VersusComputerButton Pressed EndlessMatch 1 MusicOff 1 level Menu"
    "menus items match VersusComputer 1 MatchOver 0 Rematch 0 scores 0 0 kickoff 0 NewMatch 1")
string(REGEX REPLACE "kickoff [01]" "kickoff 0" events "${events}")
if(NOT events STREQUAL expected)
    string(REPLACE ";" "\n  " events "${events}")
    message(FATAL_ERROR "controls pressed through UI items:\n  ${events}")
endif()
expect_no_line("${items}" "\\(Filename: ")
