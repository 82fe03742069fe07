# The layering check itself: on a scratch tree, each upward include of the
# table fails the check with the file, the header and the rule named, and a
# tree of downward includes passes.
#   cmake -DCHECK=<CheckLayering.cmake> -DWORK=<scratch folder> -P CheckLayeringRefusesUpwardIncludes.cmake
# Each case: the including file, the included header, and whether it breaks a rule.
set(cases
    "Runtime/Core/Log.cpp|Runtime/Objects/Object.h|refused"
    "Runtime/Objects/Object.cpp|Runtime/Player/PlayerLoop.h|refused"
    "Runtime/Serialize/SerializedFile.cpp|Runtime/GfxDevice/GfxDevice.h|refused"
    "Runtime/Player/PlayerLoop.cpp|Runtime/Camera/Camera.h|refused"
    "Runtime/Player/LevelLoading.cpp|Runtime/Text/Font.h|refused"
    "Runtime/Camera/Camera.cpp|Runtime/Mono/MonoBehaviour.h|refused"
    "Runtime/Graphics/Mesh.cpp|Runtime/Animation/Animation.h|refused"
    "Runtime/Shaders/Shader.h|Runtime/Particles/ParticleSystem.h|refused"
    "Runtime/Physics/Rigidbody.cpp|Runtime/Animator/Animator.h|refused"
    "Runtime/Text/Font.cpp|Classes/Ardyn/AppController.h|refused"
    "Runtime/Mono/MonoManager.cpp|Platform/Shell/Window.h|refused"
    "Runtime/Player/PlayerLoop.cpp|Runtime/Player/ModuleInterfaces/IAudio.h|allowed"
    "Runtime/Camera/Camera.cpp|Runtime/Player/PlayerLoop.h|allowed"
    "Runtime/Physics/Rigidbody.cpp|Runtime/Mono/MonoBehaviour.h|allowed"
    "Runtime/Text/Font.cpp|Runtime/IMGUI/GUIState.h|allowed"
    "Runtime/Animator/Animator.cpp|Runtime/Physics/Rigidbody.h|allowed")
foreach(entry ${cases})
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 source)
    list(GET fields 1 header)
    list(GET fields 2 expected)
    file(REMOVE_RECURSE ${WORK})
    file(WRITE ${WORK}/${source} "#include \"Runtime/Core/Log.h\"\n#include \"${header}\"\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
    if(expected STREQUAL "refused")
        if(result EQUAL 0)
            message(FATAL_ERROR "${source} including ${header} passed the layering check")
        endif()
        string(FIND "${output}" "${source} includes ${header}:" at)
        if(at LESS 0)
            message(FATAL_ERROR "the refusal of ${source} including ${header} does not name both:\n${output}")
        endif()
        string(REGEX MATCH "^Runtime/([^/]+)/" _ ${source})
        if(NOT header MATCHES "^(Classes|Platform)/" AND NOT output MATCHES "Runtime/${CMAKE_MATCH_1} may include only")
            message(FATAL_ERROR "the refusal of ${source} including ${header} does not give the rule:\n${output}")
        endif()
    elseif(NOT result EQUAL 0)
        message(FATAL_ERROR "${source} including ${header} was refused:\n${output}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
