# Player buttons by device class and mode. GAME_VALUE: platform, tablet,
# 1136-pixel screen, two per side, versus computer, new match, legacy device.
# Buttons start at y -3 with a 2 x 1 touch area; x: A -4, B 4, A1 -5, A2 -2,
# B1 2, B2 5.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
function(buttons value)
    set(ENV{GAME_CASE} buttons)
    set(ENV{GAME_VALUE} "${value}")
    clear_preferences()
    run_player(out FRAMES 6 ARGS -seed 5)
    set(out "${out}" PARENT_SCOPE)
endfunction()

# A tablet, one a side, against the computer: A's area 40 wide, its height
# doubled three times; B's button 20 down, its hint hidden.
buttons("1 1 0 0 1 1 0")
expect_line("${out}" "^button ButtonA at -3.48 -3.00 area 40.00 8.00 hint True ready False sprites buttonA_tablet buttonA_tablet_pressed$")
expect_line("${out}" "^button ButtonB at 3.48 -23.00 area 40.00 8.00 hint False ready False sprites buttonB_tablet buttonB_tablet_pressed$")
expect_line("${out}" "^offset y 1.00$")
# A 1136-pixel screen, two a side, two humans: x × 1.15 and width 3.5, no
# mode resize.
buttons("1 0 1 1 0 1 0")
expect_line("${out}" "^button ButtonA1 at -5.75 -3.00 area 3.50 2.00 hint True ready False sprites buttonA buttonA_pressed$")
expect_line("${out}" "^button ButtonB2 at 5.75 -3.00 area 3.50 2.00 hint True ready False sprites buttonB buttonB_pressed$")
# A 960-pixel screen keeps x; one a side, two humans: width 6.
buttons("1 0 0 0 0 1 0")
expect_line("${out}" "^button ButtonA at -4.00 -3.00 area 6.00 2.00 hint True ready False sprites buttonA buttonA_pressed$")
expect_line("${out}" "^button ButtonB at 4.00 -3.00 area 6.00 2.00 hint True ready False sprites buttonB buttonB_pressed$")
# Two a side against the computer on a phone: width 7, and A1 mirrors A2.
buttons("1 0 0 1 1 1 0")
expect_line("${out}" "^button ButtonA1 at 2.00 -3.00 area 7.00 2.00 hint True ready False sprites buttonA buttonA_pressed$")
expect_line("${out}" "^button ButtonA2 at -2.00 -3.00 area 7.00 2.00 hint True ready False sprites buttonA buttonA_pressed$")
expect_line("${out}" "^button ButtonB1 at 2.00 -23.00 area 7.00 2.00 hint False ready False sprites buttonB buttonB_pressed$")
# Off the platform: nothing resized or switched, the legacy offset applies;
# a round of a running match hides the hint.
buttons("0 1 0 0 1 0 0")
expect_line("${out}" "^button ButtonA at -4.00 -3.00 area 2.00 1.00 hint False ready False sprites plain plain$")
expect_line("${out}" "^button ButtonB at 4.00 -23.00 area 2.00 1.00 hint False ready False sprites plain plain$")
expect_line("${out}" "^offset y 0.30$")
# A legacy device of the platform: the offset applies too.
buttons("1 0 0 0 0 1 1")
expect_line("${out}" "^offset y 0.30$")

# The hint gives way to the ready mark when the button's side (or player) is
# ready; the marks hide one second (scaled) after both sides are.
set(ENV{GAME_CASE} ready)
set(ENV{GAME_VALUE} 0)
clear_preferences()
run_player(out FRAMES 120 ARGS -seed 5)
expect_line("${out}" "^ready ButtonA hint False ready True at frame 11 ")
expect_line("${out}" "^ready ButtonB hint False ready True at frame 31 ")
# Hidden in the first frame at or past one second (scaled) after the last
# mark showed.
expect_line("${out}" "^ready ButtonA marks hidden after 1.0[0-4][0-9]$")
expect_line("${out}" "^ready ButtonB marks hidden after 1.0[0-4][0-9]$")
set(ENV{GAME_VALUE} 1)
clear_preferences()
run_player(out FRAMES 120 ARGS -seed 5)
expect_line("${out}" "^ready ButtonA1 hint False ready True at frame 11 ")
expect_line("${out}" "^ready ButtonB1 hint False ready True at frame 31 ")
expect_no_line("${out}" "^ready ButtonA2 hint False ready True")
expect_no_line("${out}" "^ready ButtonB2 hint False ready True")
expect_line("${out}" "^ready ButtonA1 marks hidden after 1.0[0-4][0-9]$")
