# The kit UI in the real player, headless: items with 2D box colliders under
# 2D UI cameras, pressed by the scripted touches of KitUI.input, one case of
# the director after another. Each case's announcements, messages and
# PressStarted lines must come in exactly the order given.
# The input's view points are those of a 960 x 540 screen.
run_player(output FRAMES 520 INPUT KitUI.input ARGS -screen 960x540)

# case_events(<case> <variable>): the case's lines without their frames.
function(case_events name out)
    string(REPLACE "\n" ";" lines "${output}")
    set(events)
    foreach(line ${lines})
        if(line MATCHES "^ui ${name} (.*) @[0-9]+$")
            set(event "${CMAKE_MATCH_1}")
            if(NOT event MATCHES "^(touch|real) " AND NOT event STREQUAL "begins")
                list(APPEND events "${event}")
            endif()
        endif()
    endforeach()
    set(${out} "${events}" PARENT_SCOPE)
endfunction()

function(expect_case name)
    case_events(${name} events)
    set(expected ${ARGN})
    if(NOT "${events}" STREQUAL "${expected}")
        string(REPLACE ";" "\n  " events "${events}")
        string(REPLACE ";" "\n  " expected "${expected}")
        message(FATAL_ERROR "case ${name} announced\n  ${events}\nnot\n  ${expected}")
    endif()
endfunction()

# The manager is made before any UI camera: its start says so.
expect_line("${output}" "^lumoUIManager: no UI camera is registered")

# Hover, before any touch: onto the parent, its child keeps the parent's
# hover, back to the parent ends the child's, off both ends both.
expect_case(hover
    "Parent HoverEntered" "Child HoverEntered" "Child HoverExited" "Child HoverEntered"
    "Child HoverExited" "Parent HoverExited")
# Once touches were seen, the mouse hovers nothing.
expect_case(hoverafter)
expect_line("${output}" "^ui hoverafter begins")

# A tap: press in the first frame, unpress, click and release in the second;
# each as the no-argument list, the item list, then the message, which
# reaches handlers with and without a parameter.
expect_case(tap
    "A Pressed" "A ItemPressed A" "Target got OnPress" "PressStarted"
    "A Unpressed" "A ItemUnpressed A" "Target got OnUnpress from A"
    "A Clicked" "A ItemClicked A" "Target got OnClick from A"
    "A Released" "A ItemReleased A" "Target got OnRelease")

# A second finger over B while the first holds A: A ends unclicked and B is
# pressed; lifting the first finger later changes nothing.
expect_case(second
    "A Pressed" "PressStarted"
    "A Unpressed" "A Released" "B Pressed" "PressStarted"
    "B Unpressed" "B Clicked" "B Released")

# Off A onto B and back: the press ends on leaving, B is never pressed and
# coming back presses nothing; the lift announces the release alone.
expect_case(slide "A Pressed" "PressStarted" "A Unpressed" "A Released")
# The moving finger's record is the engine touch's movement and time.
expect_line("${output}" "^ui slide moved record Moved (\\(-?[1-9][0-9.]*, 0\\.0\\) [0-9.E-]+) touch" moved)
expect_line("${output}" "^ui slide moved record Moved [^t]* touch (.*)$" touch)
if(NOT moved STREQUAL touch)
    message(FATAL_ERROR "the moving record carries ${moved}, the touch ${touch}")
endif()

# A cancelled finger is a move in its frame; the press ends, unclicked, in
# the first frame the finger is gone.
expect_case(cancel
    "A Pressed" "A ItemPressed A" "Target got OnPress" "PressStarted"
    "A Unpressed" "A ItemUnpressed A" "Target got OnUnpress from A"
    "A Released" "A ItemReleased A" "Target got OnRelease")
expect_line("${output}" "^ui cancel touch 0 Canceled @([0-9]+)$" cancelled)
expect_line("${output}" "^ui cancel A Unpressed @([0-9]+)$" ended)
math(EXPR gone "${cancelled} + 1")
if(NOT ended EQUAL gone)
    message(FATAL_ERROR "the cancelled press (frame ${cancelled}) ended in frame ${ended}, not ${gone}")
endif()

