# The game in a window on a private X server, as `make run` starts it: the
# window is the phone's 1136 x 640 and shows the menu with its mode buttons,
# its links and the grass, and its demo match moving behind them; after a scripted tap on the "1 PLAYER" button it
# shows the match: its goals, the first player of each side in the team's
# shirt and side A's on-screen button, a few frames after the load, and the
# ball at side B's kickoff spot just after the kickoff. The match runs use a
# fixed frame step, so the pictures are the same on every run. Points are
# pixels from the top left, in flat parts of the pictures, with a tolerance
# for filtering. Skipped with a message when Xvfb is missing.
include(${SCENARIO}/Inputs.cmake)
write_match_input(${WORK}/match.input)

# The PNG header's width and height, big-endian, at bytes 16 and 20.
function(expect_png_size file width height)
    file(READ ${file} size OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${size}" 0 8 w)
    string(SUBSTRING "${size}" 8 8 h)
    math(EXPR w "0x${w}")
    math(EXPR h "0x${h}")
    if(NOT w EQUAL width OR NOT h EQUAL height)
        message(FATAL_ERROR "${file} is ${w} x ${h}, not ${width} x ${height}")
    endif()
endfunction()

# A fixed step of a 60th of a second, as headless runs have. With it a run
# is the same frame for frame, so one run gives the pictures of two moments:
# the host's own capture (-screenshot-at) of one, the probe's (MATCH_SHOTS,
# the same pixels at the same frame) of the other.
set(step -fixed-frame-delta 0.016666667)
set(ENV{MATCH_SHOTS} "110=later.png")
run_player(menu FRAMES 120 WINDOWED ARGS ${step} -prefs ${WORK}/menu.prefs -screenshot-at 20 ${WORK}/menu.png)
unset(ENV{MATCH_SHOTS})
if(NOT menu)
    return()
endif()
expect_no_line("${menu}" "headless")
expect_line("${menu}" "^match load 1 Menu ")
expect_png_size(${WORK}/menu.png 1136 640)
set(sky 100,188,246)
set(yellow 255,214,10)
expect_pixels(${WORK}/menu.png 12
    # The sky at the top left, and between the two mode buttons.
    0,0=${sky} 568,290=142,208,250
    # "1 PLAYER" (versus the computer) on the left, "2 PLAYERS" on the right.
    300,290=${yellow} 470,290=${yellow} 660,290=${yellow} 800,290=${yellow}
    # The info button's letter, the share button and the grass.
    207,418=29,112,184 697,430=255,93,143 568,630=101,190,74)

# The menu is alive: a second and a half later its demo match has moved
# (the players hop, the loose ball falls in, the clouds drift), while the
# controls in front of it stay where they were.
shot_file(later.png later)
expect_pixels(${later} 12 300,290=${yellow} 800,290=${yellow} 207,418=29,112,184 697,430=255,93,143
    568,630=101,190,74)
expect_different_pictures(${WORK}/menu.png ${later} 3000)

# On a tablet's 1024 x 768 the menu's sky and grass reach the top and
# bottom rows: no band of the clear colour (dark green) at either edge.
run_player(tablet FRAMES 12 WINDOWED ARGS ${step} -screen 1024x768 -prefs ${WORK}/tablet.prefs
    -screenshot-at 10 ${WORK}/tablet-menu.png)
expect_png_size(${WORK}/tablet-menu.png 1024 768)
expect_pixels(${WORK}/tablet-menu.png 12 5,0=94,185,245 512,1=94,185,245 1018,0=94,185,245
    5,767=95,184,69 512,766=101,190,74 1018,767=108,197,81)

# The match a few frames after its load and just after the kickoff, in one
# run.
set(ENV{MATCH_SHOTS} "246=kickoff.png")
run_player(match FRAMES 248 WINDOWED ARGS -seed 1 ${step} -input ${WORK}/match.input -prefs ${WORK}/match.prefs
    -screenshot-at 45 ${WORK}/match.png)
unset(ENV{MATCH_SHOTS})
expect_line("${match}" "^match load 2 Match at 0:0 newmatch 1 versus 1 ")
expect_png_size(${WORK}/match.png 1136 640)
expect_pixels(${WORK}/match.png 12
    # The sky, the posts of the left and right goals.
    568,20=97,187,246 160,470=255,255,255 975,470=255,255,255
    # Side A's first player in orange, side B's in teal, side A's button.
    352,470=247,127,0 785,470=42,157,143 313,583=230,57,70)

expect_line("${match}" "^match kickoff 1 at [0-9.]+ frame 244 score 0:0 from 0.80$")
# The ball's dark middle patch and its white around it.
shot_file(kickoff.png kickoff)
expect_pixels(${kickoff} 12 633,165=43,45,66 621,160=255,255,255 644,160=255,255,255)
