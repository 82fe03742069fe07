# An engine assembly whose Vector3 is larger than the player's mirror of it:
# the player refuses to start, naming the value, rather than letting internal
# calls write past it.
#   cmake -DPLAYER=<ardyn-player> -DMCS=<mcs> -DSOURCES=<Managed/ArdynEngine> -DDATA=<data folder with scripts>
#         -DWORK=<scratch folder> -P RunPlayerWithMismatchedValues.cmake
file(REMOVE_RECURSE ${WORK})
file(COPY ${DATA}/ DESTINATION ${WORK}/Data)
file(GLOB_RECURSE sources ${SOURCES}/*.cs)
list(FILTER sources EXCLUDE REGEX "/Vector3\\.cs$")
file(READ ${SOURCES}/Vector3.cs vector3)
string(REPLACE "    public struct Vector3\n"
    "    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Sequential, Size = 16)]\n    public struct Vector3\n"
    vector3 "${vector3}")
file(WRITE ${WORK}/Vector3.cs "${vector3}")
execute_process(COMMAND ${MCS} -nologo -target:library -unsafe -nowarn:414,169,649
        -out:${WORK}/Data/Managed/ArdynEngine.dll ${sources} ${WORK}/Vector3.cs
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the mismatched engine assembly did not compile: ${output}${errors}")
endif()

set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
execute_process(COMMAND ${PLAYER} -batchmode -frames 2 -datafolder ${WORK}/Data
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 1)
    message(FATAL_ERROR "the player ended with status ${status}, not 1")
endif()
foreach(expected "ArdynEngine.Vector3 has 16 bytes, its native mirror 12: internal calls would corrupt it"
        "the engine assembly's value types do not match the player's")
    string(FIND "${output}${errors}" "${expected}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "the player did not say '${expected}'")
    endif()
endforeach()
if(output MATCHES "update in frame")
    message(FATAL_ERROR "scripts ran on the mismatched engine assembly")
endif()
file(REMOVE_RECURSE ${WORK})
