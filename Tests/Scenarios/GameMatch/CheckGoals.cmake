# A goal credits its side, gives the kickoff to the other side, shows its
# celebration, slows the game to a tenth and reloads the match for the next
# round.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} goal-first)
clear_preferences()
run_player(first FRAMES 400 ARGS -seed 3)
expect_line("${first}" "^time scale 0.10 fixed 0.0020 at 1.253$")
expect_line("${first}" "^goal 3:3 kickoff side 1 at 1.253 celebration True False$")
expect_line("${first}" "^loaded Match #2 at 3:3 scale 0.10$")

# An endless match goes past five goals and never ends.
set(ENV{GAME_CASE} goal-endless)
clear_preferences()
run_player(endless FRAMES 1800 ARGS -seed 3)
expect_line("${endless}" "^goal 6:7 kickoff side 1 ")
expect_line("${endless}" "^goal 7:7 kickoff side 1 ")
expect_line("${endless}" "^goal 8:7 kickoff side 1 ")
expect_line("${endless}" "^endless load 3 at 7:7 matchover 0 panel False banners False False$")
expect_no_line("${endless}" "^match over")

# The goal that decides the match: a later goal in its slow motion is not
# counted, and the match ends at 5:4 without a reload.
set(ENV{GAME_CASE} goal-two)
clear_preferences()
run_player(two FRAMES 420 ARGS -seed 3)
expect_line("${two}" "^goal 5:4 kickoff side 1 at 1.253 celebration True False$")
expect_line("${two}" "^second goal ball moved at 5:4$")
expect_no_line("${two}" "^goal 5:5")
expect_line("${two}" "^match over at 5:4 at 1.370$")
expect_line("${two}" "^goal end 5:4 matchover 1 banners True False scale 0.10$")
expect_no_line("${two}" "^loaded Match #2")

# While a goal that does not decide the match waits in slow motion, a second
# goal still counts, and decides the match.
set(ENV{GAME_CASE} goal-pending)
clear_preferences()
run_player(pending FRAMES 420 ARGS -seed 3)
expect_line("${pending}" "^goal 4:4 kickoff side 1 at 1.253 celebration True False$")
expect_line("${pending}" "^goal 4:5 kickoff side 0 at 1.255 celebration True True$")
expect_line("${pending}" "^match over at 4:5 at 1.385$")
expect_line("${pending}" "^goal end 4:5 matchover 1 banners False True scale 0.10$")
expect_no_line("${pending}" "^loaded Match #2")

# The result display: the winner's banner and sound, the shut-out and its
# sound when the loser has no goal; it moves into view and stops with a
# rematch.
set(ENV{GAME_CASE} result)
clear_preferences()
run_player(result FRAMES 110 ARGS -seed 3)
expect_line("${result}" "^result banners False True panel True shutout False sounds False True False at \\(0.0, 3.0, -9.0\\)$")
expect_line("${result}" "^result shut-out sound frame 80 False$")
expect_line("${result}" "^result after rematch at \\(5.0, 5.0, 5.0\\)$")
set(ENV{GAME_CASE} result-shutout)
clear_preferences()
run_player(shutout FRAMES 110 ARGS -seed 3)
expect_line("${shutout}" "^result banners True False panel True shutout True sounds True False ")
expect_line("${shutout}" "^result shut-out sound frame 80 True$")
expect_line("${shutout}" "^result after rematch at \\(5.0, 5.0, 5.0\\)$")
