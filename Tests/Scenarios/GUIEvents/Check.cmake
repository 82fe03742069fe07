# A script's OnGUI in the real player, headless, with scripted taps: a
# layout pass before each event, one repaint a frame, and the tap as a mouse
# down and up; a button clicked once, a window dragged and a toggle turned
# on, all drawn with the built-in skin's backgrounds.
run_player(output FRAMES 26 INPUT Touches.input ARGS -screenshot-at 25 ${WORK}/after.png)
string(REGEX MATCHALL "ongui [0-9]+ [A-Za-z]+[^\n]*" calls "${output}")
list(LENGTH calls count)
if(count EQUAL 0)
    message(FATAL_ERROR "OnGUI never ran")
endif()
set(previous "")
set(repaints "")
foreach(call ${calls})
    string(REGEX MATCH "^ongui ([0-9]+) ([A-Za-z]+)" _ "${call}")
    set(frame ${CMAKE_MATCH_1})
    set(type ${CMAKE_MATCH_2})
    if(NOT type STREQUAL "Layout" AND NOT previous STREQUAL "Layout")
        message(FATAL_ERROR "${call} came without a layout pass before it (after '${previous}')")
    endif()
    if(type STREQUAL "Repaint")
        list(APPEND repaints ${frame})
    endif()
    set(previous ${type})
endforeach()
# One repaint a frame, every frame.
set(sorted ${repaints})
list(REMOVE_DUPLICATES sorted)
if(NOT sorted STREQUAL repaints)
    message(FATAL_ERROR "more than one repaint in a frame: ${repaints}")
endif()
list(LENGTH repaints frames)
if(frames LESS 8)
    message(FATAL_ERROR "only ${frames} repaints in 8 frames: ${repaints}")
endif()
expect_line("${output}" "^ongui ([0-9]+) MouseDown at 100,60$" down)
expect_line("${output}" "^ongui ([0-9]+) MouseUp$" up)
if(NOT up GREATER down)
    message(FATAL_ERROR "the mouse up (frame ${up}) did not follow the mouse down (frame ${down})")
endif()
expect_no_line("${output}" "\\(Filename: ")

# The button's tap clicks it once, in the event that sets the changed flag.
string(REGEX MATCHALL "gui button clicked[^\n]*" clicks "${output}")
list(LENGTH clicks click_count)
if(NOT click_count EQUAL 1)
    message(FATAL_ERROR "the button clicked ${click_count} times: ${clicks}")
endif()
expect_line("${output}" "^gui button clicked in frame ([0-9]+), changed True$" clicked)
expect_line("${output}" "^gui window 7 repainted with skin ([A-Za-z]+)$" skin)
# The window starts at 200,20 and ends where the drag left it.
expect_line("${output}" "^gui window at (200,20)$" start)
string(REGEX MATCHALL "gui window at [0-9.,-]+" places "${output}")
list(GET places -1 last)
if(NOT last STREQUAL "gui window at 240,50")
    message(FATAL_ERROR "the dragged window ended as '${last}'")
endif()

# The toggle's tap turns it on once.
string(REGEX MATCHALL "gui toggle turned[^\n]*" toggles "${output}")
list(LENGTH toggles toggle_count)
if(NOT toggle_count EQUAL 1)
    message(FATAL_ERROR "the toggle changed ${toggle_count} times: ${toggles}")
endif()
expect_line("${output}" "^gui toggle turned on in frame ([0-9]+)$" toggled)

# The built-in skin's 4 x 4 backgrounds, a one-texel frame around the fill,
# nine-sliced with one-pixel borders (Content/Builtin/GUISkin.json): the
# button's frame and fill at (50, 100, 100, 40), the toggle's off or on fill
# at (50, 160, 100, 24), the window's fill at its place, and nothing around
# them. Before the taps on the controls, on both devices; after them, the
# toggle is on and the window dragged from (200, 20) to (240, 50).
foreach(device gles3 gles2)
    if(device STREQUAL "gles2")
        set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
    endif()
    run_player(before FRAMES 4 INPUT Touches.input ARGS -screenshot-at 3 ${WORK}/before-${device}.png)
    unset(ENV{ARDYN_SYSTEM_VERSION})
    expect_pixels(${WORK}/before-${device}.png 0 50,100=40,40,60 55,104=120,130,160 100,135=120,130,160
        55,165=70,70,80 205,40=60,60,70 30,90=0,0,0 170,40=0,0,0)
endforeach()
expect_pixels(${WORK}/after.png 0 55,104=120,130,160 55,165=230,190,60 245,70=60,60,70 205,40=0,0,0)
