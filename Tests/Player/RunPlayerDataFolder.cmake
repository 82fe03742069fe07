# Starts the player with a data folder given relative to the folder it is
# started in: a folder that holds the data runs, a folder that does not is
# refused with the path of the "mainData" it looked for.
#   cmake -DPLAYER=<ardyn-player> -DDATA=<built data folder> -DWORK=<scratch folder> -P RunPlayerDataFolder.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/start)
file(COPY ${DATA}/ DESTINATION ${WORK}/Data)

execute_process(
    COMMAND ${PLAYER} -batchmode -frames 5 -datafolder ../Data
    WORKING_DIRECTORY ${WORK}/start
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0 OR NOT output MATCHES "Initialize engine version: ")
    message(FATAL_ERROR "the player did not run from the relative data folder ../Data (status ${status})")
endif()
# The command of the README's example (make run ARGS="-frames 5").
if(NOT output MATCHES "The player ran 5 frames headless")
    message(FATAL_ERROR "-frames 5 did not run exactly 5 frames")
endif()

execute_process(
    COMMAND ${PLAYER} -batchmode -frames 5 -datafolder Nowhere
    WORKING_DIRECTORY ${WORK}/start
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message("${output}${errors}")
if(status EQUAL 0)
    message(FATAL_ERROR "the player ran without a data folder")
endif()
string(FIND "${output}" "No mainData file was found, quitting player!\n   (looked for ${WORK}/start/Nowhere/mainData)" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the refusal does not name the path the player tried")
endif()
file(REMOVE_RECURSE ${WORK})
