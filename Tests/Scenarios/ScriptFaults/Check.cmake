# Scripts that misbehave: each case runs the player for a few frames, and the
# player ends cleanly, with the case's one message and no line printed over
# and over.
function(run_case out)
    cmake_parse_arguments(ARG "" "CASE;FRAMES" "ARGS" ${ARGN})
    if(NOT ARG_FRAMES)
        set(ARG_FRAMES 3)
    endif()
    set(ENV{FAULT_CASE} "${ARG_CASE}")
    message("== case '${ARG_CASE}' ${ARG_ARGS}")
    run_player(output FRAMES ${ARG_FRAMES} TIMEOUT 60 ARGS ${ARG_ARGS})
    expect_no_line_repeated("${output}" 10)
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

# A camera destroys itself, its game object or the game object above it in
# its own OnPreCull, OnPreRender or OnPostRender, drawing or not: the
# destruction waits for the end of the frame, with a warning, and the next
# frame finds it done.
foreach(row "camera;-nographics;gone, its game object still there, the rig still there"
        "camera;drawn;gone, its game object still there, the rig still there"
        "object;-nographics;gone, its game object gone, the rig still there"
        "object;drawn;gone, its game object gone, the rig still there"
        "parent;drawn;gone, its game object gone, the rig gone")
    list(GET row 0 what)
    list(GET row 1 graphics)
    if(graphics STREQUAL "drawn")
        set(graphics)
    endif()
    list(GET row 2 after)
    foreach(when OnPreCull OnPreRender OnPostRender)
        run_case(output CASE "camera ${when} ${what}" ARGS ${graphics})
        expect_line("${output}" "^${when} destroyed the ${what}$")
        expect_line("${output}" "^DestroyImmediate of '(Eye|Rig)' is put off to the end of the frame: the engine is still using it")
        expect_line("${output}" "^frame 2: camera ${after}$")
    endforeach()
endforeach()

# Awake adding another of its own behaviour, and a message handler sending its
# message upwards again: each is refused at the engine's depth limit with one
# error naming the call, and the frame goes on at once.
foreach(row "add itself;^AddComponent in Awake made 6[0-9] behaviours$;AddComponent on 'AddsItself'"
        "message upwards;^SendMessageUpwards recursion ended at depth 6[0-9]$;SendMessageUpwards 'Again' on 'MessagesUpwards'")
    list(GET row 0 case)
    list(GET row 1 result)
    list(GET row 2 call)
    run_case(output CASE "${case}" ARGS -nographics)
    expect_line("${output}" "${result}")
    expect_line("${output}" "^${call} is refused: calls from scripts into the engine nest 64 deep")
endforeach()

# Recursion in managed code alone overflows the stack in each of three frames:
# caught by the script each time, or thrown out of Update and reported with
# its stack trace shortened, and the script runs on.
run_case(output CASE "overflow caught" FRAMES 5 ARGS -nographics)
foreach(frame 1 2 3)
    expect_line("${output}" "^stack overflow ${frame} caught by the script$")
endforeach()
expect_line("${output}" "^the script runs on after 3 stack overflows$")
run_case(output CASE "overflow thrown" FRAMES 5 ARGS -nographics)
string(REGEX MATCHALL "StackOverflowException: [^\n]*\n  at Scenarios.Overflows.Deeper [^\n]*\n  \\(and the frame above [0-9]+ times more\\)\n"
    reports "${output}")
list(LENGTH reports count)
if(NOT count EQUAL 3)
    message(FATAL_ERROR "${count} stack overflows were reported, with their stack traces shortened, not 3")
endif()
expect_line("${output}" "^the script runs on after 3 stack overflows$")
expect_no_line("${output}" "^Stack overflow")

# The methods that passed the runtime's check are kept in the player's cache
# folder for the next start; the damaged assemblies below start with the
# undamaged one's methods kept (the case's own method among them), and each
# is checked in full again.
set(ENV{FAULT_CASE} bystander)
run_player(output FRAMES 3 TIMEOUT 60 ARGS -nographics)
file(GLOB_RECURSE kept ${WORK}/cache/*ArdynVerifiedMethods)
if(NOT kept)
    message(FATAL_ERROR "a start left no record of the methods that passed the runtime's check in ${WORK}/cache")
endif()

# One byte of the scripts' assembly changed, and the player runs on. A class
# made a COM import, which the runtime would make through a proxy that throws
# where nothing catches it (on the loading thread, as the scene loads): the
# behaviour is refused, the stored class is not read, the script's own "new"
# throws to the script. An instruction changed to load a float local where the
# method tested its flag, a method the runtime's compiler would abort on: the
# runtime's check refuses the method, and its caller gets the exception.
foreach(row "Bystander|typeflags Managed/ScenarioScripts.dll Bystander 1000|^The class named 'Scenarios.Bystander' is a COM import or a context-bound class, which a script can't be!$"
        "BystanderSettings|typeflags Managed/ScenarioScripts.dll BystanderSettings 1000|^the bystander starts with no settings$"
        "Helper|typeflags Managed/ScenarioScripts.dll Helper 1000|^DllNotFoundException: ole32.dll"
        "FloatOnTheBranch|bytes Managed/ScenarioScripts.dll 0a0316023907 0a0316083907|^VerificationException: Error verifying Scenarios.Helper:Pick \\(bool,Scenarios.Helper\\): Argument type Float[0-9]+ not valid for brtrue/brfalse")
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 name)
    list(GET row 1 damage)
    list(GET row 2 result)
    message("== ${name}: ${damage}")
    separate_arguments(damage)
    set(damaged ${WORK}/Damaged${name})
    file(REMOVE_RECURSE ${damaged})
    file(COPY ${DATA}/ DESTINATION ${damaged})
    execute_process(COMMAND ${PYTHON3} ${SCENARIO_TOOLS}/../Player/DamageDataFolder.py ${damaged} ${damage}
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the scripts' assembly could not be changed for the case ${name}")
    endif()
    set(ENV{FAULT_CASE} bystander)
    run_player(output FRAMES 3 TIMEOUT 60 DATAFOLDER ${damaged} ARGS -nographics)
    expect_no_line_repeated("${output}" 10)
    expect_line("${output}" "${result}")
endforeach()
