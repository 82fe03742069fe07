# Mouse messages to objects with 2D and 3D colliders in the real player, the mouse
# emulated from scripted touches through the input manager. A camera that
# renders into a texture covering the screen, in front of the others and
# seeing nothing, is left out of the hit tests.
include(${SCENARIO}/MouseLog.cmake)
run_player(output FRAMES 38 INPUT Gestures.input ARGS -screen 480x320@1)
expect_mouse_log("${output}"
    # Press on A: down, then enter and over.
    "0 A Down" "0 A Enter" "0 A Over"
    "1 A Drag" "1 A Over"
    # Dragged off A: A keeps its drags and leaves.
    "2 A Drag" "2 A Exit"
    "3 A Drag"
    # Onto B: B is entered and stays under the mouse.
    "4 A Drag" "4 B Enter" "4 B Over"
    "5 A Drag" "5 B Over"
    # Released over B: A's up without a click.
    "6 A Up" "6 B Over"
    "6 case switched"
    "7 B Over" "8 B Over" "9 B Over"
    # Press and release on A: down, then click and up in the release frame.
    "10 A Down" "10 B Exit" "10 A Enter" "10 A Over"
    "11 A Drag" "11 A Over"
    "12 A Click" "12 A Up" "12 A Over"
    "13 A Over" "14 A Over" "15 A Over"
    # The object on layer 2 is never hit: A is left, nothing else happens.
    "16 A Exit"
    # The handle's collider belongs to the body: the body gets its messages.
    "22 Body Down" "22 Body Enter" "22 Body Over"
    "23 Body Drag" "23 Body Over"
    "24 Body Click" "24 Body Up" "24 Body Over"
    "25 Body Over" "26 Body Over" "27 Body Over"
    # So does the 3D handle's collider: its rigid body's object is the target.
    "28 Solid Down" "28 Body Exit" "28 Solid Enter" "28 Solid Over"
    "29 Solid Drag" "29 Solid Over"
    "30 Solid Click" "30 Solid Up" "30 Solid Over"
    "31 Solid Over" "32 Solid Over" "33 Solid Over")
expect_no_line("${output}" "\\(Filename: ")
