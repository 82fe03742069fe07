# The device classes the sound manager's start writes, first match wins; a
# legacy generation is marked whatever the class.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} devices)
run_player(out FRAMES 3)
foreach(row
        "2048x1536 generation 0 tablet 1 960 0 1136 0 legacy 0"
        "768x1024 generation 0 tablet 1 960 0 1136 0 legacy 0"
        "640x1136 generation 0 tablet 0 960 0 1136 1 legacy 0"
        "960x640 generation 0 tablet 0 960 1 1136 0 legacy 0"
        "480x320 generation 0 tablet 0 960 0 1136 0 legacy 0"
        "480x320 generation 8 tablet 0 960 0 1136 0 legacy 1"
        "1136x640 generation 9 tablet 0 960 0 1136 1 legacy 1"
        "1024x768 generation 8 tablet 1 960 0 1136 0 legacy 1")
    expect_line("${out}" "^device ${row} platform 1$")
endforeach()
