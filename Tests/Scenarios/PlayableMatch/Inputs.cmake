# write_match_input(<file>): the scripted input of a match from the menu. A
# tap on the menu's "1 PLAYER" button, the versus-computer one (view point
# # (393, 270) of the 1136 x 640 screen, pixels from the top left), then side
# A's key, Up, pressed for 6 frames every 2 s: its first press gets side A
# ready, the later ones hop its players.
function(write_match_input file)
    set(lines "30 down 0 393 270\n34 up 0 393 270\n")
    foreach(frame RANGE 120 12000 120)
        math(EXPR release "${frame} + 6")
        string(APPEND lines "${frame} keydown 273\n${release} keyup 273\n")
    endforeach()
    file(WRITE ${file} "${lines}")
endfunction()

# expect_no_error_logged(<output>): the probe saw no error, warning, assert
# or exception entry in the log.
function(expect_no_error_logged output)
    expect_no_line("${output}" "^match log ")
endfunction()

# goal_fixture(<variable>): the folder of the goal fixture (see
# MakeGoalFixture.py), which the build writes beside the scenario's data
# folder: its data folder is <folder>/Data.
function(goal_fixture out)
    get_filename_component(fixture ${DATA}/../GoalFixture ABSOLUTE)
    if(NOT EXISTS ${fixture}/Data/mainData)
        message(FATAL_ERROR "the goal fixture's data folder ${fixture}/Data was not built")
    endif()
    set(${out} ${fixture} PARENT_SCOPE)
endfunction()

# shot_file(<name> <variable>): the path of a picture the probe took
# (MATCH_SHOTS), which the engine writes into the documents folder.
function(shot_file name out)
    file(GLOB_RECURSE found ${WORK}/data/${name})
    if(NOT found)
        message(FATAL_ERROR "the probe's picture ${name} was not written")
    endif()
    list(GET found 0 found)
    set(${out} ${found} PARENT_SCOPE)
endfunction()
