# Every line README.md shows is either something to type or something the
# player prints: runs the headless command `make run` would run (make -n, as
# MakeRunCommand.cmake reads it) on this build and checks that each quoted
# output line of README.md is a whole line of what the player printed.
# Commands are the indented lines that start with `make`, a path into build/,
# tools/ or Benchmarks/, or continue a line ending in a backslash.
#   cmake -DROOT=<repository> -DBUILD=<build folder> -P ReadmeQuotesPlayerOutput.cmake
cmake_policy(SET CMP0007 NEW)
find_program(MAKE_PROGRAM NAMES make gmake REQUIRED)

file(STRINGS ${ROOT}/README.md readme)
set(quoted)
set(continued FALSE)
foreach(line IN LISTS readme)
    if(NOT line MATCHES "^    ([^ ].*)$")
        set(continued FALSE)
        continue()
    endif()
    string(STRIP "${CMAKE_MATCH_1}" text)
    if(continued OR text MATCHES "^(make( |$)|build/|tools/|Benchmarks/)")
        # A command, or the next line of one.
    else()
        list(APPEND quoted "${text}")
    endif()
    if(text MATCHES "\\\\$")
        set(continued TRUE)
    else()
        set(continued FALSE)
    endif()
endforeach()
list(LENGTH quoted count)
if(count EQUAL 0)
    message(FATAL_ERROR "README.md quotes no output of the player: the test reads the wrong lines")
endif()

execute_process(
    COMMAND ${MAKE_PROGRAM} -n -s -C ${ROOT} run BUILD=${BUILD} DISPLAY= WAYLAND_DISPLAY= ARGS=
    RESULT_VARIABLE status
    OUTPUT_VARIABLE commands
    ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make -n run failed: ${errors}")
endif()
string(REGEX MATCH "[^\n]*/ardyn-player[^\n]*" command "${commands}")
if(command STREQUAL "")
    message(FATAL_ERROR "make -n run names no player command:\n${commands}")
endif()
separate_arguments(command UNIX_COMMAND "${command}")
execute_process(
    COMMAND ${command}
    WORKING_DIRECTORY ${ROOT}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the headless run of make run ended with status ${status}:\n${output}${errors}")
endif()
# Whole lines, compared without the spaces around them.
string(REGEX REPLACE "[ \t\r]*\n[ \t]*" "\n" printed "\n${output}${errors}\n")
foreach(line IN LISTS quoted)
    string(FIND "${printed}" "\n${line}\n" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "README.md quotes \"${line}\", which the player's headless run does not print; it printed:\n${output}${errors}")
    endif()
endforeach()
message("README.md's ${count} quoted lines are the player's")
