# An object destroyed while pressed and under the mouse stops being a
# target: it gets no drag, up or exit, and the next press works as before.
include(${SCENARIO}/MouseLog.cmake)
set(ENV{MOUSE_CASE} destroy)
run_player(output FRAMES 20 INPUT Taps.input ARGS -screen 480x320@1)
expect_mouse_log("${output}"
    "0 A Down" "0 A Enter" "0 A Over"
    "1 A Drag" "1 A Over"
    "2 A Click" "2 A Up" "2 A Over"
    "2 case switched"
    "3 A Over" "4 A Over" "5 A Over"
    # B is pressed and destroys itself in its handler.
    "6 B Down" "6 A Exit" "6 B Enter" "6 B Over"
    "12 A Down" "12 A Enter" "12 A Over"
    "13 A Drag" "13 A Over"
    "14 A Click" "14 A Up" "14 A Over"
    "15 A Over")
expect_no_line("${output}" "\\(Filename: ")
