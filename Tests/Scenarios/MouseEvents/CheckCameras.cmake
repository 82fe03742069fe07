# A camera in front that sees nothing: one that clears only depth leaves the
# hit of the camera behind it; one that clears to a solid colour hides it.
include(${SCENARIO}/MouseLog.cmake)
set(ENV{MOUSE_CASE} cameras)
run_player(output FRAMES 20 INPUT Taps.input ARGS -screen 480x320@1)
expect_mouse_log("${output}"
    # Behind the depth-only camera A is pressed and clicked.
    "0 A Down" "0 A Enter" "0 A Over"
    "1 A Drag" "1 A Over"
    "2 A Click" "2 A Up" "2 A Over"
    # The solid-colour camera takes its place: the ray slot empties.
    "2 case switched"
    "3 A Exit")
# (The later taps on B and A reach nobody.)
expect_no_line("${output}" "\\(Filename: ")
