# Tile map data written by the content builder loads in the player with the
# same tiles, flags, colours and asset settings: the layer's chunks keep
# their values (an empty chunk stays empty), the colour grid's painted
# corners keep their colours and the unpainted ones read white.
run_player(output FRAMES 3)
if(output MATCHES "Failed to read file")
    message(FATAL_ERROR "the player could not read the built data")
endif()
expect_no_line("${output}" "^(Error|ERROR)|[Ee]rror: |^[A-Za-z.]*Exception")
expect_line("${output}" "^kit tile map size 8x6 chunks 4x4 layers 1 hash 70D32B98 filled chunks 2$")
expect_line("${output}" "^kit tile map tiles 3/0 5/1000000 7/0 2/4000000 -1/0 -1/0 -1/0$")
expect_line("${output}" "^kit tile map colours FF0000FF 0000FFFF FFFFFFFF FFFFFFFF painted blocks 2$")
expect_line("${output}" "^kit tile map blend at 3,3 1.00,0.75,0.75,1.00$")
expect_line("${output}" "^kit tile map asset layers 1 Ground z 0.5 cell 2,2 door True$")
