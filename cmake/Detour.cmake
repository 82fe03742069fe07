# Detour and Recast from Debian's librecast-dev (1.5.1). Its source package is
# not served by the archive mirror this project builds against, so the engine
# links the packaged libraries and supplies what it needs beyond them in an
# engine layer (Runtime/Navigation): the stored tile format with its flags
# word and 32-bit polygon flags is converted to the library's tiles on load,
# heights go through the engine's height query, and the crowd is the engine's
# own, over the library's corridor, boundary, avoidance and proximity grid,
# with the engine's path search and query filter (the library's filter holds
# 16 flags and cannot be derived from in the packaged build). Recast is used
# only by the test fixtures that bake meshes.
find_path(DETOUR_INCLUDE_DIR DetourNavMesh.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)

add_library(ardyn_detour INTERFACE)
target_include_directories(ardyn_detour SYSTEM INTERFACE ${DETOUR_INCLUDE_DIR})
target_link_libraries(ardyn_detour INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY})

add_library(ardyn_recast INTERFACE)
target_include_directories(ardyn_recast SYSTEM INTERFACE ${DETOUR_INCLUDE_DIR})
target_link_libraries(ardyn_recast INTERFACE ${RECAST_LIBRARY})
