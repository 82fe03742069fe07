# A tile map's 2D colliders in the player: a floor row of box tiles across
# two chunks and a step tile are built into one edge collider chain per
# chunk; a crate dropped over the floor and one dropped over the step come to
# rest on the tiles' tops.
run_player(output FRAMES 130 ARGS -batchmode)
expect_no_line("${output}" "\\(Filename: ")
expect_no_line("${output}" "^(Error|ERROR)|[Ee]rror: |^[A-Za-z.]*Exception")
expect_line("${output}" "^kittilemap edge colliders 1 1$")
expect_line("${output}" "^kittilemap Crate0 enter Chunk 0_0$")
expect_line("${output}" "^kittilemap Crate1 enter Chunk 0_1$")
# The floor's top is at y -3.5 and the step's at -2.5: a resting crate's
# centre is half a unit above, within a hundredth.
expect_line("${output}" "^kittilemap Crate0 at 1\\.00 -(3\\.0[01]|2\\.99)$")
expect_line("${output}" "^kittilemap Crate1 at 6\\.00 -(2\\.0[01]|1\\.99)$")
