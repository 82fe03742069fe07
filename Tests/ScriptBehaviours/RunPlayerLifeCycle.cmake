# Runs the player headless on a data folder whose scene carries script
# behaviours (enabled, disabled, on an inactive game object, one whose Awake
# throws, one added and one destroyed by a director script at run time) and
# checks the order of their life-cycle calls.
#   cmake -DPLAYER=<ardyn-player> -DDATA=<data folder> -P RunPlayerLifeCycle.cmake
execute_process(COMMAND ${PLAYER} -batchmode -frames 10 -datafolder ${DATA}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status}")
endif()

# The scripts' own lines, in the order they printed them.
string(REPLACE "\n" ";" lines "${output}")
set(events "")
foreach(line ${lines})
    if(line MATCHES "^(probe|director) ")
        list(APPEND events "${line}")
    endif()
endforeach()

# The calls one object received, in order, without frame numbers.
function(calls_of name out)
    set(result "")
    foreach(line ${events})
        if(line MATCHES "^probe ${name} ([A-Za-z]+) [0-9]+$")
            list(APPEND result ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(expect_calls name expected)
    calls_of(${name} calls)
    list(LENGTH expected count)
    list(LENGTH calls have)
    if(have LESS count)
        message(FATAL_ERROR "${name} received '${calls}', expected it to begin with '${expected}'")
    endif()
    list(SUBLIST calls 0 ${count} begin)
    if(NOT begin STREQUAL expected)
        message(FATAL_ERROR "${name} received '${calls}', expected it to begin with '${expected}'")
    endif()
endfunction()

# Where the first line with the text is among the scripts' lines.
function(position_of pattern out)
    set(index 0)
    foreach(line ${events})
        if(line MATCHES "${pattern}")
            set(${out} ${index} PARENT_SCOPE)
            return()
        endif()
        math(EXPR index "${index} + 1")
    endforeach()
    message(FATAL_ERROR "no line matches ${pattern}")
endfunction()

function(expect_before first second)
    position_of("${first}" a)
    position_of("${second}" b)
    if(NOT a LESS b)
        message(FATAL_ERROR "'${first}' should come before '${second}'")
    endif()
endfunction()

# Enabled and active at load: Awake and OnEnable while loading, Start before the first update.
expect_calls(Awake "Awake;OnEnable;Start;Update")
# Destroy with no delay disables at once; the destruction follows.
expect_before("^director destroys Awake" "^probe Awake OnDisable")
expect_calls(Awake "Awake;OnEnable;Start;Update;OnDisable;OnDestroy")
# Disabled at load: Awake only, until a script enables it.
expect_calls(Dormant "Awake;OnEnable;Start;Update")
expect_before("^probe Dormant Awake" "^director enables Dormant")
expect_before("^director enables Dormant" "^probe Dormant OnEnable")
# On an inactive game object: nothing until the game object is activated.
expect_calls(Sleeper "Awake;OnEnable;Start;Update")
expect_before("^director activates Sleeper" "^probe Sleeper Awake")
# Added at run time.
expect_calls(Added "Awake;OnEnable;Start;Update")
expect_before("^director adds Added" "^probe Added Awake")
# A throwing Awake disables the behaviour: OnDisable, no OnEnable, no Start.
expect_calls(Thrower "Awake;OnDisable")
calls_of(Thrower thrower)
foreach(never OnEnable Start Update)
    list(FIND thrower ${never} found)
    if(NOT found EQUAL -1)
        message(FATAL_ERROR "Thrower received ${never}: '${thrower}'")
    endif()
endforeach()
string(FIND "${output}${errors}" "awake failed on purpose" thrown)
if(thrown EQUAL -1)
    message(FATAL_ERROR "the exception of the throwing Awake was not logged")
endif()
