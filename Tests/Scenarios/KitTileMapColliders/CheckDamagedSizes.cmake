# Tile maps whose stored sizes a damaged scene could hold (two billion chunks of one
# tile, a width at the largest int, chunks larger than a map may hold, a
# stored layer whose chunk grid disagrees with its sizes): each is reported
# once and builds empty or made again, and the run ends normally.
set(ENV{TILEMAP_DAMAGED_SIZES} 1)
run_player(output FRAMES 3 ARGS -batchmode -nographics TIMEOUT 60)
foreach(sizes "46340x46340 in 1x1" "2147483647x4 in 2x2" "8x8 in 65536x65536")
    expect_line("${output}" "^TileMap Damaged of ")
    expect_line("${output}" "^kittilemap damaged ${sizes}: chunks 0, write False$")
endforeach()
expect_line("${output}" "^TileMap Stored has stored layers whose sizes do not agree with the map: they are made again, empty$")
expect_line("${output}" "^kittilemap stored layer remade: chunks 2 columns 2, write True$")
expect_line("${output}" "ended normally")
expect_no_line_repeated("${output}" 10)
