#pragma once

// The height hook of the navigation queries. The packaged navigation library
// has none, so the engine's crowd and queries call it themselves wherever a
// point on a polygon needs the ground's height.

#include <DetourStatus.h>

struct dtMeshTile;
struct dtPoly;

class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() {}
    // Success with the ground height under pos on the polygon, or failure
    // with pos's own y.
    virtual dtStatus GetHeight(const dtMeshTile* tile, const dtPoly* polygon, const float* pos, float* height) const = 0;
};
