# A ball falls through a trigger gate onto the ground: the gate and the ball
# hear the trigger enter and exit, the ball and the ground hear the landing
# from their own sides (normals up for the ball, down for the ground), and a
# probe's rays find the ground through the scene and through its collider;
# a camera's ray through the screen centre (from its near plane, 0.3 in
# front of it) hits a mesh collider made from C#.
run_player(output FRAMES 150)

set(events "")
string(REPLACE "\n" ";" lines "${output}")
foreach(line ${lines})
    if(line MATCHES "^((collision|trigger|ray|gravity) .*) frame [0-9]+$")
        list(APPEND events "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^((ray|gravity|camera ray|collision [A-Za-z]+ body) .*)$")
        list(APPEND events "${CMAKE_MATCH_1}")
    endif()
endforeach()
message("physics messages: ${events}")
foreach(expected
        "trigger Gate enter Ball"
        "trigger Ball enter Gate"
        "trigger Gate exit Ball"
        "trigger Ball exit Gate"
        "collision Ball enter Ground contacts 1 normal 1 this Ball"
        "collision Ground enter Ball contacts 1 normal -1 this Ground"
        "collision Ball body True other body False"
        "collision Ground body False other body True"
        "camera ray Panel MeshCollider distance 9.7"
        "ray scene Ground distance 9"
        "ray collider Ground distance 9"
        "ray miss False"
        "gravity -9.81")
    list(FIND events "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "no physics message '${expected}'")
    endif()
endforeach()
expect_no_line("${output}" "^collision .* exit ")
expect_no_line("${output}" "^collision .* without a record")
# The ball passes the gate before it lands.
list(FIND events "trigger Gate exit Ball" gate)
list(FIND events "collision Ball enter Ground contacts 1 normal 1 this Ball" landing)
if(NOT gate LESS landing)
    message(FATAL_ERROR "the ball landed before it left the gate: ${events}")
endif()
