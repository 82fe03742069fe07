# The five toggles, each pressed and clicked twice from a fresh store: the
# press shows the pressed visual of the current state with the press sound,
# the click flips the preference (endless, pairs, music off, sound off,
# recording off, in this order) and shows the new state with the click
# sound. Music stops at once when switched off and plays again when switched
# on; the sound toggle is heard only while switching sound off. A press that
# ends without a click keeps the pressed visual.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} toggles)
clear_preferences()
run_player(toggles FRAMES 6 ARGS -seed 3)
expect_line("${toggles}" "^menus music before True$")
foreach(row
        # toggle      step  pressed     s15   shown s16   prefs music
        "Endless;     click;OffPressed;True; On;   True; 10000;True"
        "Endless;     back; OnPressed; True; Off;  True; 00000;True"
        "Pairs;       click;OffPressed;True; On;   True; 01000;True"
        "Pairs;       back; OnPressed; True; Off;  True; 00000;True"
        "Music;       click;OnPressed; True; Off;  True; 00100;False"
        "Music;       back; OffPressed;True; On;   True; 00000;True"
        "Sound FX;    click;OnPressed; True; Off;  True; 00010;True"
        "Sound FX;    back; OffPressed;False;On;   False;00000;True"
        "Recording;   click;OnPressed; True; Off;  True; 00001;True"
        "Recording;   back; OffPressed;True; On;   True; 00000;True")
    string(REGEX REPLACE " *; *" ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 step)
    list(GET row 2 pressed)
    list(GET row 3 s15)
    list(GET row 4 shown)
    list(GET row 5 s16)
    list(GET row 6 prefs)
    list(GET row 7 music)
    expect_line("${toggles}" "^menus toggle ${name} ${step} press ${pressed} s15 ${s15}$")
    expect_line("${toggles}" "^menus toggle ${name} ${step} ${shown} s16 ${s16} prefs ${prefs} music ${music}$")
endforeach()
expect_line("${toggles}" "^menus toggle Endless held OffPressed$")
expect_no_line("${toggles}" "\\(Filename: ")

# On a legacy device the recording toggle hides and recording is switched
# off for good: a later run on the same store still reads it off.
set(ENV{GAME_CASE} legacy)
clear_preferences()
run_player(legacy FRAMES 6 ARGS -seed 3)
expect_line("${legacy}" "^menus legacy shown False RecordingOff 1$")
set(ENV{GAME_CASE} legacy-later)
run_player(later FRAMES 4 ARGS -seed 3)
expect_line("${later}" "^menus legacy later RecordingOff 1 Recording Off$")
