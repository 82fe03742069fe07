#pragma once

// A navigation mesh baked by the build from the static geometry of a scene:
// a NavMesh entry of the content may say
//     "navMesh": { "sources": ["ground", "ramp"], "agentRadius": 0.4,
//                  "agentHeight": 2, "agentClimb": 0.5, "maxSlope": 45,
//                  "cellSize": 0.2, "cellHeight": 0.1, "tileSize": 0 }
// Every source names a game object of the content: the triangles of its
// MeshFilter's mesh count in world space, and the heightmap of its
// TerrainCollider's terrain data counts at the object's position (the mesh
// then lists that terrain, so agents stand on its heights). The settings
// other than the sources are optional (the values above are the defaults);
// a tile size of 0 bakes one tile.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class NavMesh;
class Object;

// False (with the reason) when the description has unknown or wrong
// entries, a source is no game object or gives nothing to bake, or nothing
// walkable was found; the mesh is unchanged then.
bool BakeNavMeshContent(NavMesh& navMesh, const nlohmann::json& description,
                        const std::function<Object*(const std::string&)>& findObject, std::string& error);
