# Fails when a source under Runtime/ includes a header of a layer above it:
# nothing in Runtime/ includes the host (Classes/) or the platform stand-ins
# (Platform/); core includes only core; the object model and serialization
# include only each other and core.
#   cmake -DROOT=<repository> -P CheckLayering.cmake
set(allowed_Core "Core")
set(allowed_Objects "Core|Objects|Serialize")
set(allowed_Serialize "Core|Objects|Serialize")
set(violations "")
file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/Runtime/*.h ${ROOT}/Runtime/*.cpp ${ROOT}/Runtime/*.c)
foreach(source ${sources})
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    string(REGEX MATCH "^Runtime/([^/]+)/" _ ${source})
    set(layer ${CMAKE_MATCH_1})
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        if(header MATCHES "^(Classes|Platform)/")
            list(APPEND violations "${source}: ${header}")
        elseif(DEFINED allowed_${layer} AND header MATCHES "^Runtime/"
               AND NOT header MATCHES "^Runtime/(${allowed_${layer}})/")
            list(APPEND violations "${source}: ${header}")
        endif()
    endforeach()
endforeach()
if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "includes of a higher layer:\n  ${text}")
endif()
