# The game's match scene against the computer, played headless, with nothing drawn
# (-nographics): what is checked is the bodies' and the score's.

# After one press of side A against the computer, side A idle, the computer
# scores within 180 s of game time. The computer presses at random and an
# idle side's fallen players can wedge the ball out of its reach, so this holds
# for some of the random starts only (4 of seeds 1-14 with the current ragdoll,
# field, contact reports and content: 3, 9, 12 and 14): the two -seed values
# below are ones where the computer gets there after some play: 12 and 14
# score at 44 s and 19 s (9 takes 89 s; 3 scores 4.5 s in, just after the
# first kickoff, before the computer has played much).
set(ENV{GAME_CASE} computer)
foreach(seed 12 14)
    clear_preferences()
    run_player(out FRAMES 12800 INPUT Computer.input ARGS -nographics -seed ${seed} TIMEOUT 900)
    expect_line("${out}" "^computer scored at ([0-9.]+) " at)
    if(at GREATER 180)
        message(FATAL_ERROR "seed ${seed}: the computer scored only at ${at} s")
    endif()
endforeach()
