# While the GUI uses the mouse (its presses and releases, after the first
# tap) no new hit test is made: the slot's last target is sent the frame's
# messages again, and the object under the mouse is found only in the frames
# between.
include(${SCENARIO}/MouseLog.cmake)
set(ENV{MOUSE_CASE} gui)
run_player(output FRAMES 20 INPUT Taps.input ARGS -screen 480x320@1)
expect_mouse_log("${output}"
    "0 A Down" "0 A Enter" "0 A Over"
    "1 A Drag" "1 A Over"
    "2 A Click" "2 A Up" "2 A Over"
    "2 case switched"
    "3 A Over" "4 A Over" "5 A Over"
    # The press on B goes to A, the last target.
    "6 A Down" "6 A Over"
    # The next frame's hit test finds B.
    "7 A Drag" "7 A Exit" "7 B Enter" "7 B Over"
    # The release is the GUI's too: A's up, without a click.
    "8 A Up" "8 B Over"
    "9 B Over" "10 B Over" "11 B Over"
    # The press on A goes to B in the same way.
    "12 B Down" "12 B Over"
    "13 B Drag" "13 B Exit" "13 A Enter" "13 A Over"
    "14 B Up" "14 A Over"
    "15 A Over")
expect_no_line("${output}" "\\(Filename: ")
