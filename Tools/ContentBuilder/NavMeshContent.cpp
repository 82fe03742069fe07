/*
 * Turns the JSON description of a navigation mesh into baked data stored in a NavMesh. The
 * settings are read and checked against one table first, because adding a heightmap already needs
 * the cell height. Each source then appends its triangles to one shared Geometry, which is baked
 * once after the last source. In that Geometry a vertex is three floats, a triangle three indices
 * and one area entry, and the helpers here keep those three arrays in step. The NavMesh is written
 * only after the last check has passed.
 */
#include "Tools/ContentBuilder/NavMeshContent.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tools/NavMeshBaker/NavMeshBaker.h"

using nlohmann::json;

namespace
{
struct NumberSetting
{
    const char* name;
    // A pointer to member, so the parsing loop can store any setting without a branch for each
    // name.
    float NavMeshBaker::Settings::*field;
    // Values must lie above (or, for the tile size, at or above) this.
    float above;
    // Lets the bound itself pass: with a bound of 0, agentClimb may be 0 while cellSize may not.
    bool orZero;
};

// Apart from "sources", a key without a row here is refused as unknown, so a new setting needs its
// row. The table holds lower bounds only; maxSlope's upper bound is checked after the loop.
const NumberSetting kSettings[] = {
    {"agentRadius", &NavMeshBaker::Settings::agentRadius, 0.0f, false},
    {"agentHeight", &NavMeshBaker::Settings::agentHeight, 0.0f, false},
    {"agentClimb", &NavMeshBaker::Settings::agentClimb, 0.0f, true},
    {"maxSlope", &NavMeshBaker::Settings::maxSlope, 0.0f, false},
    {"cellSize", &NavMeshBaker::Settings::cellSize, 0.0f, false},
    {"cellHeight", &NavMeshBaker::Settings::cellHeight, 0.0f, false},
    {"tileSize", &NavMeshBaker::Settings::tileSize, 0.0f, true},
};

// The world-space triangles of a mesh.
void AddMesh(NavMeshBaker::Geometry& geometry, const Mesh& mesh, const Matrix4x4f& toWorld)
{
    // Sized beforehand, since GetVertices fills a bare pointer.
    dynamic_array<Vector3f> vertices(size_t(mesh.GetVertexCount()), kMemTempAlloc);
    mesh.GetVertices(vertices.data());
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    mesh.GetTriangles(triangles);
    // The mesh counts its vertices from 0, so its indices are shifted by the vertices already
    // gathered. With 12 floats present, base is 4 and the mesh's index 2 becomes 6. It has to be
    // taken before the loop below appends.
    const int base = int(geometry.vertices.size() / 3);
    for (const Vector3f& v : vertices)
    {
        const Vector3f p = toWorld.MultiplyPoint3(v);
        geometry.vertices.insert(geometry.vertices.end(), {p.x, p.y, p.z});
    }
    for (uint32_t index : triangles)
        geometry.triangles.push_back(base + int(index));
    // Only the new triangles get -1; entries of earlier sources stay. Growing from 6 to 15 indices
    // takes the areas from 2 to 5.
    geometry.areas.resize(geometry.triangles.size() / 3, -1);
}

// Two triangles per heightmap cell, wound so that the ground faces up, a
// little below the ground: Recast puts the surface it bakes up to a cell
// height above what it rasterises, and its detail mesh up to its sample
// error (a cell height) above that, while the height query takes the
// height nearest a probe raised above the point, so a baked surface above
// the terrain would win over the terrain's own heights. Lowered by two cell
// heights it lies at or below the ground, and agents stand on the terrain.
void AddHeightmap(NavMeshBaker::Geometry& geometry, const Heightmap& heightmap, Vector3f position,
                  float cellHeight)
{
    // Lowers the by-value copy only; the caller records the terrain at its true position.
    position.y -= 2.0f * cellHeight;
    const int width = heightmap.GetWidth(), depth = heightmap.GetHeightSamples();
    const Vector3f& scale = heightmap.GetScale();
    const int base = int(geometry.vertices.size() / 3);
    for (int x = 0; x < width; ++x)
    {
        for (int z = 0; z < depth; ++z)
        {
            // The object's position is the only part of its Transform that counts here; rotation
            // and scale are not applied to a terrain.
            geometry.vertices.insert(geometry.vertices.end(), {position.x + x * scale.x,
                                                               position.y + heightmap.GetHeight(x, z),
                                                               position.z + z * scale.z});
        }
    }
    // The last sample on each axis starts no cell, so a map one sample wide or deep adds vertices
    // but no triangles.
    for (int x = 0; x + 1 < width; ++x)
    {
        for (int z = 0; z + 1 < depth; ++z)
        {
            // Relies on z being the inner loop above. With base 0 and depth 3, the cell at x 1, z
            // 1 has a 4, b 5, c 7 and d 8, giving the triangles 4, 5, 8 and 4, 8, 7.
            const int a = base + x * depth + z, b = a + 1, c = a + depth, d = c + 1;
            geometry.triangles.insert(geometry.triangles.end(), {a, b, d, a, d, c});
        }
    }
    geometry.areas.resize(geometry.triangles.size() / 3, -1);
}
} // namespace

