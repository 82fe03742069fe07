# The life cycle of scene scripts with coroutines, also started by name: the
# calls and resumptions in the order they happened.
run_player(output FRAMES 60)
set(events "")
string(REPLACE "\n" ";" lines "${output}")
foreach(line ${lines})
    if(line MATCHES "^life (.*)$")
        list(APPEND events "${CMAKE_MATCH_1}")
    endif()
endforeach()
message("life cycle: ${events}")

# Lines of one object, in order.
function(expect_sequence who expected)
    set(have "")
    foreach(event ${events})
        if(event MATCHES "^${who} (.*)$")
            list(APPEND have "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(NOT have STREQUAL expected)
        message(FATAL_ERROR "${who}: '${have}', expected '${expected}'")
    endif()
endfunction()

expect_sequence(Runner "Awake;OnEnable;Start;after a frame;after a fixed step;at the end of a frame;inner begins;inner ends;after the inner coroutine;after a quarter second;done")
expect_sequence(Doomed "waits;OnDisable;OnDestroy")
expect_sequence(Late "Awake;OnEnable;Start")
# Coroutines started by their names: the first step inside the start, the
# rest a frame later.
expect_sequence(ByName "Start;counted 3 begins;plain begins;counted resumes;plain resumes")
# The disabled behaviour woke at load, before any Start, and was enabled by the runner.
list(FIND events "Late Awake" late_awake)
list(FIND events "Runner Start" runner_start)
list(FIND events "Runner after the inner coroutine" enabling)
list(FIND events "Late OnEnable" late_enable)
if(NOT late_awake LESS runner_start OR NOT enabling LESS late_enable)
    message(FATAL_ERROR "out of order: ${events}")
endif()