# Multi-touch, two fingers beginning on A in one frame: the first holds it,
# the second's press is refused, so lifting the second releases nothing; a
# lifting finger presses nothing.
expect_case(multitwo "A Pressed" "PressStarted" "A Unpressed" "A Clicked" "A Released")
expect_line("${output}" "^ui multitwo A Pressed @([0-9]+)$" pressed)
expect_line("${output}" "^ui multitwo A Clicked @([0-9]+)$" clicked)
math(EXPR span "${clicked} - ${pressed}")
if(NOT span EQUAL 6)
    message(FATAL_ERROR "A was clicked ${span} frames after its press, not when the first finger lifted (6)")
endif()

# Six fingers: five records; the sixth finger presses nothing.
expect_case(multisix
    "I0 Pressed" "I1 Pressed" "I2 Pressed" "I3 Pressed" "I4 Pressed" "PressStarted"
    "I0 Unpressed" "I0 Clicked" "I0 Released" "I1 Unpressed" "I1 Clicked" "I1 Released"
    "I2 Unpressed" "I2 Clicked" "I2 Released" "I3 Unpressed" "I3 Clicked" "I3 Released"
    "I4 Unpressed" "I4 Clicked" "I4 Released")

# A bare collider seen by the depth-5 camera over A, seen by the depth-1
# camera that registered first: the touch presses nothing; B is pressed.
# With the depth-5 camera switched off, A can be pressed.
expect_case(shield "PressStarted" "B Pressed" "PressStarted" "B Unpressed" "B Clicked" "B Released"
    "disabling High" "A Pressed" "PressStarted" "A Unpressed" "A Clicked" "A Released")

# Raycast layers 8 and 9 on a camera drawing layer 8: only layer 8 is hit,
# and only layer 8 finds the camera.
expect_line("${output}" "^ui layers effective 256$")
expect_line("${output}" "^ui layers camera for Eight UICamera$")
expect_line("${output}" "^lumoUIManager: no UI camera draws the layer of Nine$")
expect_case(layers "PressStarted" "Eight Pressed" "PressStarted" "Eight Unpressed" "Eight Clicked" "Eight Released")

# A 2D UI camera on a perspective camera logs, switches itself off and never
# registers; one switched to perspective after registering stays.
expect_line("${output}" "^lumoUICamera on \"Perspective\" tests 2D points, which needs an orthographic camera$")
expect_line("${output}" "^ui perspective refused enabled False$")
expect_line("${output}" "^ui perspective switched enabled True camera Switched$")
expect_line("${output}" "^ui perspective refused found False$")

# The message target destroyed mid-press counts as none: the subscribers
# hear everything, no message is sent and nothing is logged.
expect_case(gone
    "A Pressed" "A ItemPressed A" "Target got OnPress" "PressStarted" "destroying Target"
    "A Unpressed" "A ItemUnpressed A" "A Clicked" "A ItemClicked A" "A Released" "A ItemReleased A")
# A held item destroyed in the multi-touch mode: its collider goes at once,
# so its press ends unclicked in that frame; from the next frame on the dead
# entry is skipped, and B still clicks.
expect_case(multigone
    "A Pressed" "B Pressed" "PressStarted" "destroying A" "A Unpressed" "B Unpressed" "B Clicked" "B Released")

# Input switched off releases the held item at once, unclicked; a tap
# while it is off presses nothing; on again, B can be tapped.
expect_case(inputoff
    "A Pressed" "PressStarted" "input off" "A Unpressed" "A Released" "input on"
    "B Pressed" "PressStarted" "B Unpressed" "B Clicked" "B Released")

# A radio group of four selecting the third at wake: all off, then the
# third on, one change and one message. A tap on the selected one changes
# nothing; a tap on the first moves the selection; selecting none turns all
# off.
expect_case(group
    "B0 Toggled False" "B1 Toggled False" "B2 Toggled False" "B3 Toggled False" "B2 Toggled True"
    "changed 2" "GroupTarget got OnGroupChanged 2"
    "B2 Pressed" "PressStarted" "B2 Unpressed" "B2 Clicked" "B2 Released"
    "B0 Pressed" "PressStarted" "B0 Unpressed" "B0 Clicked"
    "B0 Toggled True" "B2 Toggled False" "changed 0" "GroupTarget got OnGroupChanged 0" "B0 Released"
    "selecting none" "B0 Toggled False" "changed -1" "GroupTarget got OnGroupChanged -1")

# A toggle acting on the press, with its own message; the tap's click does
# nothing more.
expect_case(toggleonpress
    "A Pressed" "Toggled False" "Target got OnToggle False" "PressStarted"
    "A Unpressed" "A Clicked" "A Released")

