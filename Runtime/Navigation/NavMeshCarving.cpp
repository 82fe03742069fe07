/*
 * Turns obstacle records into rebuilt tiles of the navigation mesh. A record starts with an
 * inverted box, gets a real one when Update reads its obstacle's shape, and leaves its last box in
 * m_DirtyBounds when it moves or goes. Update then tests each loaded tile against the current
 * boxes and the dirty ones and hands the hits to NavMeshTileCarving. Each obstacle stores the
 * index of its record, so code that moves a record must also tell its obstacle.
 */
#include "Runtime/Navigation/NavMeshCarving.h"

#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavMeshTileCarving.h"

namespace
{
const float kCarveInfinity = std::numeric_limits<float>::infinity();

bool IsEmpty(const NavMeshCarving::Bounds& b)
{
    // Written as a negated test so that a NaN bound, which fails every comparison, counts as empty
    // just like the inverted box of a new record.
    return !(b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z);
}

// Strict on every axis, as centers and half sizes.
bool Overlaps(const NavMeshCarving::Bounds& a, const NavMeshCarving::Bounds& b)
{
    // An inverted infinite box has no center, since infinity minus infinity is NaN, so it is
    // turned away before the arithmetic.
    if (IsEmpty(a) || IsEmpty(b))
        return false;
    for (int k = 0; k < 3; ++k)
    {
        const float ca = ((&a.min.x)[k] + (&a.max.x)[k]) * 0.5f, ha = ((&a.max.x)[k] - (&a.min.x)[k]) * 0.5f;
        const float cb = ((&b.min.x)[k] + (&b.max.x)[k]) * 0.5f, hb = ((&b.max.x)[k] - (&b.min.x)[k]) * 0.5f;
        // Boxes that only share a face do not overlap: 0 to 2 and 2 to 4 have centers 1 and 3 and
        // half sizes 1 and 1, and 2 < 2 fails.
        if (!(std::fabs(ca - cb) < ha + hb))
            return false;
    }
    return true;
}

// The world box of the extents around the matrix's origin.
NavMeshCarving::Bounds WorldBounds(const Matrix4x4f& matrix, const Vector3f& extents)
{
    NavMeshCarving::Bounds bounds = {Vector3f(kCarveInfinity, kCarveInfinity, kCarveInfinity),
                                     Vector3f(-kCarveInfinity, -kCarveInfinity, -kCarveInfinity)};
    // The low three bits of the counter pick the sign on each axis, so 5 is +x, -y, +z. A rotated
    // box can have its extreme at any corner, so all eight are transformed.
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3f local((corner & 1) ? extents.x : -extents.x, (corner & 2) ? extents.y : -extents.y,
                             (corner & 4) ? extents.z : -extents.z);
        const Vector3f p = matrix.MultiplyPoint3(local);
        bounds.min = Min(bounds.min, p);
        bounds.max = Max(bounds.max, p);
    }
    return bounds;
}

float ExtentsLengthSquared(const Vector3f& e)
{
    return e.x * e.x + e.y * e.y + e.z * e.z;
}
} // namespace

NavMeshCarving::NavMeshCarving() : m_Records(kMemNavigation), m_DirtyBounds(kMemNavigation) {}

int NavMeshCarving::AddObstacle(NavMeshObstacle& obstacle)
{
    Record record;
    for (float& value : record.matrix.m_Data)
        value = 0.0f;
    record.extents = Vector3f(0.0f, 0.0f, 0.0f);
    record.bounds = Bounds{Vector3f(kCarveInfinity, kCarveInfinity, kCarveInfinity), Vector3f(-kCarveInfinity, -kCarveInfinity, -kCarveInfinity)};
    record.obstacle = &obstacle;
    m_Records.push_back(record);
    return int(m_Records.size() - 1);
}

