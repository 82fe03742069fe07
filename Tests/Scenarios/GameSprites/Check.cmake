# The game's sprites and kit font as the content builder writes them: every
# sprite name the game's code sets resolves in its collection (42 outfit,
# 11 hair, 4 phone button names and the tablet's 4 in its own collection),
# every sprite of Content/Art/Sprites.list is in its collection at its
# listed size, the collections the game loads by path are there, the font
# has printable ASCII, and a screenshot shows the scene's sprites as their
# art and its text in the font.
run_player(output FRAMES 5 ARGS -screen 1136x640)
if(output MATCHES "Failed to read file")
    message(FATAL_ERROR "the player could not read the built data")
endif()
expect_line("${output}" "^game sprites outfits 42 of 42 hair 11 of 11 buttons 4 of 4 tablet buttons 4 of 4$")
expect_line("${output}" "^game sprites listed in place True$")
expect_line("${output}" "^game sprites collections hold the list within 2048 pixels True$")
expect_line("${output}" "^game sprites loaded when shown True True$")
expect_line("${output}" "^game font chars 127 printable drawn True line height ")
expect_no_line("${output}" "\\(Filename: ")

# The data folder is <build>/Scenarios/GameSprites/Data; the art the build
# rasterised is in <build>/ContentGenerated/Art.
get_filename_component(build ${DATA}/../../.. ABSOLUTE)
execute_process(COMMAND ${PYTHON3} ${SCENARIO}/CompareSprites.py ${WORK}/data/ardyn/Documents/sprites.png
    ${build}/ContentGenerated/Art RESULT_VARIABLE status OUTPUT_VARIABLE compared ERROR_VARIABLE errors)
message("${compared}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the screenshot does not show the game's art")
endif()