# Three states advance 0, 1, 2, 0, one object shown at a time.
expect_case(multistate
    "A Pressed" "PressStarted" "A Unpressed" "A Clicked" "state 1 shown 010" "A Released"
    "A Pressed" "PressStarted" "A Unpressed" "A Clicked" "state 2 shown 001" "A Released"
    "A Pressed" "PressStarted" "A Unpressed" "A Clicked" "state 0 shown 100" "A Released")

# scale_trace(<case> <variable>): the case's scales from its press on.
function(scale_trace name out)
    string(REPLACE "\n" ";" lines "${output}")
    set(pressed OFF)
    set(scales)
    foreach(line ${lines})
        if(line MATCHES "^ui ${name} A Pressed ")
            set(pressed ON)
        elseif(pressed AND line MATCHES "^ui ${name} A Unpressed ")
            list(APPEND scales "up")
        elseif(pressed AND line MATCHES "^ui ${name} scale ([0-9.]+) ")
            list(APPEND scales ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out} "${scales}" PARENT_SCOPE)
endfunction()
# Without scaling back on the up transition, a press shrinks for 0.1 s of UI
# time and grows back for 0.1 s (three frames each here) before the release.
scale_trace(scaler scales)
list(SUBLIST scales 0 9 scales)
if(NOT "${scales}" STREQUAL "1.000;0.967;0.933;0.900;0.933;0.967;1.000;1.000;1.000")
    message(FATAL_ERROR "the press scaler went ${scales}")
endif()
# A duration of 0 switches between the two scales at once.
scale_trace(instant scales)
list(SUBLIST scales 0 7 scales)
if(NOT "${scales}" STREQUAL "0.900;0.900;0.900;0.900;up;1.000;1.000")
    message(FATAL_ERROR "the instant press scaler went ${scales}")
endif()

# A draggable follows the finger one step, keeping its grab; disabled, it
# stays where it is.
expect_line("${output}" "^ui drag x -1.00 @410$")
expect_line("${output}" "^ui drag x -1.00 @416$")
expect_no_line("${output}" "^ui drag x -0")

# A column of three rows: fixed 0.5 high, 50 % and weighted, each item kept
# in the middle of its row. Growing the column one unit at the bottom gives
# the 50 % row 1.5 and the weighted row 1; taps find the items where the
# layout put them, and nothing where row 2 was (a press that starts on no
# item still tells PressStarted). A layout fitted to its box collider takes
# the collider's world bounds, its origin on their top-left corner, while
# its child and the collider stay where they were.
expect_case(layout
    "Item0 at 0.00 1.25" "Item1 at 0.00 0.00" "Item2 at 0.00 -1.25"
    "fitted False"
    "fitted True at (6.0, 7.0, 0.0) bounds (0.0, -2.0, -0.3) (4.0, 0.0, 0.3) child (6.0, 6.0, 0.0) collider (8.0, 6.0, 0.0)"
    "Item0 Pressed" "PressStarted" "Item0 Unpressed" "Item0 Clicked" "Item0 Released"
    "Item2 Pressed" "PressStarted" "Item2 Unpressed" "Item2 Clicked" "Item2 Released"
    "growing" "Item0 at 0.00 1.25" "Item1 at 0.00 -0.25" "Item2 at 0.00 -2.00"
    "Item2 Pressed" "PressStarted" "Item2 Unpressed" "Item2 Clicked" "Item2 Released"
    "PressStarted"
    "Item1 Pressed" "PressStarted" "Item1 Unpressed" "Item1 Clicked" "Item1 Released")

# The game paused: the UI animator plays on the UI clock, the plain one
# stands on its first frame.
string(REGEX MATCHALL "ui paused scale [^\n]*" paused "${output}")
list(LENGTH paused count)
if(count LESS 15)
    message(FATAL_ERROR "the paused case printed ${count} frames")
endif()
set(last -1)
set(shown)
foreach(line ${paused})
    if(NOT line MATCHES "^ui paused scale 0 ui ([0-9.E-]+) sprite ([0-9]) plain 0 sprite 0 @")
        message(FATAL_ERROR "while paused: ${line}")
    endif()
    set(position ${CMAKE_MATCH_1})
    list(APPEND shown ${CMAKE_MATCH_2})
    if(NOT position GREATER last)
        message(FATAL_ERROR "the UI animator stood still at ${position}: ${line}")
    endif()
    set(last ${position})
