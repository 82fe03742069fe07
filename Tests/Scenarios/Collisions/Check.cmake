# A ball and a crate fall onto the ground: each collision's two sides hear
# OnCollisionEnter2D with the other side's collider and the contact points,
# the ball first (it starts lower), and nobody leaves the ground.
run_player(output FRAMES 150)

set(events "")
string(REPLACE "\n" ";" lines "${output}")
foreach(line ${lines})
    if(line MATCHES "^collision ([A-Za-z]+ [a-z]+ .*) frame [0-9]+$")
        list(APPEND events "${CMAKE_MATCH_1}")
    endif()
endforeach()
message("collision messages: ${events}")
foreach(expected
        "Ball enter Ground contacts 1"
        "Ground enter Ball contacts 1"
        "Crate enter Ground contacts 2"
        "Ground enter Crate contacts 2")
    list(FIND events "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "no collision message '${expected}'")
    endif()
endforeach()
expect_no_line("${output}" "^collision .* exit ")
expect_no_line("${output}" "^collision .* without a record")
# The ball lands before the crate.
list(FIND events "Ball enter Ground contacts 1" ball)
list(FIND events "Crate enter Ground contacts 2" crate)
if(NOT ball LESS crate)
    message(FATAL_ERROR "the crate landed before the ball: ${events}")
endif()
