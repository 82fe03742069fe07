#pragma once

// The height query of a NavMesh: the better of the polygon's detail
// triangles (the tile's height mesh) and the heightmaps of the terrains the
// asset lists, probed from a point raised by the vertical offset.

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Navigation/HeightQuery.h"

struct HeightmapData;

class HeightMeshQuery : public dtHeightQuery
{
public:
    HeightMeshQuery();
    ~HeightMeshQuery() override;

    // Main thread: keeps the list and resolves (loading if needed) every
    // terrain it names, so that the workers later only look them up.
    void Init(const dynamic_array<HeightmapData>* heightmaps, float verticalOffset);

    dtStatus GetHeight(const dtMeshTile* tile, const dtPoly* polygon, const float* pos, float* height) const override;

    float GetVerticalOffset() const { return m_VerticalOffset; }

private:
    const dynamic_array<HeightmapData>* m_Heightmaps;
    float m_VerticalOffset;
    // The terrain data instance IDs of the entries, resolved by Init.
    dynamic_array<int> m_TerrainIDs;
};
