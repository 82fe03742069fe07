#include "Runtime/Navigation/NavMeshTerrainHeights.h"

namespace
{
class NullTerrainHeights : public INavMeshTerrainHeights
{
public:
    bool SampleHeight(Object*, const Vector3f&, const Vector3f&, float&) override { return false; }
};

NullTerrainHeights gNullTerrainHeights;
INavMeshTerrainHeights* gTerrainHeights = &gNullTerrainHeights;
} // namespace

INavMeshTerrainHeights& GetNavMeshTerrainHeights()
{
    return *gTerrainHeights;
}

void SetNavMeshTerrainHeights(INavMeshTerrainHeights* heights)
{
    // Only the pointer is kept; nothing here deletes the source.
    gTerrainHeights = heights != nullptr ? heights : &gNullTerrainHeights;
}
