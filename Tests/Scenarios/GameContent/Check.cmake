# The ragdolls of the game's match scene, played headless with fixed seeds, with nothing drawn
# (-nographics): what is checked is the bodies' and the score's.

# No input: every player stays within 30 degrees of upright for 20 s of game
# time once the round's start has dropped it on its feet.
set(ENV{GAME_CASE} stand)
foreach(seed 1 2)
    clear_preferences()
    run_player(out FRAMES 1650 ARGS -nographics -seed ${seed})
    foreach(player PlayerA1 PlayerA2 PlayerB1 PlayerB2)
        expect_line("${out}" "^stand ${player} tilt ([0-9.]+) from 1.5 s to 2[0-9.]+ s$" tilt)
        if(tilt GREATER 30)
            message(FATAL_ERROR "seed ${seed}: ${player} tilted ${tilt} degrees from upright")
        endif()
    endforeach()
endforeach()