void NavMeshCarving::RemoveObstacle(int index)
{
    if (index < 0 || size_t(index) >= m_Records.size())
        return;
    Record& removed = m_Records[size_t(index)];
    if (!IsEmpty(removed.bounds))
        m_DirtyBounds.push_back(removed.bounds);
    NavMeshObstacle* obstacle = removed.obstacle;
    // If the removed record is the last one, it is copied onto itself and its obstacle is told
    // this index once more; the -1 below therefore has to come last.
    m_Records[size_t(index)] = m_Records.back();
    m_Records[size_t(index)].obstacle->SetCarveRecord(index);
    m_Records.pop_back();
    obstacle->SetCarveRecord(-1);
}

bool NavMeshCarving::Update()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* navMesh = settings != nullptr ? settings->GetNavMeshAsset() : nullptr;
    // Nothing is consumed without a mesh asset: no obstacle is asked for its shape, and the dirty
    // boxes wait for a later call.
    if (navMesh == nullptr)
        return false;

    bool changed = false;
    for (Record& record : m_Records)
    {
        if (!record.obstacle->NeedsCarveUpdate())
            continue;
        // The old box is saved before it is overwritten, or the tiles the obstacle has left would
        // keep its cut.
        if (!IsEmpty(record.bounds))
            m_DirtyBounds.push_back(record.bounds);
        record.obstacle->GetCarveShape(record.matrix, record.extents);
        record.bounds = WorldBounds(record.matrix, record.extents);
        changed = true;
    }
    if (!changed && m_DirtyBounds.empty())
        return false;

    dtNavMesh* mesh = navMesh->GetNavMesh();
    bool rebuilt = false;
    if (mesh != nullptr)
    {
        const dynamic_array<uint8_t>& set = navMesh->GetMeshData();
        dynamic_array<const Record*> touching(kMemTempAlloc);
        dynamic_array<NavMeshTileCarving::Shape> shapes(kMemTempAlloc);
        for (int slot = 0; slot < mesh->getMaxTiles(); ++slot)
        {
            const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(slot);
            if (tile == nullptr || tile->header == nullptr)
                continue;
            const dtMeshHeader& header = *tile->header;
            const float r = header.walkableRadius;
            const Bounds tileBox = {Vector3f(header.bmin[0] - r, header.bmin[1], header.bmin[2] - r),
                                    Vector3f(header.bmax[0] + r, header.bmax[1] + r, header.bmax[2] + r)};
            touching.clear();
            for (const Record& record : m_Records)
            {
                if (Overlaps(record.bounds, tileBox))
                    touching.push_back(&record);
            }
            // Position order, so the cut never depends on registration.
            std::stable_sort(touching.begin(), touching.end(), [](const Record* a, const Record* b) {
                const float ax = a->matrix.Get(0, 3), bx = b->matrix.Get(0, 3);
                if (ax != bx)
                    return ax < bx;
                const float az = a->matrix.Get(2, 3), bz = b->matrix.Get(2, 3);
                if (az != bz)
                    return az < bz;
                const float ay = a->matrix.Get(1, 3), by = b->matrix.Get(1, 3);
                if (ay != by)
                    return ay < by;
                return ExtentsLengthSquared(a->extents) > ExtentsLengthSquared(b->extents);
            });
            bool dirty = false;
            for (const Bounds& bounds : m_DirtyBounds)
                dirty = dirty || Overlaps(bounds, tileBox);
            // Past the early return, a tile touched by any record is rebuilt, even if that
            // obstacle did not move. A tile hit only by a dirty box is rebuilt with no shapes,
            // which removes the old cut.
            if (touching.empty() && !dirty)
                continue;
            shapes.clear();
            for (const Record* record : touching)
                shapes.push_back(NavMeshTileCarving::Shape{record->matrix, record->extents, record->bounds.min,
                                                           record->bounds.max});
            NavMeshTileCarving::RebuildTile(*mesh, set.data(), set.size(), slot, navMesh->GetTileFlags(slot),
                                            shapes.data(), int(shapes.size()));
            rebuilt = true;
        }
    }
    m_DirtyBounds.clear();
    return rebuilt;
}
