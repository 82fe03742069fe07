# Runs the player headless on the built data folder for a number of frames
# and checks that it started, ran and shut down cleanly with no memory lost:
# exit status 0, the start-up line, exactly FRAMES player-loop frames (the
# one the engine's start-up runs included), no logged error. The leak check is
# valgrind's, or the sanitizer's in a sanitized build (VALGRIND empty).
# A small screen keeps the software rasteriser's share of the checked run
# small: the leaks and errors sought are the engine's, not the pixels'.
# DATA names another data folder than the player's own (the game's).
#   cmake -DPLAYER=<ardyn-player> -DVALGRIND=<valgrind or empty> -DFRAMES=<n> [-DSCREEN=<w>x<h>]
#         [-DDATA=<data folder>] [-DSUPPRESSIONS=<file>] -P RunPlayerHeadless.cmake
set(checker)
if(VALGRIND)
    set(checker ${VALGRIND} --quiet --error-exitcode=99 --leak-check=full --keep-debuginfo=yes
        --suppressions=${CMAKE_CURRENT_LIST_DIR}/../valgrind.supp
        --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect)
    # The managed runtime's collector reads memory conservatively.
    if(SUPPRESSIONS)
        list(APPEND checker --suppressions=${SUPPRESSIONS})
    endif()
endif()
set(screen)
if(SCREEN)
    set(screen -screen ${SCREEN})
endif()
set(data)
if(DATA)
    set(data -datafolder ${DATA})
endif()
execute_process(
    COMMAND ${checker} ${PLAYER} -batchmode -frames ${FRAMES} ${screen} ${data}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status}")
endif()
if(NOT output MATCHES "Initialize engine version: 4\\.5\\.2f1 \\(7c1e0a9d52b3\\)")
    message(FATAL_ERROR "the player did not start its graphics stage")
endif()
if(NOT output MATCHES "The player ran ${FRAMES} frames headless")
    message(FATAL_ERROR "the player did not run exactly ${FRAMES} frames")
endif()
if(output MATCHES "\\(Filename: " OR errors MATCHES "\\(Filename: ")
    message(FATAL_ERROR "the player logged an error or warning")
endif()
