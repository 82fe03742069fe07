# Fails when a source under Runtime/ includes a header of a layer above its
# own, naming the file, the header and the rule it breaks.
#   cmake -DROOT=<repository> -P CheckLayering.cmake
#
# The layers, lowest first: core; the graphics device; the object model and
# serialization (one cycle, by design); the player; rendering (Graphics,
# Shaders and Camera, one library); the physics modules (above rendering for
# meshes, below animation, which drives their bodies); then the subsystems,
# the scripting host and the bindings, which may include each other and
# everything below. Nothing under Runtime/ includes the host (Classes/) or the
# platform stand-ins (Platform/). A lower layer reaches a higher one through
# an interface it declares (Player/ModuleInterfaces, the player loop's hooks)
# and the higher one installs.
set(layer_Core "Core")
set(layer_GfxDevice "Core|GfxDevice")
set(layer_Objects "Core|Objects|Serialize")
set(layer_Serialize "${layer_Objects}")
set(layer_Player "Core|GfxDevice|Objects|Serialize|Player")
set(layer_rendering "${layer_Player}|Graphics|Shaders|Camera")
set(layer_Graphics "${layer_rendering}")
set(layer_Shaders "${layer_rendering}")
set(layer_Camera "${layer_rendering}")
set(layer_physics "${layer_rendering}|Physics|Physics2D|Mono")
set(layer_Physics "${layer_physics}")
set(layer_Physics2D "${layer_physics}")

set(violations "")
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/Runtime/*.h ${ROOT}/Runtime/*.cpp ${ROOT}/Runtime/*.c)
foreach(source ${sources})
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    string(REGEX MATCH "^Runtime/([^/]+)/" _ ${source})
    set(layer ${CMAKE_MATCH_1})
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        if(header MATCHES "^(Classes|Platform)/")
            list(APPEND violations "${source} includes ${header}: nothing under Runtime/ includes the host or the platform stand-ins")
        elseif(DEFINED layer_${layer} AND header MATCHES "^Runtime/([^/]+)/"
               AND NOT CMAKE_MATCH_1 MATCHES "^(${layer_${layer}})$")
            string(REPLACE "|" ", " allowed "${layer_${layer}}")
            list(APPEND violations "${source} includes ${header}: Runtime/${layer} may include only ${allowed}")
        endif()
    endforeach()
endforeach()
if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "includes of a higher layer (declare an interface in the lower layer instead):\n  ${text}")
endif()
