# The game's match scene against the computer, played headless.

# After one press of side A against the computer, side A idle, the computer
# scores within 180 s of game time.
set(ENV{GAME_CASE} computer)
clear_preferences()
run_player(out FRAMES 12800 INPUT Computer.input ARGS -seed 3 TIMEOUT 900)
expect_line("${out}" "^computer scored at ([0-9.]+) " at)
if(at GREATER 180)
    message(FATAL_ERROR "the computer scored only at ${at} s")
endif()
