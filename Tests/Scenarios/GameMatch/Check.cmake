# The ball: the push that keeps a free ball rolling and its standing-modifier
# thresholds, the kickoff spot table, the ball variants, and the kickoff of a
# new match that waits for both sides.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} push)
clear_preferences()
run_player(push FRAMES 20 ARGS -seed 3)
expect_line("${push}" "^push thresholds 0.50 0.10$")
expect_line("${push}" "^push start 0.4000$")
expect_line("${push}" "^push free 0.5365$")
expect_line("${push}" "^push touched 0.4000$")
expect_no_line("${push}" "^push touched 0.5365$")
expect_line("${push}" "^push rest 0.0000$")
set(ENV{GAME_CASE} push-standing)
clear_preferences()
run_player(standing FRAMES 20 ARGS -seed 3)
expect_line("${standing}" "^push thresholds 0.80 0.17$")
expect_line("${standing}" "^push free 0.6439$")
expect_line("${standing}" "^push free 0.9457$")

# Where the ball kicks off: after an out, opposite the side that touched it
# last; otherwise at the side that the goal gave the kickoff. A kickoff
# clears the out. The kickoff, reload and round routines refuse a restart.
set(ENV{GAME_CASE} spot)
clear_preferences()
run_player(spot FRAMES 5 ARGS -seed 3)
foreach(row "0 0 0 -> B" "1 0 0 -> A" "0 1 0 -> B" "1 1 0 -> B"
            "0 0 1 -> A" "1 0 1 -> A" "0 1 1 -> A" "1 1 1 -> B")
    string(REGEX REPLACE "^([01]) ([01]) ([01]) " "out \\1 last \\2 kickoff \\3 " row "${row}")
    expect_line("${spot}" "^spot ${row}$")
endforeach()
expect_line("${spot}" "^spot kickoff at -6.00 ballout 0$")
expect_line("${spot}" "^spot routines refusing a restart 6$")

# One of three ball variants is active; variant 1 does not spin, and an
# unknown variant falls back to the first.
foreach(pair "0;BallVariant0;False;True" "1;BallVariant1;True;False" "2;BallVariant2;False;True"
             "7;BallVariant0;False;True")
    list(GET pair 0 value)
    list(GET pair 1 active)
    list(GET pair 2 nospin)
    list(GET pair 3 spins)
    set(ENV{GAME_CASE} variant)
    set(ENV{GAME_VALUE} ${value})
    clear_preferences()
    run_player(variant FRAMES 12 ARGS -seed 3)
    expect_line("${variant}" "^variant active ${active} noSpin ${nospin} body ${active}$")
    expect_line("${variant}" "^variant spins ${spins}$")
endforeach()

# A new match holds the ball until both sides are ready, then shows the new
# match banner with the countdown and kicks off; an endless match has its own
# banner and the shorter countdown. The kickoff sound plays once.
set(ENV{GAME_CASE} newmatch)
clear_preferences()
run_player(newmatch FRAMES 260 ARGS -seed 3)
expect_line("${newmatch}" "^newmatch frame 30 kinematic True prompt True newmatch 1$")
expect_line("${newmatch}" "^newmatch frame 50 kinematic True prompt True newmatch 1$")
expect_line("${newmatch}" "^newmatch ready at 0.987$")
expect_line("${newmatch}" "^newmatch started newmatch 0 prompt False banners True False False countdown True False$")
expect_line("${newmatch}" "^kickoff released at 2.603 from 3.00 1.00 ballout 0$")
expect_line("${newmatch}" "^newmatch kickoff sounds 1 newmatch 0$")
set(ENV{GAME_CASE} newmatch-endless)
clear_preferences()
run_player(endless FRAMES 260 ARGS -seed 3)
expect_line("${endless}" "^newmatch started newmatch 0 prompt False banners False True False countdown False True$")
expect_line("${endless}" "^kickoff released at 2.103 from 3.00 1.00 ballout 0$")
