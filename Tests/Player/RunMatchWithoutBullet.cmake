# Plays the start of a match headless (the menu's "1 PLAYER" tap, then side
# A's key) and then a scene of falling 3D bodies, each with the dynamic
# loader's record of the files it maps (LD_DEBUG=files), and checks that the
# match (a 2D game) never maps the physics kit's module or Bullet, while the
# 3D scene maps both and still plays (its ball lands on its ground).
#   cmake -DPLAYER=<ardyn-player> -DWORK=<scratch folder> -DFRAMES=<n>
#         -DBODIES=<data folder of the 3D scene> -P RunMatchWithoutBullet.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../Scenarios/PlayableMatch/Inputs.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
write_match_input(${WORK}/match.input)

# run_with_loader_record(<name> <mapped files variable> <log variable> <switches>...)
function(run_with_loader_record name files_out log_out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=files LD_DEBUG_OUTPUT=${WORK}/${name}.files
            ${PLAYER} -batchmode -nographics ${ARGN} -prefs ${WORK}/${name}.prefs
        WORKING_DIRECTORY ${WORK}
        RESULT_VARIABLE status
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message("${output}${errors}")
        message(FATAL_ERROR "the ${name} run ended with status ${status}")
    endif()
    # The record is one file per process: LD_DEBUG_OUTPUT plus ".<pid>".
    file(GLOB records ${WORK}/${name}.files.*)
    set(mapped "")
    foreach(record ${records})
        file(STRINGS ${record} lines REGEX "file=")
        list(APPEND mapped ${lines})
    endforeach()
    if(NOT mapped MATCHES "libc\\.so")
        message(FATAL_ERROR "the ${name} run left no record of the files it mapped")
    endif()
    set(${files_out} "${mapped}" PARENT_SCOPE)
    set(${log_out} "${output}${errors}" PARENT_SCOPE)
endfunction()

run_with_loader_record(match mapped log -frames ${FRAMES} -seed 3 -input ${WORK}/match.input)
foreach(library libardyn_physicskit libBullet libLinearMath)
    if(mapped MATCHES "file=[^ ]*${library}")
        message(FATAL_ERROR "the match mapped ${library}: ${CMAKE_MATCH_0}")
    endif()
endforeach()

run_with_loader_record(bodies mapped log -frames 60 -datafolder ${BODIES})
foreach(library libardyn_physicskit\\.so libBulletDynamics)
    if(NOT mapped MATCHES "file=[^ ]*${library}")
        message("${log}")
        message(FATAL_ERROR "the 3D scene did not map ${library}")
    endif()
endforeach()
if(NOT log MATCHES "collision Ball enter Ground")
    message("${log}")
    message(FATAL_ERROR "the 3D scene's ball did not land")
endif()
if(log MATCHES "Couldn't load physics")
    message("${log}")
    message(FATAL_ERROR "the 3D scene could not load its physics")
endif()
