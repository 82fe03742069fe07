# Modifier draws over many seeded rounds after a goal match the table's
# probabilities; the visual modifiers are never both on, and never with the
# first standing modifier; outfits stay in their ranges.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} draws)
clear_preferences()
run_player(out FRAMES 3 ARGS -seed 5)
foreach(name LongLegs GroundVariant2 VisualModifierA VisualModifierB BallVariant1 BallVariant2 BodyModifier)
    expect_line("${out}" "^draws ${name} [0-9]+ of 2000 expected [0-9.]+ within True$")
endforeach()
expect_line("${out}" "^draws both visual 0$")
expect_line("${out}" "^draws standing visual 0$")
expect_line("${out}" "^draws OutfitA 1\\.\\.5$")
expect_line("${out}" "^draws OutfitB 1\\.\\.5$")
expect_line("${out}" "^draws OutfitStyleA 1\\.\\.2$")
expect_line("${out}" "^draws OutfitStyleB 1\\.\\.2$")
# The button pictures by parent and device class: normal, then pressed.
foreach(row "ButtonA tablet 1 -> buttonA_tablet buttonA_tablet_pressed" "ButtonA1 tablet 0 -> buttonA buttonA_pressed"
            "ButtonA2 tablet 1 -> buttonA_tablet buttonA_tablet_pressed" "ButtonB tablet 1 -> buttonB_tablet buttonB_tablet_pressed"
            "ButtonB1 tablet 0 -> buttonB buttonB_pressed" "Other tablet 0 -> buttonB buttonB_pressed")
    expect_line("${out}" "^sprite ${row}$")
endforeach()

# The first round of a match: no modifier whatever the last round left, an
# empty text, the play speed back after a goal's slow motion, the gravities,
# the score text and the control layout of the mode.
foreach(pairs 0 1)
    set(ENV{GAME_CASE} first)
    set(ENV{GAME_VALUE} ${pairs})
    clear_preferences()
    run_player(out FRAMES 6 ARGS -seed 5)
    expect_line("${out}" "^round 1 time scale 0.850 fixed 0.0170 gravity2d 0.00 -20.00 gravity3d (-1|0) -9.81$")
    expect_line("${out}" "^round 1 modifiers 0 1 0 0 0 0 reader 0 1 0 0 0 0 ground True False text ''$")
    if(pairs)
        expect_line("${out}" "^round 1 layouts single False pairs True score 'Score 0 - 0'$")
    else()
        expect_line("${out}" "^round 1 layouts single True pairs False score 'Score 0 - 0'$")
    endif()
    expect_line("${out}" "^round outfits [1-5] [1-5] [12] [12]$")
endforeach()

# Rounds after a goal: every reader sees its own round's draws; with the
# first standing modifier on, its label is listed and no visual modifier is
# drawn. Two seeded runs are the same.
set(ENV{GAME_CASE} rounds)
set(ENV{GAME_VALUE} 0)
foreach(run 1 2)
    clear_preferences()
    run_player(out FRAMES 40 ARGS -seed 8)
    expect_line("${out}" "^rounds reader matched 8 of 8$")
    # The second ground shows in the rounds that drew it, the first in the others.
    expect_line("${out}" "^round [0-9]+ modifiers [01] 2 [01] [01] [012] [01] reader [01] 2 [01] [01] [012] [01] ground False True ")
    expect_no_line("${out}" "^round [0-9]+ modifiers [01] 2 .* ground True")
    expect_no_line("${out}" "^round [0-9]+ modifiers [01] 1 .* ground False")
    string(REGEX MATCHALL "round [0-9]+ modifiers[^\n]*" rounds${run} "${out}")
endforeach()
if(NOT rounds1 STREQUAL rounds2)
    message(FATAL_ERROR "two runs with the same seed differ:\n${rounds1}\n---\n${rounds2}")
endif()
set(ENV{GAME_VALUE} 1)
clear_preferences()
run_player(out FRAMES 40 ARGS -seed 8)
expect_line("${out}" "^rounds reader matched 8 of 8$")
expect_no_line("${out}" "^round [0-9]+ modifiers [01] [12] 1 ")
expect_no_line("${out}" "^round [0-9]+ modifiers [01] [12] [01] 1 ")
expect_no_line("${out}" "^round [0-9]+ modifiers.* text '.*(Night|Snow)")
expect_line("${out}" "^round 1 modifiers.* text '.*\\+ Fast ball")

# A recording left over from the last round stops only on the platform, with
# recording on, off a legacy device, while one runs.
foreach(row "1 0 0 1 -> 1" "0 0 0 1 -> 0" "1 1 0 1 -> 0" "1 0 1 1 -> 0" "1 0 0 0 -> 0")
    string(REGEX MATCH "^([01] [01] [01] [01]) -> ([01])$" match "${row}")
    set(ENV{GAME_CASE} recording)
    set(ENV{GAME_VALUE} "${CMAKE_MATCH_1}")
    set(stops ${CMAKE_MATCH_2})
    clear_preferences()
    run_player(out FRAMES 5 ARGS -seed 5)
    expect_line("${out}" "^recording stops ${stops}$")
endforeach()

# The modifier text: prefix and label, a separator between two, in its order.
foreach(row "0 2 0 0 1 0 0 0 -> '\\+ Sand pitch, \\+ Heavy ball' count 2"
            "0 1 0 0 0 0 1 0 -> '\\+ Fast ball' count 1"
            "1 2 1 1 2 1 1 1 -> '\\+ Sand pitch, \\+ Long legs, \\+ Slow ball, \\+ Fast ball, \\+ Night, \\+ Snow, \\+ Beach ball, \\+ Headless' count 8"
            "0 1 0 0 0 0 0 0 -> '' count 0")
    string(REGEX MATCH "^([0-9 ]+) -> (.*)$" match "${row}")
    set(ENV{GAME_CASE} text)
    set(ENV{GAME_VALUE} "${CMAKE_MATCH_1}")
    set(expected "${CMAKE_MATCH_2}")
    clear_preferences()
    run_player(out FRAMES 8 ARGS -seed 5)
    expect_line("${out}" "^text ${expected}$")
endforeach()
