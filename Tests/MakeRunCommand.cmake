# Checks the commands `make run` would run (make -n, nothing is executed):
# it builds only the player and its data folder, and a frame count given in
# ARGS is the one the player gets.
#   cmake -DROOT=<repository> -P MakeRunCommand.cmake
cmake_policy(SET CMP0007 NEW)
find_program(MAKE_PROGRAM NAMES make gmake REQUIRED)
# display|ARGS|the player's switches. With a display the player gets none of
# its own: it opens its default window (1136 x 640, the game's menu first).
set(cases
    "|-frames 5|-batchmode -frames 5"
    "||-batchmode -frames 600"
    "|-frames 0 -datafolder Data|-batchmode -frames 0 -datafolder Data"
    ":99||"
    ":99|-screen 960x640|-screen 960x640")
foreach(case ${cases})
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 display)
    list(GET parts 1 arguments)
    list(GET parts 2 expected)
    execute_process(
        COMMAND ${MAKE_PROGRAM} -n -s -C ${ROOT} run BUILD=out DISPLAY=${display} WAYLAND_DISPLAY= "ARGS=${arguments}"
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "make -n run failed: ${errors}")
    endif()
    string(REGEX MATCH "out/ardyn-player[^\n]*" command "${output}")
    string(REGEX REPLACE " +" " " command "${command}")
    string(STRIP "${command}" command)
    string(STRIP "out/ardyn-player ${expected}" expected)
    if(NOT command STREQUAL expected)
        message(FATAL_ERROR "ARGS \"${arguments}\": the player would run as \"${command}\"")
    endif()
    string(REGEX MATCH "cmake --build out[^\n]*" build "${output}")
    if(NOT build MATCHES "--target ardyn-player ardyn_data$")
        message(FATAL_ERROR "make run builds more than it runs: \"${build}\"")
    endif()
endforeach()
