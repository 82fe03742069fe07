/*
 * Finds the ground height under a point by sampling two sources, the detail triangles of one
 * polygon and the listed terrains, and takes the sample nearest to a probe raised by the vertical
 * offset. Init comes first: it keeps the caller's heightmap list and fills a parallel array of
 * instance IDs, and GetHeight only reads the two, pairing them by index. The list is borrowed, not
 * copied, so its owner must keep it in place while queries run.
 */
#include "Runtime/Navigation/HeightMeshQuery.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cmath>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"

HeightMeshQuery::HeightMeshQuery() : m_Heightmaps(nullptr), m_VerticalOffset(0.0f), m_TerrainIDs(kMemNavigation) {}

HeightMeshQuery::~HeightMeshQuery() {}

void HeightMeshQuery::Init(const dynamic_array<HeightmapData>* heightmaps, float verticalOffset)
{
    m_Heightmaps = heightmaps;
    m_VerticalOffset = verticalOffset;
    m_TerrainIDs.clear();
    if (heightmaps == nullptr)
        return;
    for (const HeightmapData& entry : *heightmaps)
    {
        const int id = entry.terrainData.GetInstanceID();
        // Loads the terrain now, on the main thread; workers only look it up.
        Object* object = DereferencePPtr(id);
        // A terrain that cannot be resolved still takes a slot, as 0, so that index i means the
        // same entry in both arrays.
        m_TerrainIDs.push_back(object != nullptr ? object->GetInstanceID() : 0);
    }
}

dtStatus HeightMeshQuery::GetHeight(const dtMeshTile* tile, const dtPoly* polygon, const float* pos,
                                    float* height) const
{
    const float probe[3] = {pos[0], pos[1] + m_VerticalOffset, pos[2]};
    bool haveMesh = false, haveTerrain = false;
    float meshHeight = 0.0f, terrainHeight = 0.0f;

    if (tile != nullptr && polygon != nullptr && tile->header != nullptr &&
        polygon->getType() == DT_POLYTYPE_GROUND)
    {
        // Detail meshes are stored in polygon order, so the polygon's offset in the tile's array
        // is also its detail index.
        const int index = int(polygon - tile->polys);
        if (index >= 0 && index < tile->header->detailMeshCount)
        {
            const dtPolyDetail& detail = tile->detailMeshes[index];
            for (int j = 0; j < detail.triCount; ++j)
            {
                const unsigned char* triangle = &tile->detailTris[(detail.triBase + j) * 4];
                const float* corners[3];
                for (int k = 0; k < 3; ++k)
                {
                    // An index below vertCount names one of the polygon's own vertices, a higher
                    // one a detail vertex: with vertCount 5, index 7 reads detail vertex vertBase
                    // + 2.
                    corners[k] = triangle[k] < polygon->vertCount
                                     ? &tile->verts[polygon->verts[triangle[k]] * 3]
                                     : &tile->detailVerts[(detail.vertBase + (triangle[k] - polygon->vertCount)) * 3];
                }
                float h;
                if (!dtClosestHeightPointTriangle(probe, corners[0], corners[1], corners[2], h))
                    continue;
                // Where triangles overlap, the height closest to the probe stays: for a probe at
                // 2.0, 1.5 beats 3.0.
                if (!haveMesh || std::fabs(h - probe[1]) < std::fabs(meshHeight - probe[1]))
                    meshHeight = h;
                haveMesh = true;
            }
        }
    }

    // The terrain module answers for the loaded terrains; without it there
    // are none.
    ITerrainManager* terrainManager = GetITerrainManager();
    if (m_Heightmaps != nullptr && terrainManager != nullptr)
    {
        ITerrainManager& terrains = *terrainManager;
        const Vector3f point(probe[0], probe[1], probe[2]);
        const size_t count = std::min(m_Heightmaps->size(), m_TerrainIDs.size());
        for (size_t i = 0; i < count; ++i)
        {
            // Only a lookup: a terrain that is not loaded gives no height.
            Object* object = m_TerrainIDs[i] != 0 ? FindObjectForInstanceIDLocked(m_TerrainIDs[i]) : nullptr;
            float h;
            if (object == nullptr || !terrains.SampleHeight(object, (*m_Heightmaps)[i].position, point, h))
                continue;
            if (!haveTerrain || std::fabs(h - probe[1]) < std::fabs(terrainHeight - probe[1]))
                terrainHeight = h;
            haveTerrain = true;
        }
    }

    // The mesh must be strictly closer to win, so a tie goes to the terrain.
    if (haveMesh && (!haveTerrain || std::fabs(meshHeight - probe[1]) < std::fabs(terrainHeight - probe[1])))
    {
        *height = meshHeight;
        return DT_SUCCESS;
    }
    if (haveTerrain)
    {
        *height = terrainHeight;
        return DT_SUCCESS;
    }
    *height = pos[1];
    return DT_FAILURE;
}
