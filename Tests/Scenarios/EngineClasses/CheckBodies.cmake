# The scene "Bodies", loaded beside the first one: a character controller
# walks by its animator's root motion along a floor whose top is at 0 and
# climbs the 0.25 high step that starts at x 27 (under the controller's step
# offset of 0.3), standing on it at its skin width above it.
run_player(out FRAMES 120 ARGS -screen 200x200 -screenshot-at 60 ${WORK}/bodies.png)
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

# A cart of 100 kg on four wheel colliders (radius 0.4, suspension travel
# 0.3, springs that hold a quarter of it at mid travel) drops from 1.2 onto
# the road at 0 and rests on its wheels: its centre, 0.3 above the wheel
# centres, at 0.3 + 0.4 + 0.15. On its box alone it would lie at 0.25.
expect_line("${out}" "^cart frame 90 height ([0-9.-]+)$" cart)
message("cart at ${cart}")
if(cart LESS 0.8 OR cart GREATER 0.9)
    message(FATAL_ERROR "the cart does not rest on its wheels: its centre is at ${cart}")
endif()

# A 2 m square cloth sheet, laid flat at 2 with one edge held by a box,
# hangs from it after its fall: its low edge near the ground, its held edge
# where it was. A watching camera (drawn under the main one) keeps its
# renderer drawn, which takes the simulated vertices.
expect_line("${out}" "^flag frame 90 height ([0-9.-]+) top [0-9.-]+$" low)
expect_line("${out}" "^flag frame 90 height [0-9.-]+ top ([0-9.-]+)$" top)
message("flag from ${low} to ${top}")
if(low LESS -0.3 OR low GREATER 0.3 OR top LESS 1.9 OR top GREATER 2.2)
    message(FATAL_ERROR "the cloth does not hang from its pole: from ${low} to ${top}")
endif()

# A script adds a fixed joint and a constant force by their class names,
# which nothing else in the content names: the build's class list keeps
# them (a class name that is only a text stays out), the player makes them,
# and the joint holds the body up.
file(STRINGS ${DATA}/classlist classes)
foreach(kept "138 FixedJoint" "75 ConstantForce")
    list(FIND classes "${kept}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the class list does not keep ${kept}: ${classes}")
    endif()
endforeach()
list(FIND classes "153 ConfigurableJoint" at)
if(NOT at EQUAL -1)
    message(FATAL_ERROR "the class list keeps ConfigurableJoint, which no script adds")
endif()
expect_line("${out}" "^added by name: True True, not ConfigurableJoint$")
expect_line("${out}" "^held body at y 5.00$")

# A red ribbon 2 x 0.2, skinned to one bone that holds it level, is a skinned
# cloth whose vertices may each hang 0.5 below where the bone puts them: it
# sags by that much. A camera over the bottom middle of the screen (pixels
# 60 to 140 across, 160 to 200 down, grey behind) sees it: it would lie in
# rows 170 to 174 unsagged, it lies in rows 180 to 183.
set(ribbon 100,172=64,64,64 100,177=64,64,64 100,181=255,0,0 85,181=255,0,0 115,181=255,0,0 100,186=64,64,64)
expect_pixels(${WORK}/bodies.png 3 ${ribbon})

# The same in a window on a private X server (skipped with a message when
# Xvfb is missing).
run_player(out FRAMES 80 WINDOWED ARGS -screen 200x200 -screenshot-at 60 ${WORK}/window.png)
if(NOT out)
    return()
endif()
expect_no_line("${out}" "\\(Filename: ")
expect_pixels(${WORK}/window.png 3 ${ribbon})
