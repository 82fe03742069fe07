# The match camera: its base size and height by device class, the slightly
# zoomed-out opening, and each frame's step of the four phases (play, a goal's
# slow motion, the match over, the match over in slow motion) from the frame
# before: after the match it returns to the middle.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
foreach(row "0 0 -> 5.000 height 1.000 opening 5.300" "1 1 -> 5.200 height 1.000 opening 5.500"
            "1 0 -> 5.000 height 0.800 opening 5.300")
    string(REGEX MATCH "^([01] [01]) -> (.*)$" match "${row}")
    set(ENV{GAME_CASE} camera)
    set(ENV{GAME_VALUE} "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
    clear_preferences()
    run_player(out FRAMES 1010 ARGS -seed 5)
    expect_line("${out}" "^camera base size ${expected} True$")
    if(CMAKE_MATCH_1 STREQUAL "0 0")
        expect_line("${out}" "^camera play size [0-9.]+ target 5.000 x [0-9.]+ ball x 3.600 follows 9.0[0-9]* mismatches 0$")
        expect_line("${out}" "^camera slowmo size 4.30[0-9] target 4.300 x [0-9.]+ ball x 3.600 follows 4.0[0-9]+ mismatches 0$")
        expect_line("${out}" "^camera over size 5.000 target 5.000 x 0.000 ball x 3.600 follows .* mismatches 0$")
        expect_line("${out}" "^camera over-slowmo size 5.000 target 5.000 x 0.000 ball x 3.600 follows .* mismatches 0$")
    endif()
endforeach()

# The ball marker shows above 6.0 on a phone, above 6.2 elsewhere.
foreach(row "1 0 -> True at 1.50 5.00" "1 1 -> False at 0.00 5.00" "0 0 -> False at 0.00 5.00")
    string(REGEX MATCH "^([01] [01]) -> (.*)$" match "${row}")
    set(ENV{GAME_CASE} marker)
    set(ENV{GAME_VALUE} "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
    clear_preferences()
    run_player(out FRAMES 12 ARGS -seed 5)
    expect_line("${out}" "^marker ball y 6.10 shown ${expected}$")
endforeach()
