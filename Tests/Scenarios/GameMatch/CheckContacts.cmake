# A player's touch gives the ball the player-contact material and records
# the side; on the floor the ball material is back. A bump sound plays at
# normal speed and none in slow motion.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} contacts)
clear_preferences()
run_player(contacts FRAMES 410 ARGS -seed 3)
expect_line("${contacts}" "^contact material Ball last touch 0 touching False False at 0.000$")
expect_line("${contacts}" "^contact material Player contact last touch 1 touching True False at 1.353$")
expect_line("${contacts}" "^contact material Ball last touch 1 touching False False at 2.120$")
expect_line("${contacts}" "^contact material Player contact last touch 0 touching False True at 3.820$")
expect_line("${contacts}" "^contacts bumps 1$")
set(ENV{GAME_CASE} contacts-slowmo)
clear_preferences()
run_player(slowmo FRAMES 1510 ARGS -seed 3)
expect_line("${slowmo}" "^contact material Player contact last touch 1 touching True False at 1.340$")
expect_line("${slowmo}" "^contacts bumps 0$")

# An out shows its marker, sets BallOut with its sound and reloads the
# match; after the match's end an out does nothing.
set(ENV{GAME_CASE} out)
clear_preferences()
run_player(out FRAMES 60 ARGS -seed 3)
expect_line("${out}" "^out marker True ballout 1 sound True$")
expect_line("${out}" "^loaded Match #2 at 0:0 scale 1.00$")
set(ENV{GAME_CASE} out-over)
clear_preferences()
run_player(over FRAMES 60 ARGS -seed 3)
expect_line("${over}" "^out marker False ballout 0 sound False$")
expect_no_line("${over}" "^loaded Match #2")

# A ball that no player touches for 6 s, or that stays within 1.5 of one
# place for 8 s while touched (held still, or shuffled to and fro), is hung
# midway between the sides (here the kickoff spots, since no player stands
# in this scene and none has pressed: x -6 and 3, height 1), blinks and falls
# again 0.6 s later.
foreach(case "stall;6.0" "stall-held;8.0" "stall-shuffled;8.0")
    list(GET case 0 name)
    list(GET case 1 seconds)
    set(ENV{GAME_CASE} ${name})
    clear_preferences()
    run_player(stall FRAMES 700 ARGS -seed 3)
    expect_line("${stall}" "^stall laid$")
    expect_line("${stall}" "^stall dropped after ${seconds} s to -1.50 1.00$")
    expect_line("${stall}" "^stall in play again after 0.6 s$")
endforeach()

# A round played for 45 s without a goal, its ball touched all the time and
# moved too far for the held place (as kicked between two pairs of players),
# starts again from a kickoff, the out's marker and sound telling it.
set(ENV{GAME_CASE} stall-nowhere)
clear_preferences()
run_player(nowhere FRAMES 2900 ARGS -seed 3)
expect_line("${nowhere}" "^stall restarted after 45.0 s of play, marker True sound True$")
expect_line("${nowhere}" "^loaded Match #2 at 0:0 scale 1.00$")
expect_no_line("${nowhere}" "^stall dropped")
