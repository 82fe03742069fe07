# Runs one scenario: sets up a scratch folder for the player's user folders,
# defines the helpers below and hands over to the scenario's Check.cmake.
#   cmake -DPLAYER=<ardyn-player> -DDATA=<data folder> -DSCENARIO=<scenario folder>
#         -DCHECK=<its check script> -DWORK=<scratch folder>
#         -DSUPPRESSIONS=<valgrind suppression files>
#         -DBUILDER=<ardyn-content-builder> -DGENERATED=<generated-content folder>
#         -DPYTHON3=<the build's Python interpreter, for the picture checks>
#         -DHOOKS=<the folder of the libraries a scenario loads into the player> -P RunScenario.cmake
set(SCENARIO_TOOLS ${CMAKE_CURRENT_LIST_DIR})
# The checkers beside this file and the scenarios' own scripts use Python's
# standard library only: the interpreter starts without the site's packages
# (-S), whose start-up hooks can cost more than a small check.
set(PYTHON3 ${PYTHON3} -S)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/config ${WORK}/cache ${WORK}/data ${WORK}/runtime)
# Preferences, caches and documents stay in the scratch folder, and so do the
# sockets and locks of the sound server's client library: without a runtime
# folder it makes a fresh one in /tmp for every run and leaves it there.
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)
set(ENV{XDG_DATA_HOME} ${WORK}/data)
set(ENV{XDG_RUNTIME_DIR} ${WORK}/runtime)

# find_windowed_programs(<missing variable> <program>...): finds each program
# (as found_<program>, in the caller's scope); the variable receives those
# missing, joined, and then the line is printed that the scenario tests'
# SKIP_REGULAR_EXPRESSION turns into a skip.
macro(find_windowed_programs missing)
    set(${missing})
    foreach(program ${ARGN})
        find_program(found_${program} ${program})
        if(NOT found_${program})
            list(APPEND ${missing} ${program})
        endif()
    endforeach()
    if(${missing})
        list(JOIN ${missing} ", " ${missing})
        message("scenario skipped: the windowed run needs ${${missing}}, which is missing (tools/install-deps installs it)")
    endif()
endmacro()

