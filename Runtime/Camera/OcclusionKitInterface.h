#pragma once

// What the renderer scene and culling use of the occlusion kit: data objects
// made from stored bytes, their object and portal user indices, the query
// object, gate states, the visibility objects of one cull, the static-object
// query, box and sphere tests and the shadow-caster query. The host installs
// the kit at start-up; without one no occlusion data is made and every
// camera culls by frustum.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OcclusionKit
{
struct Data;
struct Query;
struct Visibility;

enum
{
    kQueryObjectSize = 102400,
    kOcclusionBufferSize = 67584,
    kShadowWorkSize = 40975,
    kQueryError = 5
};

enum CreateResult
{
    kDataCreated,
    kDataDeprecated,
    kDataMalformed
};

// The frustum of one query: a world-to-clip matrix (column-major), the
// camera position and up to four planes (a, b, c, d) beyond the sixth.
struct Frustum
{
    float worldToClip[16];
    float position[3];
    float extraPlanes[4][4];
    int extraPlaneCount = 0;
};
} // namespace OcclusionKit

class IOcclusionKit
{
public:
    virtual ~IOcclusionKit() {}

    // None for bytes the kit refuses; the result tells why.
    virtual OcclusionKit::Data* CreateData(const uint8_t* bytes, size_t size,
                                           OcclusionKit::CreateResult& result) = 0;
    virtual void ReleaseData(OcclusionKit::Data* data) = 0;
    virtual size_t GetDataSize(const OcclusionKit::Data& data) = 0;
    virtual const uint8_t* GetDataBytes(const OcclusionKit::Data& data) = 0;
    virtual int GetObjectCount(const OcclusionKit::Data& data) = 0;
    virtual int GetPortalCount(const OcclusionKit::Data& data) = 0;
    // 0xFFFFFFFF for an index outside the data.
    virtual uint32_t GetObjectUserIndex(const OcclusionKit::Data& data, int object) = 0;
    virtual uint32_t GetPortalUserIndex(const OcclusionKit::Data& data, int portal) = 0;

    virtual OcclusionKit::Query* CreateQuery(const OcclusionKit::Data& data) = 0;
    virtual void ReleaseQuery(OcclusionKit::Query* query) = 0;
    virtual void SetQueryOption(OcclusionKit::Query& query, int option) = 0;

    virtual size_t GetGateStateSize(const OcclusionKit::Data& data) = 0;
    virtual void InitializeGateStates(uint8_t* states, const OcclusionKit::Data& data) = 0;
    virtual void SetGateState(uint8_t* states, int portal, bool open) = 0;

    virtual OcclusionKit::Visibility* CreateVisibility(const OcclusionKit::Data& data) = 0;
    virtual void ReleaseVisibility(OcclusionKit::Visibility* visibility) = 0;
    virtual int GetVisibleStaticCount(const OcclusionKit::Visibility& visibility) = 0;
    virtual int* GetVisibleStatics(OcclusionKit::Visibility& visibility) = 0;
    virtual void SetVisibleStaticCount(OcclusionKit::Visibility& visibility, int count) = 0;

    virtual void SetupFrustum(OcclusionKit::Frustum& frustum, const float worldToClip[16],
                              const float position[3]) = 0;
    virtual void AddFrustumPlane(OcclusionKit::Frustum& frustum, const float plane[4]) = 0;
    // 0 on success; kQueryError when the query fails.
    virtual int QueryStaticObjects(OcclusionKit::Query& query, int options,
                                   OcclusionKit::Visibility& visibility, const OcclusionKit::Frustum& frustum,
                                   int depth, float distance, int flagsA, int flagsB, int flagsC) = 0;
    // Whether the box (minimum, maximum) can be seen after the last query.
    virtual bool IsBoxVisible(const OcclusionKit::Visibility& visibility, const float minimum[3],
                              const float maximum[3]) = 0;
    // Keeps the spheres (x, y, z, radius) that can be seen; their count.
    virtual int CullSpheres(const OcclusionKit::Visibility& visibility, float* spheres, int count) = 0;
    // The static objects and boxes (minimum, maximum pairs) that can cast
    // visible shadows along the light direction.
    virtual void QueryShadowCasters(const OcclusionKit::Data& data, uint8_t* work,
                                    const float lightDirection[3], const float* boxes, int boxCount,
                                    std::vector<int>& staticCasters, std::vector<int>& boxCasters) = 0;
};

// None until the host installs one.
IOcclusionKit* GetOcclusionKit();
void SetOcclusionKit(IOcclusionKit* kit);
