# Two figures, a ball, ground and walls for 600 frames: the same recorded
# input gives the same bits of every body's position, another input others.
# The bodies and the input are checked, not the pictures: nothing is drawn
# (the view keeps its size, so the figures still read their halves of it).
set(NOTHING_DRAWN ON)
run_player(first FRAMES 610 INPUT Match.input)
run_player(second FRAMES 610 INPUT Match.input)
run_player(other FRAMES 610 INPUT Other.input)

# The figures read their buttons from the input: both halves of the view.
expect_line("${first}" "^figure Left pressed ")
expect_line("${first}" "^figure Right pressed ")
expect_line("${first}" "^figure Left released ")
expect_line("${first}" "^figure Right released ")

set(pattern "^referee checksum ([0-9a-f]+) after 600 frames$")
expect_line("${first}" "${pattern}" checksum_first)
expect_line("${second}" "${pattern}" checksum_second)
expect_line("${other}" "${pattern}" checksum_other)
message("checksums: ${checksum_first} (twice: ${checksum_second}), other input ${checksum_other}")
if(NOT checksum_first STREQUAL checksum_second)
    message(FATAL_ERROR "two runs with the same input ended apart: ${checksum_first} and ${checksum_second}")
endif()
if(checksum_first STREQUAL checksum_other)
    message(FATAL_ERROR "another input ended with the same bodies' positions: ${checksum_first}")
endif()
# The ball has been moved by the figures or fallen: not at the start.
expect_no_line("${first}" "^referee ball 0 0$")
