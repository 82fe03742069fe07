# The game's sprites and kit font as the content builder writes them: every
# sprite name the game's code sets resolves in its collection (42 outfit,
# 11 hair and 8 button names), every sprite of Content/Art/Sprites.list is
# in its collection at its listed size, and the font draws printable ASCII.
run_player(output FRAMES 2)
if(output MATCHES "Failed to read file")
    message(FATAL_ERROR "the player could not read the built data")
endif()
expect_line("${output}" "^game sprites outfits 42 of 42 hair 11 of 11 buttons 8 of 8$")
expect_line("${output}" "^game sprites listed in place True$")
expect_line("${output}" "^game sprites collections hold the list within 2048 pixels True$")
expect_line("${output}" "^game font chars 127 printable drawn True line height ")
