# The ragdolls of the game's match scene with no input: every player stays
# within 30 degrees of upright for 20 s of game time.
set(ENV{GAME_CASE} stand)
clear_preferences()
run_player(out FRAMES 1500 ARGS -seed 1)
foreach(player PlayerA1 PlayerA2 PlayerB1 PlayerB2)
    expect_line("${out}" "^stand ${player} tilt ([0-9.]+) " tilt)
    if(tilt GREATER 30)
        message(FATAL_ERROR "${player} tilted ${tilt} degrees from upright")
    endif()
endforeach()
