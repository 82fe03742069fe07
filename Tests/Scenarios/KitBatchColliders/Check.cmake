# A static sprite batch's 2D colliders in the player: the batch outlines its
# two floor boxes with an edge collider each; the crates dropped over them
# land on the batch and rest on the boxes' tops, and the one dropped beside
# them meets nothing and keeps falling.
run_player(output FRAMES 130 ARGS -batchmode)
expect_no_line("${output}" "\\(Filename: ")
expect_no_line("${output}" "^(Error|ERROR)|[Ee]rror: |^[A-Za-z.]*Exception")
expect_line("${output}" "^kitbatch edge colliders 2$")
expect_line("${output}" "^kitbatch Crate0 enter Floors$")
expect_line("${output}" "^kitbatch Crate1 enter Floors$")
expect_no_line("${output}" "^kitbatch Crate2 enter ")
# The boxes' tops are at y -3.5: a resting crate's centre is half a unit
# above, within a hundredth.
expect_line("${output}" "^kitbatch Crate0 at -3\\.00 -(3\\.0[01]|2\\.99)$")
expect_line("${output}" "^kitbatch Crate1 at 3\\.00 -(3\\.0[01]|2\\.99)$")
string(REGEX MATCH "kitbatch Crate2 at [-0-9.]+ (-[0-9.]+)" fallen "${output}")
if(NOT fallen OR CMAKE_MATCH_1 GREATER -10)
    message(FATAL_ERROR "the crate beside the floors did not keep falling: ${fallen}")
endif()
