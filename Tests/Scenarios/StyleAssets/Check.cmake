# Two level changes keep what scripts still reach through styles: a skin's
# texture with the image a script gave it at run time (a 2 x 2 green texture
# made 3 x 5 magenta, which the skin's box still draws), and the textures and
# font of a living script's style field and style array. A texture nothing
# holds goes with the first change.
run_player(output FRAMES 16 ARGS -screenshot-at 14 ${WORK}/styles.png)
expect_line("${output}" "^level 0 skin texture 3x5$")
expect_line("${output}" "^level 1 dropped texture unloaded$")
expect_line("${output}" "^level 2 skin texture 3x5$")
expect_line("${output}" "^level 2 field texture 2x2$")
expect_line("${output}" "^level 2 array texture 2x2$")
expect_line("${output}" "^level 2 font 'Style font'$")
expect_line("${output}" "^level 2 dropped texture unloaded$")
expect_pixels(${WORK}/styles.png 0 50,70=255,0,255 10,10=0,0,0)
