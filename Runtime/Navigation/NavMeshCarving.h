#pragma once

// The carving manager: one carve record per carving obstacle and the areas
// that must return to their baked state. Once per frame it rebuilds every
// tile of the scene's mesh that a moved obstacle touches now or touched
// before, from the tile's baked data with the obstacles' boxes cut out.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"

class NavMeshObstacle;

class NavMeshCarving
{
public:
    struct Bounds
    {
        Vector3f min;
        Vector3f max;
    };

    struct Record
    {
        Matrix4x4f matrix;
        Vector3f extents;
        Bounds bounds;
        NavMeshObstacle* obstacle;
    };

    NavMeshCarving();

    // A record of zero size that marks no area; returns its index.
    int AddObstacle(NavMeshObstacle& obstacle);
    // Its area returns to the baked state; the last record takes its place.
    void RemoveObstacle(int index);
    // True when some tile was restored or carved.
    bool Update();
    // A mesh just loaded is in its baked state everywhere: the areas that
    // were to be restored in the mesh before it are nothing to this one.
    void ForgetDirtyAreas() { m_DirtyBounds.clear(); }

    const dynamic_array<Record>& GetRecords() const { return m_Records; }
    const dynamic_array<Bounds>& GetDirtyBounds() const { return m_DirtyBounds; }

private:
    dynamic_array<Record> m_Records;
    dynamic_array<Bounds> m_DirtyBounds;
};
