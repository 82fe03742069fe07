# The computer's rule over 10,000 seeded calls per case, and the keys.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} computer)
clear_preferences()
run_player(out FRAMES 5 ARGS -seed 5)
expect_line("${out}" "^computer reach ([0-9.]+) " reach)
expect_line("${out}" " free ([0-9.]+) " free)
expect_line("${out}" " extra ([0-9.]+) " extra)
expect_line("${out}" " demo ([0-9.]+) " demo)
expect_line("${out}" " demo-extra ([0-9.]+)$" demo_extra)
expect_line("${out}" " one-extra 0 ")
expect_line("${out}" "^computer ahead ([0-9.]+)$" ahead)
# Rates and their tolerances, in ten-thousandths.
foreach(case "reach;4000;200" "free;80;30" "extra;100;30" "demo;70;30" "demo_extra;100;30" "ahead;400;60")
    list(GET case 0 name)
    list(GET case 1 want)
    list(GET case 2 tolerance)
    string(REPLACE "." "" got "${${name}}")
    math(EXPR got "${got}")
    math(EXPR low "${want} - ${tolerance}")
    math(EXPR high "${want} + ${tolerance}")
    if(got LESS low OR got GREATER high)
        message(FATAL_ERROR "the ${name} rate is ${${name}}, not ${want} +- ${tolerance} (ten-thousandths)")
    endif()
endforeach()
expect_line("${out}" "^computer before ready False False 0$")
expect_line("${out}" "^computer after ready True True -800$")
# Even with the ball in reach it lets go in the sixth call of a press, as a
# player taps: held pressed after at most five.
expect_line("${out}" "^computer longest press 5$")
# One of its players down (tilted 80 degrees), it begins a press at most once
# in 20 calls, where upright, or leaning 40 degrees, it taps every few calls.
expect_line("${out}" "^computer presses in 300 calls upright ([0-9]+) down ([0-9]+) leaning ([0-9]+)$")
string(REGEX MATCH "upright ([0-9]+) down ([0-9]+) leaning ([0-9]+)" parts "${out}")
set(upright ${CMAKE_MATCH_1})
set(down ${CMAKE_MATCH_2})
set(leaning ${CMAKE_MATCH_3})
if(upright LESS 25 OR leaning LESS 25 OR down GREATER 15 OR down LESS 8)
    message(FATAL_ERROR "presses in 300 calls: upright ${upright}, down ${down}, leaning ${leaning}")
endif()

# Two per side: left and right drive side A's players, D and A side B's.
set(ENV{GAME_CASE} keys-pairs)
clear_preferences()
run_player(pairs FRAMES 160 INPUT Keys.input ARGS -seed 5)
foreach(line "PlayerB1 pressed 63" "PlayerB1 released 73" "PlayerB2 pressed 83" "PlayerB2 released 93"
             "PlayerA1 pressed 123" "PlayerA1 released 133" "PlayerA2 pressed 143" "PlayerA2 released 153")
    expect_line("${pairs}" "^key ${line}$")
endforeach()
# One button a side: W drives both of side B.
set(ENV{GAME_CASE} keys-humans)
clear_preferences()
run_player(humans FRAMES 160 INPUT Keys.input ARGS -seed 5)
expect_line("${humans}" "^key PlayerB1 pressed 103$")
expect_line("${humans}" "^key PlayerB2 pressed 103$")
# Against the computer W, A and D do nothing (the computer waits for side A).
foreach(case keys-versus keys-versus-pairs)
    set(ENV{GAME_CASE} ${case})
    clear_preferences()
    run_player(versus FRAMES 120 INPUT Keys.input ARGS -seed 5)
    expect_no_line("${versus}" "^key PlayerB")
endforeach()
