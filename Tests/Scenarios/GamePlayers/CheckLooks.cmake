# Random looks: the table of skin and hair colours, the rare skin, and every
# hair sprite and look class reached by seeded draws.
set(ENV{GAME_CASE} looks)
clear_preferences()
run_player(out FRAMES 5 ARGS -seed 7)
expect_line("${out}" "^looks rare RGBA\\(149, 191, 74, 255\\) True plain RGBA\\(247, 225, 189, 255\\) False sprite hair3$")
set(fair "RGBA\\(121, 95, 51, 255\\) \\| [^|]* RGBA\\(165, 115, 59, 255\\) \\| [^|]* RGBA\\(118, 72, 45, 255\\) \\| [^|]* RGBA\\(246, 215, 81, 255\\)")
expect_line("${out}" "^looks class 0 \\| RGBA\\(247, 225, 189, 255\\) ${fair}")
expect_line("${out}" "^looks class 1 \\| RGBA\\(247, 225, 189, 255\\) ${fair}")
expect_line("${out}" "^looks class 2 \\| RGBA\\(237, 183, 111, 255\\) ${fair}")
expect_line("${out}" "^looks class 3 \\| RGBA\\(244, 198, 143, 255\\) RGBA\\(121, 95, 51, 255\\) \\| [^|]* RGBA\\(121, 95, 51, 255\\) \\| [^|]* RGBA\\(144, 115, 36, 255\\) \\| [^|]* RGBA\\(118, 72, 45, 255\\)")
expect_line("${out}" "^looks class 4 \\| RGBA\\(212, 164, 121, 255\\) RGBA\\(163, 125, 59, 255\\) \\| [^|]* RGBA\\(72, 55, 40, 255\\)")
expect_line("${out}" "^looks class 5 \\| RGBA\\(144, 107, 60, 255\\) RGBA\\(72, 55, 40, 255\\) .* RGBA\\(163, 125, 59, 255\\)$")
expect_line("${out}" "^looks class 6 \\| RGBA\\(144, 107, 60, 255\\) ")
expect_line("${out}" "^looks demo class 0 RGBA\\(246, 224, 188, 255\\)$")
expect_line("${out}" "^looks demo class 5 RGBA\\(143, 111, 70, 255\\)$")
expect_line("${out}" "^looks drawn standing False hairs 1,2,3,4,5,6,7,8,9,10,11 classes 0,1,2,3,4,5 rare True$")
expect_line("${out}" "^looks drawn standing True hairs 1,2,3,4,5,6,7,8,9,10,11 classes 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16 rare True$")

# The menu's own seeded stream draws the runtime generator's numbers.
set(ENV{GAME_CASE} own-stream)
clear_preferences()
run_player(own FRAMES 2 ARGS -seed 7)
expect_line("${own}" "^own stream draws 108000 differ 0$")

# The drawn look on the kit sprites: each player's hair sprite and colour and
# the skin colour of its skin-tagged part; the outfit parts take the side's
# outfit and style by part group (side B's outfit 6 is out of range and the
# head is in no group, so both keep their sprite); the front renderer's order.
set(ENV{GAME_CASE} sprites)
clear_preferences()
run_player(sprites FRAMES 4 ARGS -seed 5)
foreach(player A1 A2)
    expect_line("${sprites}" "^sprites Player${player} hair True True skin True outfits outfitA3_body outfitA3_lowerleg styleA2_upperleg plain$")
endforeach()
foreach(player B1 B2)
    expect_line("${sprites}" "^sprites Player${player} hair True True skin True outfits plain plain styleB1_upperleg plain$")
endforeach()
expect_line("${sprites}" "^sprites front order -23$")
