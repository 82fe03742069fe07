# The content builder given relative folders, as a user types them: a scene
# with scripts is written (its script fields need the assemblies, which load
# from the data folder), and the player runs the result.
#   cmake -DBUILDER=<ardyn-content-builder> -DPLAYER=<ardyn-player> -DCONTENT=<content folder>
#         -DMANAGED=<folder with the scene's assemblies> -DWORK=<scratch folder> -P RunContentBuilderRelative.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Out/Managed)
file(COPY ${CONTENT}/ DESTINATION ${WORK}/Content)
file(GLOB assemblies ${MANAGED}/*.dll)
file(COPY ${assemblies} DESTINATION ${WORK}/Out/Managed)

execute_process(COMMAND ${BUILDER} Content Out WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/Out/mainData)
    message(FATAL_ERROR "the builder did not write the relative data folder Out (status ${status})")
endif()

execute_process(COMMAND ${PLAYER} -batchmode -frames 2 -datafolder Out WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT status EQUAL 0 OR NOT output MATCHES "update in frame 2")
    message(FATAL_ERROR "the player did not run the scripts of the written data folder (status ${status})")
endif()
