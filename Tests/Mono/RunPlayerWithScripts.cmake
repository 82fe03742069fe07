# Runs the player headless on a data folder with script assemblies, then on
# copies of it with the engine assembly missing and a script assembly
# corrupt, and checks what each run prints and its exit status.
#   cmake -DPLAYER=<ardyn-player> -DDATA=<data folder> -DWORK=<scratch folder> -P RunPlayerWithScripts.cmake
function(run_player folder expected_status out)
    execute_process(COMMAND ${PLAYER} -batchmode -frames 3 -datafolder ${folder}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    message("${output}${errors}")
    if(NOT status EQUAL expected_status)
        message(FATAL_ERROR "the player on ${folder} ended with status ${status}, not ${expected_status}")
    endif()
    set(${out} "${output}${errors}" PARENT_SCOPE)
endfunction()

function(expect text pattern)
    string(FIND "${text}" "${pattern}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "missing from the output: ${pattern}")
    endif()
endfunction()

function(expect_not text pattern)
    string(FIND "${text}" "${pattern}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "unexpected in the output: ${pattern}")
    endif()
endfunction()

# The whole data folder: engine and script assemblies load, index 1 never.
run_player(${DATA} 0 output)
expect("${output}" "Mono path[0] = '${DATA}/Managed'")
expect("${output}" "Loading ${DATA}/Managed/ArdynEngine.dll into Ardyn Child Domain")
expect("${output}" "Loading ${DATA}/Managed/MonoTestScripts.dll into Ardyn Child Domain")
expect_not("${output}" "NeverLoaded.dll into")
expect_not("${output}" "(Filename: ")

# Without the engine assembly nothing starts: a clear error and status 1.
file(REMOVE_RECURSE ${WORK})
file(COPY ${DATA}/ DESTINATION ${WORK}/NoEngine)
file(REMOVE ${WORK}/NoEngine/Managed/ArdynEngine.dll)
run_player(${WORK}/NoEngine 1 output)
expect("${output}" "Failed loading assembly Managed/ArdynEngine.dll")
expect("${output}" "Loading script assembly \"Managed/ArdynEngine.dll\" failed!")
expect("${output}" "script assembly loading failed")
expect_not("${output}" "MonoTestScripts.dll into")

# A corrupt script assembly is refused the same way, though the start above
# recorded its undamaged bytes as checked.
file(COPY ${DATA}/ DESTINATION ${WORK}/Corrupt)
file(WRITE ${WORK}/Corrupt/Managed/MonoTestScripts.dll "this is not an assembly")
run_player(${WORK}/Corrupt 1 output)
expect("${output}" "The assembly \"Managed/MonoTestScripts.dll\" is damaged and is not loaded: it is not a PE file")
expect("${output}" "Failed loading assembly Managed/MonoTestScripts.dll")
expect("${output}" "Loading script assembly \"Managed/MonoTestScripts.dll\" failed!")
expect("${output}" "script assembly loading failed")
file(REMOVE_RECURSE ${WORK})
