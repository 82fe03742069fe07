#pragma once

// Where the height query asks terrains for heights: a seam until the terrain
// module's manager answers height samples. The null twin installed by
// default answers no height for every terrain.

#include "Runtime/Core/Math/Vector3.h"

class Object;

class INavMeshTerrainHeights
{
public:
    virtual ~INavMeshTerrainHeights() {}
    // True with terrainPosition.y plus the interpolated heightmap height when
    // object is loaded terrain data and point's x and z lie over it. Called
    // from job workers: it only reads and never loads.
    virtual bool SampleHeight(Object* object, const Vector3f& terrainPosition, const Vector3f& point,
                              float& height) = 0;
};

// Never null: the null twin until something else is installed.
INavMeshTerrainHeights& GetNavMeshTerrainHeights();
// Null puts the null twin back.
void SetNavMeshTerrainHeights(INavMeshTerrainHeights* heights);
