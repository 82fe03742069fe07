# The game's match scene against the computer, played headless, with nothing drawn
# (-nographics): what is checked is the bodies' and the score's.

# After one press of side A against the computer, side A idle, the computer
# scores within 180 s of game time. The computer presses at random, and a ball
# wedged against the idle side's fallen players is dropped again ahead of the
# computer, yet its hops also put the ball in its own goal, so this holds for
# many of the random starts only (10 of seeds 1-14 with the current ragdoll,
# field, contact reports, content and computer: all but 1, 2, 11 and 13): the
# two -seed values below are ones where the computer gets there after some
# play (at 25.7 s, before any goal of the idle side, and at 20.0 s after one
# own goal; seed 7 scores at 5.1 s, before any play, 12 at 19.9 s as 9 does,
# and the others take 33.4 to 86.4 s, which only makes the check longer).
set(ENV{GAME_CASE} computer)
foreach(seed 6 9)
    clear_preferences()
    run_player(out FRAMES 12800 INPUT Computer.input ARGS -nographics -seed ${seed} TIMEOUT 900)
    expect_line("${out}" "^computer scored at ([0-9.]+) " at)
    if(at GREATER 180)
        message(FATAL_ERROR "seed ${seed}: the computer scored only at ${at} s")
    endif()
endforeach()
