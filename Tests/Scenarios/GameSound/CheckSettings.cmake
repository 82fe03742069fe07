# The music loops: it still plays after its clip's end.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
clear_preferences()
set(ENV{GAME_CASE} musicloop)
run_player(musicloop FRAMES 2102)
expect_line("${musicloop}" "^sound music length 32.0 at 35.0 playing True$")

# The music and sound settings: music off keeps the music and the start
# sound quiet; sound off silences every effect while the music plays and
# ducks under the start sound.
set(ENV{GAME_CASE} musicoff)
run_player(musicoff FRAMES 110)
expect_line("${musicoff}" "^sound music False start False$")

clear_preferences()
set(ENV{GAME_CASE} soundoff)
run_player(soundoff FRAMES 110)
expect_line("${soundoff}" "^sound start True music volume 0.675$")
expect_line("${soundoff}" "^sound effects playing 0$")
expect_line("${soundoff}" "^sound music True$")
