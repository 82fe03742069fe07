# Kit objects in the player: a crate sprite with the kit's 2D box collider
# and a rigid body falls onto a ground sprite and rests on it, and a score
# text changed in every Update shows, in the next frame's Update, the text
# the late-update commit of its own frame built.
run_player(output FRAMES 120)

expect_line("${output}" "^kit crate collider True ground collider True sprite crate$")
set(checked 0)
string(REPLACE "\n" ";" lines "${output}")
foreach(line ${lines})
    if(line MATCHES "^kit text frame ([0-9]+) shows '([^']*)' width ([0-9.]+) commits ([0-9]+)$")
        set(frame ${CMAKE_MATCH_1})
        set(shown "${CMAKE_MATCH_2}")
        if(DEFINED previous)
            if(NOT shown STREQUAL "score ${previous}")
                message(FATAL_ERROR "frame ${frame} shows '${shown}', not the score set in frame ${previous}")
            endif()
            math(EXPR checked "${checked} + 1")
        endif()
        set(previous ${frame})
    endif()
endforeach()
if(checked LESS 100)
    message(FATAL_ERROR "only ${checked} frames showed the previous frame's score")
endif()
# "score 9" is six advances and the last glyph's 0.8; "score 10" one more.
expect_line("${output}" "^kit text frame 10 shows 'score 9' width 6.80 ")
expect_line("${output}" "^kit text frame 11 shows 'score 10' width 7.80 ")

# The crate starts at 2 and comes to rest with its lower edge (0.25 below its
# centre) on the ground's upper edge (0.1 above the ground's).
expect_line("${output}" "^kit crate frame 10 y ([0-9.-]+)$" early)
expect_line("${output}" "^kit crate frame 120 y ([0-9.-]+)$" rest)
message("crate: ${early} at frame 10, ${rest} at frame 120")
if(NOT early LESS 2.0)
    message(FATAL_ERROR "the crate did not fall: ${early} at frame 10")
endif()
if(rest LESS 0.33 OR rest GREATER 0.40)
    message(FATAL_ERROR "the crate rests at ${rest}, not on the ground near 0.35")
endif()
