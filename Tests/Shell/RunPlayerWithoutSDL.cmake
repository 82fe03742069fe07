# The player where SDL2 cannot be loaded (a file of that name that is no
# library comes first on the library path) and a display is named: the
# window system's start fails with the loader's reason, and the player runs
# headless and ends normally.
#   cmake -DPLAYER=<ardyn-player> -DDATA=<data folder> -DWORK=<scratch folder> -P RunPlayerWithoutSDL.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/lib ${WORK}/config ${WORK}/cache ${WORK}/data)
file(WRITE ${WORK}/lib/libSDL2-2.0.so.0 "not a library\n")
set(ENV{LD_LIBRARY_PATH} ${WORK}/lib)
set(ENV{DISPLAY} :99)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)
set(ENV{XDG_DATA_HOME} ${WORK}/data)
execute_process(COMMAND ${PLAYER} -frames 3 -datafolder ${DATA} WORKING_DIRECTORY ${WORK} TIMEOUT 60
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status}")
endif()
if(NOT output MATCHES "The window system cannot start \\(SDL2 could not be loaded \\([^\n]*libSDL2-2\\.0\\.so\\.0: [^\n]+\\)\\): the player runs headless\n")
    message(FATAL_ERROR "the player did not say that SDL2 could not be loaded")
endif()
if(NOT output MATCHES "The player ran 3 frames headless \\([0-9.]+ s of game time\\) and ended normally\\.")
    message(FATAL_ERROR "the player did not run its frames headless and end normally")
endif()
