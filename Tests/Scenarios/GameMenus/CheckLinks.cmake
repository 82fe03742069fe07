# The link buttons open their addresses (in batch mode the opener only logs
# them); the animator buttons play their states on the panel's animator.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} links)
clear_preferences()
run_player(links FRAMES 10 ARGS -seed 3)
string(REGEX MATCHALL "Batch mode: not opening '[^']*'" opened "${links}")
if(NOT opened STREQUAL "Batch mode: not opening 'https://ardyn.example/soccer/more';Batch mode: not opening 'https://ardyn.example/soccer/more'")
    message(FATAL_ERROR "the two link buttons opened: ${opened}")
endif()
expect_line("${links}" "^menus links marker 0.00$")
expect_line("${links}" "^menus links credits marker 5.00$")
expect_line("${links}" "^menus links back marker -5.00$")

# The promotion links, through the engine's mouse messages from scripted
# touches: entered they grow to 1.05, left they shrink back, pressed they
# open their address.
set(ENV{GAME_CASE} promo)
clear_preferences()
run_player(promo FRAMES 16 INPUT Promo.input ARGS -seed 3 -screen 480x320@1)
string(REGEX MATCHALL "menus promo [^\n]*|Batch mode: not opening '[^']*'" events "${promo}")
set(expected
    "Batch mode: not opening 'https://ardyn.example/promo/first'"
    "menus promo PromoA scale 1.05"
    "menus promo PromoA scale 1.00"
    "Batch mode: not opening 'https://ardyn.example/promo/second'"
    "menus promo PromoB scale 1.05")
if(NOT events STREQUAL expected)
    message(FATAL_ERROR "promotion links: ${events}")
endif()
