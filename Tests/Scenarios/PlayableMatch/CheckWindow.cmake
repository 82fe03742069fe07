# The game in a window on a private X server, as `make run` starts it (no
# switches but the frames and the pictures): the window is the phone's
# 1136 x 640 and shows the menu (its camera's green); after a scripted tap on
# the versus-computer button it shows the match (its camera's sky blue).
# Skipped with a message when Xvfb is missing.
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

run_player(menu FRAMES 30 WINDOWED ARGS -prefs ${WORK}/menu.prefs -screenshot-at 20 ${WORK}/menu.png)
if(NOT menu)
    return()
endif()
expect_no_line("${menu}" "headless")
expect_line("${menu}" "^match load 1 Menu ")
expect_png_size(${WORK}/menu.png 1136 640)
expect_pixels(${WORK}/menu.png 3 0,0=51,115,64 568,320=51,115,64 1135,639=51,115,64)

run_player(match FRAMES 200 WINDOWED ARGS -seed 1 -input ${WORK}/match.input -prefs ${WORK}/match.prefs
    -screenshot-at 190 ${WORK}/match.png)
expect_line("${match}" "^match load 2 Match at 0:0 newmatch 1 versus 1 ")
expect_png_size(${WORK}/match.png 1136 640)
expect_pixels(${WORK}/match.png 3 0,0=115,179,230 568,40=115,179,230 1135,0=115,179,230)
