# Kit UI items with 3D box colliders under a perspective UI camera that casts
# 3D rays (Physics.Raycast through the kit UI manager): a tap at the screen's
# centre presses and clicks the item ahead of the camera and no other, and a
# tap on empty space reaches nobody.
run_player(output FRAMES 80 INPUT KitUI3D.input ARGS -screen 960x540)

set(events "")
string(REPLACE "\n" ";" lines "${output}")
foreach(line ${lines})
    if(line MATCHES "^ui3d (.*)$")
        list(APPEND events "${CMAKE_MATCH_1}")
    endif()
endforeach()
message("ui3d events: ${events}")
set(expected "Ahead Pressed;Ahead Clicked;Ahead Released")
if(NOT "${events}" STREQUAL "${expected}")
    message(FATAL_ERROR "the items announced '${events}', not '${expected}'")
endif()
