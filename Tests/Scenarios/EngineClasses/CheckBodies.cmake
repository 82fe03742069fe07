# The scene "Bodies", loaded beside the first one: a character controller
# walks by its animator's root motion along a floor whose top is at 0 and
# climbs the 0.25 high step that starts at x 27 (under the controller's step
# offset of 0.3), standing on it at its skin width above it.
run_player(out FRAMES 120 ARGS -screen 200x200)
expect_no_line("${out}" "\\(Filename: ")

expect_line("${out}" "^controller rose onto the step at x ([0-9.]+) frame [0-9]+$" rise)
expect_line("${out}" "^controller at x [0-9.]+ y ([0-9.]+)$" height)
expect_line("${out}" "^controller at x ([0-9.]+) y [0-9.]+$" along)
message("rose at x ${rise}; stands at x ${along}, y ${height}")
# Its capsule (radius 0.3) meets the step's edge with its centre at 26.7.
if(rise LESS 26.4 OR rise GREATER 27.2)
    message(FATAL_ERROR "the controller rose at x ${rise}, away from the step's edge")
endif()
if(along LESS 28 OR height LESS 0.25 OR height GREATER 0.4)
    message(FATAL_ERROR "the controller does not stand on the step: x ${along}, y ${height}")
endif()