# run_player(<output variable> FRAMES <n> [INPUT <file in the scenario folder>] [WINDOWED] [VALGRIND]
#            [TIMEOUT <seconds>] [DATAFOLDER <another data folder>] [ARGS <further switches>...]
#            [LAUNCHER <program and arguments that run the player>...])
# Runs the player headless for n frames, or WINDOWED in an SDL window on a
# private X server (the variable stays empty when xvfb-run, Xvfb or xauth is
# missing: the test is skipped), or headless under valgrind's leak check; a
# status other than 0, or a run longer than the time-out, fails the scenario.
# A check of the game's state that checks no picture sets NOTHING_DRAWN: its
# headless runs then draw nothing (-nographics).
# A LAUNCHER (a headless run's only) runs the player under limits of its
# own, as prlimit does. The variable receives standard output and error.
function(run_player out)
    cmake_parse_arguments(ARG "WINDOWED;VALGRIND" "FRAMES;INPUT;TIMEOUT;DATAFOLDER" "ARGS;LAUNCHER" ${ARGN})
    set(data ${DATA})
    if(ARG_DATAFOLDER)
        set(data ${ARG_DATAFOLDER})
    endif()
    set(timeout)
    if(ARG_TIMEOUT)
        set(timeout TIMEOUT ${ARG_TIMEOUT})
    endif()
    if(ARG_WINDOWED)
        # xvfb-run needs xauth as well as the server.
        find_windowed_programs(missing xvfb-run Xvfb xauth)
        if(missing)
            return()
        endif()
        set(command ${found_xvfb-run} -a -s "-screen 0 1280x720x24" ${PLAYER} -frames ${ARG_FRAMES} -datafolder ${data})
    else()
        set(command ${PLAYER} -batchmode -frames ${ARG_FRAMES} -datafolder ${data})
    endif()
    if(ARG_VALGRIND)
        find_program(VALGRIND valgrind REQUIRED)
        set(checker ${VALGRIND} --quiet --error-exitcode=99 --leak-check=full --keep-debuginfo=yes
            --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect)
        foreach(file ${SUPPRESSIONS})
            list(APPEND checker --suppressions=${file})
        endforeach()
        list(PREPEND command ${checker})
    endif()
    if(ARG_INPUT)
        list(APPEND command -input ${SCENARIO}/${ARG_INPUT})
    endif()
    list(APPEND command ${ARG_ARGS})
    if(ARG_LAUNCHER AND NOT ARG_WINDOWED)
        list(PREPEND command ${ARG_LAUNCHER})
    endif()
    list(FIND command -nographics without_graphics)
    if(NOTHING_DRAWN AND NOT ARG_WINDOWED AND NOT ARG_VALGRIND AND without_graphics LESS 0)
        list(APPEND command -nographics)
    endif()
    execute_process(COMMAND ${command} WORKING_DIRECTORY ${WORK} ${timeout}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message("${output}${errors}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the player ended with status ${status}")
    endif()
    set(${out} "${output}${errors}" PARENT_SCOPE)
endfunction()

# clear_preferences(): the next run starts with an empty preference store.
function(clear_preferences)
    file(REMOVE_RECURSE ${WORK}/config)
    file(MAKE_DIRECTORY ${WORK}/config)
endfunction()

# expect_line(<output> <regular expression> [<variable>])
# The output has a line matching the expression; the variable receives its
# first group.
function(expect_line output pattern)
    string(REPLACE "\n" ";" lines "${output}")
    foreach(line ${lines})
        if(line MATCHES "${pattern}")
            if(ARGC GREATER 2)
                set(${ARGV2} "${CMAKE_MATCH_1}" PARENT_SCOPE)
            endif()
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no line of the player's output matches '${pattern}'")
endfunction()

# expect_no_line(<output> <regular expression>)
function(expect_no_line output pattern)
    string(REPLACE "\n" ";" lines "${output}")
    foreach(line ${lines})
        if(line MATCHES "${pattern}")
            message(FATAL_ERROR "the player printed '${line}'")
        endif()
    endforeach()
endfunction()

# expect_no_line_repeated(<output> <most>)
# No line of the output appears more than <most> times: a fault that is
# reported once per frame or per call floods the log.
function(expect_no_line_repeated output most)
    string(REPLACE ";" "," output "${output}")
    string(REPLACE "\n" ";" lines "${output}")
    foreach(line ${lines})
        string(MD5 key "${line}")
        if(NOT DEFINED seen_${key})
            set(seen_${key} 0)
        endif()
        math(EXPR seen_${key} "${seen_${key}} + 1")
        if(seen_${key} GREATER most)
            message(FATAL_ERROR "the player printed '${line}' more than ${most} times")
        endif()
    endforeach()
endfunction()

# expect_quit_on_window_loss(<output> <preferences file>)
# The player took the desktop's destroying of its window as a quit and kept
# the run's preferences (the device classes the sound manager writes).
function(expect_quit_on_window_loss output prefs_file)
    expect_line("${output}" "^The window was destroyed by the desktop: the player quits$")
    file(READ ${prefs_file} prefs)
    if(NOT prefs MATCHES "\ni PlatformFlag=1\n")
        message(FATAL_ERROR "the preferences of the run were not kept:\n${prefs}")
    endif()
endfunction()

# check_picture(<checker script> <what it failed> <png file> <argument>...)
# Runs one of the picture checkers beside this file on the picture and fails
# the scenario with the message when it finds the picture off.
function(check_picture script failure file)
    execute_process(COMMAND ${PYTHON3} ${SCENARIO_TOOLS}/${script} ${file} ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message("${file}: ${output}${errors}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the picture ${file} ${failure}")
    endif()
endfunction()

# expect_pixels(<png file> <tolerance> <X,Y=R,G,B>...)
# Each point of the picture (pixels from its top left) has the colour, each
# channel within the tolerance; fails with the colours found otherwise.
function(expect_pixels file tolerance)
    check_picture(PixelCheck.py "does not have the colours expected" ${file} ${tolerance} ${ARGN})
endfunction()

# expect_regions(<png file> <background R,G,B> <item>...)
# Where the picture holds drawn pixels: "lit:X0,Y0,X1,Y1" has some,
# "dark:X0,Y0,X1,Y1" none, "runs:Y,X0,X1=N" has N separate runs of them along
# row Y (see RegionCheck.py); fails with what it found otherwise.
function(expect_regions file background)
    check_picture(RegionCheck.py "does not have drawn pixels where expected" ${file} ${background} ${ARGN})
endfunction()

# expect_same_pictures(<png a> <png b> <tolerance> <drawn>)
# Every pixel of b is a's within the tolerance per channel, and at least
# <drawn> pixels of a are not its background (its top-left colour).
function(expect_same_pictures a b tolerance drawn)
    execute_process(COMMAND ${PYTHON3} ${SCENARIO_TOOLS}/PictureMatch.py same ${a} ${b} ${tolerance} ${drawn}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message("${a} against ${b}: ${output}${errors}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the pictures ${a} and ${b} differ")
    endif()
endfunction()

# expect_different_pictures(<png a> <png b> <count> [<X0,Y0,X1,Y1>])
# At least <count> pixels differ by more than 1 in some channel, within the
# rectangle when one is given.
function(expect_different_pictures a b count)
    execute_process(COMMAND ${PYTHON3} ${SCENARIO_TOOLS}/PictureMatch.py differ ${a} ${b} ${count} ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message("${a} against ${b}: ${output}${errors}")
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the pictures ${a} and ${b} are too alike")
    endif()
endfunction()

# wav_peak(<wav file> <start seconds> <length seconds or "end"> <variable>)
# The variable receives the largest sample magnitude (0 to 1) of that part of
# the file, as `sox FILE -n trim ... stat` reports it.
function(wav_peak file start length out)
    find_program(SOX sox REQUIRED)
    set(trim trim ${start})
    if(NOT length STREQUAL "end")
        list(APPEND trim ${length})
    endif()
    execute_process(COMMAND ${SOX} ${file} -n ${trim} stat
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE report)
    if(NOT status EQUAL 0 OR NOT report MATCHES "Maximum amplitude: +([0-9.]+)")
        message(FATAL_ERROR "sox cannot read ${file}: ${report}")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# ms_to_seconds(<milliseconds> <variable>): "1234" gives "1.234".
function(ms_to_seconds ms out)
    math(EXPR whole "${ms} / 1000")
    math(EXPR part "${ms} % 1000 + 1000")
    string(SUBSTRING "${part}" 1 3 part)
    set(${out} "${whole}.${part}" PARENT_SCOPE)
endfunction()

include(${CHECK})

