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

# A jump that never lifted the feet (a force as large as the jump's held
# the player down) leaves the player ungrounded with its feet on the ground,
# where no new touch of the ground begins; a while later it stands grounded
# again, and its next press hops.
set(ENV{GAME_CASE} held)
clear_preferences()
run_player(out FRAMES 420 ARGS -nographics -seed 1)
expect_line("${out}" "^held grounded after the press no$")
expect_line("${out}" "^held grounded 0.8 s later yes$")
expect_line("${out}" "^held next hop rise ([0-9.]+)$" rise)
if(rise LESS 0.3)
    message(FATAL_ERROR "after the held press the next one rose only ${rise}")
endif()