endforeach()
list(REMOVE_DUPLICATES shown)
list(LENGTH shown distinct)
if(distinct LESS 3)
    message(FATAL_ERROR "the UI animator showed only the sprites ${shown}")
endif()

# Legacy buttons, polling the touches themselves: nothing for M behind the
# nearer bare box; with press scale 1, L goes down in the frame its touch
# begins, sliding off and back on raises UpEvent then DownEvent with the up
# and down looks, and the lift clicks (message, UpEvent, PressedEvent with
# the click look). N, with a clip and nothing else, takes the camera of its
# parent and gets a thin box and an audio source.
expect_line("${output}" "^ui legacy multi-touch True$")
expect_case(legacy
    "N camera NCamera box (1.0, 1.0, 0.2) source added" "PressStarted" "PressStarted"
    "L DownEvent sprite 1" "L UpEvent sprite 0" "L DownEvent sprite 1"
    "Target got OnLegacyClick" "L UpEvent sprite 2" "L PressedEvent sprite 2")
string(REGEX MATCHALL "ui legacy touch 0 Began @[0-9]+" began "${output}")
list(GET began -1 began)
string(REGEX REPLACE ".*@" "" began "${began}")
expect_line("${output}" "^ui legacy L DownEvent sprite 1 @([0-9]+)$" down)
if(NOT down EQUAL began)
    message(FATAL_ERROR "L went down in frame ${down}, its touch began in frame ${began}")
endif()

# The game paused, T's tween and click look take their real-time lengths;
# H, which switches itself off in its click message, shows its up look at
# once. Real times are read in milliseconds.
string(REGEX MATCHALL "ui legacytime real [^\n]*" timed "${output}")
set(pressed)
set(grown)
set(clicked)
set(rested)
foreach(line ${timed})
    if(NOT line MATCHES "^ui legacytime real ([0-9]+)\\.?([0-9]*) T scale ([0-9.]+) sprite ([0-9]) busy ([A-Za-z]+) ")
        message(FATAL_ERROR "unexpected line ${line}")
    endif()
    string(SUBSTRING "${CMAKE_MATCH_2}000" 0 3 fraction)
    math(EXPR ms "${CMAKE_MATCH_1} * 1000 + 1${fraction} - 1000")
    if(NOT pressed AND CMAKE_MATCH_5 STREQUAL "True")
        set(pressed ${ms})
    endif()
    if(NOT grown AND CMAKE_MATCH_3 STREQUAL "1.200")
        set(grown ${ms})
    endif()
    if(NOT clicked AND CMAKE_MATCH_4 STREQUAL "2")
        set(clicked ${ms})
    endif()
    if(clicked AND NOT rested AND CMAKE_MATCH_4 STREQUAL "0")
        set(rested ${ms})
    endif()
endforeach()
if(NOT pressed OR NOT grown OR NOT clicked OR NOT rested)
    message(FATAL_ERROR "T was pressed at ${pressed} ms, grown at ${grown}, clicked at ${clicked}, back at ${rested}")
endif()
math(EXPR tween "${grown} - ${pressed}")
math(EXPR hold "${rested} - ${clicked}")
if(tween LESS 50 OR hold LESS 100 OR hold GREATER 150)
    message(FATAL_ERROR "paused, the tween took ${tween} ms (0.05 s asked) and the click look ${hold} ms (0.1 s asked)")
endif()
expect_case(legacytime
    "PressStarted" "T DownEvent sprite 1" "T UpEvent sprite 2" "T PressedEvent sprite 2"
    "PressStarted" "H DownEvent sprite 1" "H got HideButton" "H UpEvent sprite 2" "H PressedEvent sprite 2")
expect_line("${output}" "^ui legacytime H got HideButton @([0-9]+)$" hidden)
expect_line("${output}" "^ui legacytime real [0-9.]+ T [^H]*H sprite 0 active False @([0-9]+)$" upShown)
if(NOT upShown EQUAL hidden)
    message(FATAL_ERROR "H, switched off in frame ${hidden}, showed its up look in frame ${upShown}")
endif()

# A UI camera casting 3D rays presses an item on a 3D box.
expect_case(ray3d
    "A Pressed" "PressStarted" "A Unpressed" "A Clicked" "Target got OnClick from A" "A Released")

expect_line("${output}" "^ui all cases done")
expect_no_line("${output}" "Exception")
