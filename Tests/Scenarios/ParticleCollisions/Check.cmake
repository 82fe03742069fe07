# Particles fall on the 3D physics scene's colliders (an orthographic camera
# of size 2 maps -2..2 onto 0..200, 50 pixels a unit; every box's top is at
# y -0.8, row 140):
# - Rain (high quality) drops a burst of 40 in one row onto the static Ledge
#   and they rest on its top: one "OnParticleCollision" pair a frame reaches
#   the C# scripts (the system's object hears the ledge and back), never two;
#   the picture has particles on the top and none below it or left above.
# - Hail reaches the Target, whose handler's DestroyImmediate is refused with
#   the engine's message and whose Destroy takes it away: the hail falls on.
# - Drizzle (medium quality, casting only against static colliders) rests on
#   the static Shelf and falls through the Mover, a collider on a kinematic
#   body, which hears nothing.
# - Off screen, Sleet rests on a Plank that removes itself in LateUpdate
#   once it has heard particles in two frames: that frame's step still found
#   it, but its messages skip the receiver that is gone, on both sides.
run_player(out FRAMES 122 ARGS -screen 200x200 -fixed-frame-delta 0.02 -screenshot-at 120 ${WORK}/shot.png)
expect_line("${out}" "^particle collisions awake$")

string(REPLACE "\n" ";" lines "${out}")
set(seen)
set(refusals 0)
foreach(line ${lines})
    if(line MATCHES "^particle collision ([A-Za-z]+) with ([A-Za-z]+) frame ([0-9]+)$")
        set(pair "${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3}")
        list(FIND seen "${pair}" found)
        if(NOT found EQUAL -1)
            message(FATAL_ERROR "two messages for ${pair}")
        endif()
        list(APPEND seen "${pair}")
        if(CMAKE_MATCH_1 STREQUAL "Mover" OR CMAKE_MATCH_2 STREQUAL "Mover")
            message(FATAL_ERROR "a collider on a body was hit at medium quality: ${line}")
        endif()
        if(NOT DEFINED first_${CMAKE_MATCH_1}_${CMAKE_MATCH_2})
            set(first_${CMAKE_MATCH_1}_${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
        endif()
        set(last_${CMAKE_MATCH_1}_${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
    elseif(line MATCHES "^Destroying GameObjects immediately is not permitted during physics trigger/contact")
        math(EXPR refusals "${refusals} + 1")
    elseif(line MATCHES "\\(Filename: Runtime/" AND NOT line MATCHES "\\(Filename: Runtime/Objects/DestroyObject.cpp")
        message(FATAL_ERROR "the engine logged: ${line}")
    endif()
endforeach()
foreach(pair Ledge_Rain Rain_Ledge Shelf_Drizzle Drizzle_Shelf Hail_Target Sleet_Plank)
    if(NOT DEFINED first_${pair})
        message(FATAL_ERROR "no OnParticleCollision for ${pair}")
    endif()
endforeach()
# The burst lands at once: both sides hear it in the same frame, and again
# every frame the particles rest there.
if(NOT first_Ledge_Rain EQUAL first_Rain_Ledge)
    message(FATAL_ERROR "the ledge heard the rain in frame ${first_Ledge_Rain}, the rain in ${first_Rain_Ledge}")
endif()
math(EXPR next "${first_Ledge_Rain} + 1")
list(FIND seen "Ledge-Rain-${next}" again)
if(again EQUAL -1)
    message(FATAL_ERROR "the resting rain did not touch the ledge in frame ${next}")
endif()

expect_line("${out}" "^plank removed frame ([0-9]+)$" removed)
math(EXPR before "${removed} - 1")
if(NOT last_Sleet_Plank EQUAL before)
    message(FATAL_ERROR "the sleet last heard the plank in frame ${last_Sleet_Plank}; it was removed in ${removed}")
endif()

expect_line("${out}" "^target hit by Hail frame ([0-9]+)$" hit)
expect_line("${out}" "^target after DestroyImmediate True$")
expect_line("${out}" "^target gone frame ([0-9]+)$" gone)
if(NOT refusals EQUAL 1)
    message(FATAL_ERROR "DestroyImmediate in the handler was refused ${refusals} times, not once")
endif()
if(NOT gone GREATER hit)
    message(FATAL_ERROR "the target was gone in frame ${gone}, hit in ${hit}")
endif()

expect_regions(${WORK}/shot.png 0,0,0
    # Rain: on the ledge's top, nothing below it, nothing left in the air.
    lit:15,136,56,143 dark:5,143,66,200 dark:5,0,66,136
    # The target's column is empty: the hail went on down.
    dark:80,0,121,200
    # Drizzle: resting on the shelf, never below its top; below the mover's
    # top it falls on.
    lit:125,136,150,143 dark:124,143,147,200 lit:163,143,188,200)
