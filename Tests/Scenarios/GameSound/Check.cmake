# The game's sound manager with real sources on the audio kit's output that
# mixes in step with the headless frames.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} default)
run_player(out FRAMES 220)
expect_line("${out}" "^sound sources 26 clips 25$")
expect_line("${out}" "^sound before cheer 0.750 start False$")
# Ducked at once while the cheer plays, and one 1/60 s frame after it ends
# a third of the way back (factor 20 x 1/60).
expect_line("${out}" "^sound ducked 0.675$")
expect_line("${out}" "^sound after cheer 0.700 delta 0.01667$")
expect_line("${out}" "^sound bump playing 1 volume 0.500$")
expect_line("${out}" "^sound second bump playing 1 volume 0.900$")
expect_line("${out}" "^sound kicks restarted-bump True silent-twelve True other 0 total 40$")
expect_no_line("${out}" "\\(Filename: ")
