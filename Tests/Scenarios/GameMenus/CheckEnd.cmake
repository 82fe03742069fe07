# The end-of-match buttons, one scene start after the other: the replay
# button is silent on release and stops a running recording before it plays
# the last one; the share button opens the sharing view; the rematch and the
# new-match buttons clear the match state, so the next match counts its
# goals (the new-match button also at menu speed, with its sound, in the
# scene it was pressed in); the menu button returns at time scale 0.9.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} end)
clear_preferences()
run_player(end FRAMES 16 ARGS -seed 3)
string(REGEX MATCHALL "menus end [^\n]*|recording [A-Za-z]+" events "${end}")
string(REGEX REPLACE "kickoff [01]" "kickoff X" events "${events}")
set(expected
    "menus end match 2 VersusComputer 0 MatchOver 1 Rematch 0 scores 0 0 kickoff X NewMatch 0"
    "menus end replay release Normal s16 False"
    "recording IsRecording" "recording StopRecording" "recording PlayLastRecording"
    "menus end replay click Normal s16 True"
    "recording ShowSharingView"
    # After the rematch.
    "menus end match 3 VersusComputer 0 MatchOver 0 Rematch 0 scores 0 0 kickoff X NewMatch 1"
    "menus end newmatch timeScale 0.90 s8 True NewMatch 1 level Match"
    # After the new match.
    "menus end match 4 VersusComputer 0 MatchOver 0 Rematch 0 scores 0 0 kickoff X NewMatch 1"
    "menus end menu timeScale 0.90")
if(NOT events STREQUAL expected)
    string(REPLACE ";" "\n  " events "${events}")
    message(FATAL_ERROR "end-of-match buttons:\n  ${events}")
endif()
expect_no_line("${end}" "\\(Filename: ")

# Device placement of the rematch and new-match buttons and the panel, and
# the panel's slide of 3 units up while the match is over.
foreach(row
        # screen   over  Rematch x  NewMatch x  panel target  panel after 12 frames
        "1024x768; 1;    1.74;      -1.74;      3.48 -1.00;   3.48 -1.00"
        "1136x640; 1;    2.30;      -2.30;      4.60 -1.00;   4.60 -1.00"
        "960x640;  1;    2.00;      -2.00;      4.00 -1.00;   4.00 -1.00"
        "960x640;  0;    2.00;      -2.00;      4.00 -1.00;   4.00 -4.00")
    string(REGEX REPLACE " *; *" ";" row "${row}")
    list(GET row 0 screen)
    list(GET row 1 over)
    list(GET row 2 rematch)
    list(GET row 3 newmatch)
    list(GET row 4 target)
    list(GET row 5 after)
    set(ENV{GAME_CASE} panel)
    set(ENV{GAME_VALUE} ${over})
    clear_preferences()
    run_player(panel FRAMES 16 ARGS -seed 3 -screen ${screen}@1)
    expect_line("${panel}" "^menus panel placed Rematch ${rematch} -1.00 NewMatch ${newmatch} -1.00 target ${target}$")
    expect_line("${panel}" "^menus panel after 12 frames ${after}$")
endforeach()