bool BakeNavMeshContent(NavMesh& navMesh, const json& description,
                        const std::function<Object*(const std::string&)>& findObject, std::string& error)
{
    if (!description.is_object())
    {
        error = "\"navMesh\" must be an object";
        return false;
    }
    NavMeshBaker::Settings settings;
    for (auto it = description.begin(); it != description.end(); ++it)
    {
        if (it.key() == "sources")
            continue;
        const NumberSetting* setting = nullptr;
        for (const NumberSetting& known : kSettings)
            setting = it.key() == known.name ? &known : setting;
        if (setting == nullptr)
        {
            error = "unknown entry '" + it.key() + "' of a navigation mesh";
            return false;
        }
        // Anything that is not a number becomes NAN, so the finite check below refuses it with the
        // same message as a value out of range.
        const float value = it.value().is_number() ? it.value().get<float>() : NAN;
        if (!std::isfinite(value) || !(value > setting->above || (setting->orZero && value == setting->above)))
        {
            error = std::string("the navigation mesh's ") + setting->name + " is " + it.value().dump() + "; it is " +
                    (setting->orZero ? "a number of 0 or more" : "a number above 0");
            return false;
        }
        settings.*(setting->field) = value;
    }
    if (settings.maxSlope >= 90.0f)
    {
        // Indexing a const json with an absent key is undefined, but the default slope of 45 never
        // gets here, so the key is present.
        error = "the navigation mesh's maxSlope is " + description["maxSlope"].dump() + "; it lies below 90 degrees";
        return false;
    }
    // An absent key yields null, which is no array, so absent, mistyped and empty sources share
    // one message.
    const json sources = description.value("sources", json());
    if (!sources.is_array() || sources.empty())
    {
        error = "a navigation mesh names its \"sources\": the ids of the game objects it is baked from";
        return false;
    }

    NavMeshBaker::Geometry geometry;
    dynamic_array<HeightmapData> heightmaps(kMemNavigation);
    for (const json& source : sources)
    {
        // A source that is not a string is never looked up. The null then passes through the cast,
        // and the check below covers it together with an unknown id and an object of another type.
        Object* object = source.is_string() ? findObject(source.get<std::string>()) : nullptr;
        Ardyn::GameObject* gameObject = dynamic_cast<Ardyn::GameObject*>(object);
        if (gameObject == nullptr || gameObject->GetTransform() == nullptr)
        {
            error = "the navigation mesh's source " + source.dump() + " is no game object with a Transform";
            return false;
        }
        // One object may give both a mesh and a terrain; either is enough, and a component whose
        // reference resolves to nothing does not count.
        bool found = false;
        Transform& transform = *gameObject->GetTransform();
        if (MeshFilter* filter = static_cast<MeshFilter*>(gameObject->GetComponentOfClass(ClassID::MeshFilter)))
        {
            if (Mesh* mesh = filter->GetSharedMesh().Resolve())
            {
                AddMesh(geometry, *mesh, transform.GetLocalToWorldMatrix());
                found = true;
            }
        }
        if (TerrainCollider* collider =
                static_cast<TerrainCollider*>(gameObject->GetComponentOfClass(ClassID::TerrainCollider)))
        {
            if (TerrainData* terrain = collider->GetTerrainData().Resolve())
            {
                const Vector3f position = transform.GetPosition();
                AddHeightmap(geometry, terrain->GetHeightmap(), position, settings.cellHeight);
                HeightmapData entry;
                entry.position = position;
                entry.terrainData = PPtr<Object>(terrain);
                heightmaps.push_back(entry);
                found = true;
            }
        }
        if (!found)
        {
            error = "the navigation mesh's source " + source.dump() +
                    " has neither a MeshFilter with a mesh nor a TerrainCollider with terrain data";
            return false;
        }
    }
    const std::vector<uint8_t> set = NavMeshBaker::Bake(geometry, settings);
    if (set.empty())
    {
        error = "nothing walkable was found in the navigation mesh's sources";
        return false;
    }
    navMesh.SetMeshData(set.data(), set.size());
    // Replaces the whole list, so a mesh baked without terrain sources ends up with an empty one.
    navMesh.GetHeightmaps() = heightmaps;
    return true;
}
