// Fuzzes the navigation-mesh set loader a NavMesh asset runs on its stored
// m_MeshData: whatever loads is then asked for nearest polygons and paths
// across each tile's bounds. Never a crash or a read past the bytes.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Runtime/Navigation/NavMeshSet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dtNavMesh* mesh = nullptr;
    if (NavMeshSet::Create(data, size, mesh) != NavMeshSet::kCreated)
        return 0;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (query != nullptr && dtStatusSucceed(query->init(mesh, 256)))
    {
        dtQueryFilter filter;
        const dtNavMesh& constMesh = *mesh;
        for (int i = 0; i < constMesh.getMaxTiles() && i < 64; ++i)
        {
            const dtMeshTile* tile = constMesh.getTile(i);
            if (tile == nullptr || tile->header == nullptr)
                continue;
            const float* lo = tile->header->bmin;
            const float* hi = tile->header->bmax;
            if (!std::isfinite(lo[0] + lo[1] + lo[2] + hi[0] + hi[1] + hi[2]))
                continue;
            const float a[3] = {lo[0], (lo[1] + hi[1]) * 0.5f, lo[2]};
            const float b[3] = {hi[0], (lo[1] + hi[1]) * 0.5f, hi[2]};
            const float extents[3] = {std::fabs(hi[0] - lo[0]) + 1.0f, std::fabs(hi[1] - lo[1]) + 1.0f,
                                      std::fabs(hi[2] - lo[2]) + 1.0f};
            // The library's query visits every tile cell its box covers: a
            // damaged tile's bounds can cover billions, which only times the loop.
            const dtNavMeshParams* params = constMesh.getParams();
            if (!(extents[0] <= 64 * params->tileWidth && extents[2] <= 64 * params->tileHeight))
                continue;
            dtPolyRef start = 0, end = 0;
            float startPoint[3], endPoint[3];
            query->findNearestPoly(a, extents, &filter, &start, startPoint);
            query->findNearestPoly(b, extents, &filter, &end, endPoint);
            if (start == 0 || end == 0)
                continue;
            dtPolyRef path[64];
            int count = 0;
            query->findPath(start, end, startPoint, endPoint, &filter, path, &count, 64);
            float straight[64 * 3];
            int straightCount = 0;
            if (count > 0)
                query->findStraightPath(startPoint, endPoint, path, count, straight, nullptr, nullptr, &straightCount,
                                        64);
        }
    }
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    return 0;
}
