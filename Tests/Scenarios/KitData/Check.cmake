# Kit data written by the content builder loads in the player: the atlas
# collection equals, definition by definition, what the kit builds at run
# time from the same texture and text; every loose image's name resolves; a
# sprite named in content shows that sprite, as an animation clip's frames
# name theirs and the animator shows them; version fields load unchanged
# (an upgraded text mesh would have taken its old, empty text, a sliced
# sprite of the legacy layout its scale into its size); the baked
# font draws character 0 for a code it lacks.
run_player(output FRAMES 3)
if(output MATCHES "Failed to read file")
    message(FATAL_ERROR "the player could not read the built data")
endif()
expect_line("${output}" "^kit data atlas 4 definitions equal True$")
expect_line("${output}" "^kit data atlas runtimeBuilt False texture 64x32 material True name Atlas Sprites$")
expect_line("${output}" "^kit data loose ball 0 boot 1 dot 2 texture ")
expect_line("${output}" "^kit data sprite 1 boot$")
expect_line("${output}" "^kit data animation blink Loose Sprites 2 Atlas Sprites 1$")
expect_line("${output}" "^kit data animator playing True shows dot of Loose Sprites$")

expect_line("${output}" "^kit data versions camera 1 anchor -1 text 3$")
expect_line("${output}" "^kit data versions batcher 3 migrates False sliced legacy False size 40x20 scale 2 font 1$")
expect_no_line("${output}" "upgraded from data version")
expect_line("${output}" "^kit data font chars 88 version 2 gradients 1 kerning (True|False) texel 0.01 missing draws character 0 True$")
expect_line("${output}" "^kit data system True platforms 3 table 2 by name Holder Font 58 by guid True wrong type True$")
