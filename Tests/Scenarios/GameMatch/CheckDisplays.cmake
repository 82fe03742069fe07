# The scene's displays: the score text, rebuilt at once, the gates of a fresh store, the
# modifier visual with both visual modifiers on, the replay hint's gate (the
# recording service is asked only on the platform with recording on), the 42
# outfit names, the control layout over its three preferences, and the legacy
# hider and the gate after their preferences changed.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} displays)
clear_preferences()
run_player(out FRAMES 40 ARGS -seed 3)
expect_line("${out}" "^displays score 'Score 3 - 1' committed True$")
expect_line("${out}" "^displays gates False False modifier False True False$")
foreach(row "0 0 0 1 -> asked 0 shown False" "1 1 0 1 -> asked 0 shown False" "0 1 0 1 -> asked 0 shown False"
            "1 0 1 1 -> asked 1 shown False" "1 0 0 0 -> asked 1 shown False" "1 0 0 1 -> asked 1 shown True")
    string(REGEX REPLACE "^([01]) ([01]) ([01]) ([01]) " "platform \\1 off \\2 legacy \\3 recording \\4 " row "${row}")
    expect_line("${out}" "^hint ${row}$")
endforeach()
expect_line("${out}" "^displays outfits 42 distinct 42 outfitA3_lowerleg styleB2_upperleg True -1$")
foreach(row "0 0 0 -> OtherControls/SingleTwoHumans" "1 0 0 -> PlatformControls/SingleTwoHumans"
            "0 1 0 -> OtherControls/PairsTwoHumans" "1 1 0 -> PlatformControls/PairsTwoHumans"
            "0 0 1 -> OtherControls/SingleVersusComputer" "1 0 1 -> PlatformControls/SingleVersusComputer"
            "0 1 1 -> OtherControls/PairsVersusComputer" "1 1 1 -> PlatformControls/PairsVersusComputer")
    string(REGEX REPLACE "^([01]) ([01]) ([01]) " "platform \\1 pairs \\2 versus \\3 " row "${row}")
    expect_line("${out}" "^layout ${row}$")
endforeach()
expect_line("${out}" "^displays legacy hidden True gate shown True$")
