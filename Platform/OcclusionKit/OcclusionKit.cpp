/*
 * Parses, queries and writes a small word-based data block. CreateData checks and copies the
 * bytes, and CreateQuery and CreateVisibility then size their objects from that Data. A frustum is
 * filled by SetupFrustum, then AddFrustumPlane, and handed to QueryStaticObjects, which stores its
 * planes in the Visibility; IsBoxVisible and CullSpheres read those stored planes, so they depend
 * on the query before them. A class of one-line overrides offers the same functions through the
 * interface. Atomic globals hold the forced-error switch and the counts of live Data objects.
 */
#include "Platform/OcclusionKit/OcclusionKit.h"

#include <atomic>
#include <cstring>

namespace OcclusionKit
{
namespace
{
const uint8_t kTag[4] = {'O', 'C', 'C', 'D'};
const size_t kHeaderWords = 4;
// A count above this cannot be stored in a byte array the engine keeps.
const uint32_t kMaxCount = 1u << 24;

std::atomic<bool> gForceQueryError{false};
std::atomic<int> gLiveData{0};
// The value of gLiveData just before the latest successful CreateData, so the new object itself is
// not counted.
std::atomic<int> gLiveAtLastCreate{0};

// Builds the word byte by byte, which works on either host byte order and needs no alignment. The
// bytes 02 01 00 00 read as 2 + 256 = 258. The caller makes sure that four bytes are there.
uint32_t ReadWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(uint8_t(word >> shift));
}

// Inside when a * x + b * y + c * z + d >= 0 for some corner of the box.
bool BoxOutsidePlane(const float plane[4], const float minimum[3], const float maximum[3])
{
    // Picks the corner farthest along the plane's normal; if even that one is behind the plane,
    // the whole box is. For the plane (1, 0, 0, -5) a box from x = 2 to x = 4 gives 4 - 5 = -1 and
    // is outside.
    const float x = plane[0] >= 0 ? maximum[0] : minimum[0];
    const float y = plane[1] >= 0 ? maximum[1] : minimum[1];
    const float z = plane[2] >= 0 ? maximum[2] : minimum[2];
    return plane[0] * x + plane[1] * y + plane[2] * z + plane[3] < 0;
}
} // namespace

struct Data
{
    std::vector<uint8_t> bytes;
    std::vector<uint32_t> objects;
    std::vector<uint32_t> portals;
};

struct Query
{
    std::vector<uint8_t> memory = std::vector<uint8_t>(kQueryObjectSize);
    int objectCount = 0;
    int option = 0;
};

struct Visibility
{
    // Sized to the object count at creation; staticCount tells how many leading entries are valid.
    std::vector<int> statics;
    int staticCount = 0;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kOcclusionBufferSize);
    // The planes of the last query: six from the matrix, then the extras.
    float planes[10][4] = {};
    // Zero until a query has got past its error check, and with no planes IsBoxVisible accepts
    // every box.
    int planeCount = 0;
};

namespace Kit
{
// Returns null with the reason in result, or a new Data that goes back through ReleaseData. The
// checks run before the allocation, so refused input leaves the live count as it was.
Data* CreateData(const uint8_t* bytes, size_t size, CreateResult& result)
{
    result = kDataMalformed;
    if (bytes == nullptr || size < kHeaderWords * 4 || size % 4 != 0 || std::memcmp(bytes, kTag, 4) != 0)
        return nullptr;
    const uint32_t version = ReadWord(bytes + 4);
    const uint32_t objectCount = ReadWord(bytes + 8);
    const uint32_t portalCount = ReadWord(bytes + 12);
    // Tested before the counts, so a block of the old version is reported as deprecated whatever
    // its counts say.
    if (version == kDeprecatedFormatVersion)
    {
        result = kDataDeprecated;
        return nullptr;
    }
    // With each count at most 2^24 the total is at most 2^25 + 4 words, and four times that still
    // fits a 32-bit size.
    if (version != kFormatVersion || objectCount > kMaxCount || portalCount > kMaxCount)
        return nullptr;
    const size_t words = kHeaderWords + size_t(objectCount) + size_t(portalCount);
    // The size must match exactly, with no missing or trailing bytes. Three objects and one portal
    // need 4 + 3 + 1 = 8 words, or 32 bytes.
    if (size != words * 4)
        return nullptr;

    Data* data = new Data;
    data->bytes.assign(bytes, bytes + size);
    const uint8_t* cursor = bytes + kHeaderWords * 4;
    for (uint32_t i = 0; i < objectCount; ++i, cursor += 4)
        data->objects.push_back(ReadWord(cursor));
    for (uint32_t i = 0; i < portalCount; ++i, cursor += 4)
        data->portals.push_back(ReadWord(cursor));
    gLiveAtLastCreate = gLiveData.load();
    ++gLiveData;
    result = kDataCreated;
    return data;
}

// Null is accepted and leaves the live count untouched.
void ReleaseData(Data* data)
{
    if (data == nullptr)
        return;
    --gLiveData;
    delete data;
}

size_t GetDataSize(const Data& data)
{
    return data.bytes.size();
}
const uint8_t* GetDataBytes(const Data& data)
{
    return data.bytes.data();
}
int GetObjectCount(const Data& data)
{
    return int(data.objects.size());
}
int GetPortalCount(const Data& data)
{
    return int(data.portals.size());
}

// An index out of range, negative ones included, gives 0xFFFFFFFF.
uint32_t GetObjectUserIndex(const Data& data, int object)
{
    return object >= 0 && size_t(object) < data.objects.size() ? data.objects[size_t(object)] : 0xFFFFFFFFu;
}

uint32_t GetPortalUserIndex(const Data& data, int portal)
{
    return portal >= 0 && size_t(portal) < data.portals.size() ? data.portals[size_t(portal)] : 0xFFFFFFFFu;
}

Query* CreateQuery(const Data& data)
{
    Query* query = new Query;
    query->objectCount = GetObjectCount(data);
    return query;
}

void ReleaseQuery(Query* query)
{
    delete query;
}
void SetQueryOption(Query& query, int option)
{
    query.option = option;
}

size_t GetGateStateSize(const Data& data)
{
    return data.portals.size();
}

// Sets each gate to 0, the value SetGateState writes for a closed one. The array needs at least
// GetGateStateSize bytes.
void InitializeGateStates(uint8_t* states, const Data& data)
{
    if (states != nullptr)
        std::memset(states, 0, data.portals.size());
}

// Ignores a null array or a negative portal. The array carries no length, so portal must be below
// the portal count it was sized for.
void SetGateState(uint8_t* states, int portal, bool open)
{
    if (states != nullptr && portal >= 0)
        states[portal] = open ? 1 : 0;
}

Visibility* CreateVisibility(const Data& data)
{
    Visibility* visibility = new Visibility;
    visibility->statics.resize(data.objects.size());
    return visibility;
}

void ReleaseVisibility(Visibility* visibility)
{
    delete visibility;
}
int GetVisibleStaticCount(const Visibility& visibility)
{
    return visibility.staticCount;
}
int* GetVisibleStatics(Visibility& visibility)
{
    return visibility.statics.data();
}

// For a caller that rewrites the list in place. A count below zero or above the list's size is
// ignored and the old count stays.
void SetVisibleStaticCount(Visibility& visibility, int count)
{
    if (count >= 0 && size_t(count) <= visibility.statics.size())
        visibility.staticCount = count;
}

// Clears the extra planes, so it has to run before AddFrustumPlane on the same frustum.
void SetupFrustum(Frustum& frustum, const float worldToClip[16], const float position[3])
{
    std::memcpy(frustum.worldToClip, worldToClip, sizeof(frustum.worldToClip));
    std::memcpy(frustum.position, position, sizeof(frustum.position));
    frustum.extraPlaneCount = 0;
}

// Keeps up to four extra planes and drops further ones silently. Those four and the six from the
// matrix fill the ten planes a Visibility has room for.
void AddFrustumPlane(Frustum& frustum, const float plane[4])
{
    if (frustum.extraPlaneCount < 4)
        std::memcpy(frustum.extraPlanes[frustum.extraPlaneCount++], plane, sizeof(float) * 4);
}

int QueryStaticObjects(Query& query, int options, Visibility& visibility, const Frustum& frustum, int depth,
                       float distance, int flagsA, int flagsB, int flagsC)
{
    // Cleared before the error exit, so a failed query shows no objects instead of the previous
    // query's. The stored planes stay as they were.
    visibility.staticCount = 0;
    if (gForceQueryError)
        return kQueryError;
    // Row r of the column-major matrix is m[r], m[4 + r], m[8 + r], m[12 + r];
    // the planes are row 3 plus and minus rows 0, 1 and 2.
    const float* m = frustum.worldToClip;
    visibility.planeCount = 0;
    for (int row = 0; row < 3; ++row)
    {
        // For an identity matrix row 3 is (0, 0, 0, 1), so row 0 gives the planes 1 + x >= 0 and 1
        // - x >= 0, the range -1 to 1. The planes are not scaled to unit length, because the box
        // test needs just the sign.
        for (float sign : {1.0f, -1.0f})
        {
            float* plane = visibility.planes[visibility.planeCount++];
            for (int column = 0; column < 4; ++column)
                plane[column] = m[4 * column + 3] + sign * m[4 * column + row];
        }
    }
    for (int i = 0; i < frustum.extraPlaneCount; ++i)
        std::memcpy(visibility.planes[visibility.planeCount++], frustum.extraPlanes[i], sizeof(float) * 4);
    // No occluders are known: every object is visible.
    const int count = query.objectCount < int(visibility.statics.size()) ? query.objectCount
                                                                         : int(visibility.statics.size());
    // count is the lower of the two sizes, so a query and a visibility made from different data
    // stay inside the list.
    for (int i = 0; i < count; ++i)
        visibility.statics[size_t(i)] = i;
    visibility.staticCount = count;
    return 0;
}

// Rejects a box that lies wholly behind one plane. The test errs towards visible: a large box near
// a corner of the frustum can be outside it and still pass.
bool IsBoxVisible(const Visibility& visibility, const float minimum[3], const float maximum[3])
{
    for (int i = 0; i < visibility.planeCount; ++i)
    {
        if (BoxOutsidePlane(visibility.planes[i], minimum, maximum))
            return false;
    }
    return true;
}

// Compacts the array in place, with x, y, z and radius per sphere. Survivors move to the front in
// their old order and their number is returned; what lies past it is left over. With spheres A, B,
// C and B outside, the array begins A, C and the result is 2.
int CullSpheres(const Visibility& visibility, float* spheres, int count)
{
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const float* sphere = spheres + 4 * i;
        // The sphere is tested as its bounding box, so one that just misses a slanted plane may be
        // kept.
        const float minimum[3] = {sphere[0] - sphere[3], sphere[1] - sphere[3], sphere[2] - sphere[3]};
        const float maximum[3] = {sphere[0] + sphere[3], sphere[1] + sphere[3], sphere[2] + sphere[3]};
        if (!IsBoxVisible(visibility, minimum, maximum))
            continue;
        // Source and target are the same memory until a first sphere is dropped, which memmove
        // allows and memcpy does not.
        std::memmove(spheres + 4 * kept, sphere, sizeof(float) * 4);
        ++kept;
    }
    return kept;
}

void QueryShadowCasters(const Data& data, uint8_t* work, const float lightDirection[3], const float* boxes,
                        int boxCount, std::vector<int>& staticCasters, std::vector<int>& boxCasters)
{
    // Without occluders every object may cast a visible shadow.
    staticCasters.clear();
    for (int i = 0; i < GetObjectCount(data); ++i)
        staticCasters.push_back(i);
    boxCasters.clear();
    for (int i = 0; i < boxCount; ++i)
        boxCasters.push_back(i);
}

} // namespace Kit

namespace
{
// Each override forwards to the function of the same name in Kit. The qualifier is needed: an
// unqualified call would find the member itself and recurse without end.
class StandInKit : public IOcclusionKit
{
public:
    Data* CreateData(const uint8_t* bytes, size_t size, CreateResult& result) override
    {
        return Kit::CreateData(bytes, size, result);
    }
    void ReleaseData(Data* data) override { Kit::ReleaseData(data); }
    size_t GetDataSize(const Data& data) override { return Kit::GetDataSize(data); }
    const uint8_t* GetDataBytes(const Data& data) override { return Kit::GetDataBytes(data); }
    int GetObjectCount(const Data& data) override { return Kit::GetObjectCount(data); }
    int GetPortalCount(const Data& data) override { return Kit::GetPortalCount(data); }
    uint32_t GetObjectUserIndex(const Data& data, int object) override
    {
        return Kit::GetObjectUserIndex(data, object);
    }
    uint32_t GetPortalUserIndex(const Data& data, int portal) override
    {
        return Kit::GetPortalUserIndex(data, portal);
    }
    Query* CreateQuery(const Data& data) override { return Kit::CreateQuery(data); }
    void ReleaseQuery(Query* query) override { Kit::ReleaseQuery(query); }
    void SetQueryOption(Query& query, int option) override { Kit::SetQueryOption(query, option); }
    size_t GetGateStateSize(const Data& data) override { return Kit::GetGateStateSize(data); }
    void InitializeGateStates(uint8_t* states, const Data& data) override
    {
        Kit::InitializeGateStates(states, data);
    }
    void SetGateState(uint8_t* states, int portal, bool open) override
    {
        Kit::SetGateState(states, portal, open);
    }
    Visibility* CreateVisibility(const Data& data) override { return Kit::CreateVisibility(data); }
    void ReleaseVisibility(Visibility* visibility) override { Kit::ReleaseVisibility(visibility); }
    int GetVisibleStaticCount(const Visibility& visibility) override
    {
        return Kit::GetVisibleStaticCount(visibility);
    }
    int* GetVisibleStatics(Visibility& visibility) override { return Kit::GetVisibleStatics(visibility); }
    void SetVisibleStaticCount(Visibility& visibility, int count) override
    {
        Kit::SetVisibleStaticCount(visibility, count);
    }
    void SetupFrustum(Frustum& frustum, const float worldToClip[16], const float position[3]) override
    {
        Kit::SetupFrustum(frustum, worldToClip, position);
    }
    void AddFrustumPlane(Frustum& frustum, const float plane[4]) override
    {
        Kit::AddFrustumPlane(frustum, plane);
    }
    int QueryStaticObjects(Query& query, int options, Visibility& visibility, const Frustum& frustum,
                           int depth, float distance, int flagsA, int flagsB, int flagsC) override
    {
        return Kit::QueryStaticObjects(query, options, visibility, frustum, depth, distance, flagsA, flagsB,
                                       flagsC);
    }
    bool IsBoxVisible(const Visibility& visibility, const float minimum[3], const float maximum[3]) override
    {
        return Kit::IsBoxVisible(visibility, minimum, maximum);
    }
    int CullSpheres(const Visibility& visibility, float* spheres, int count) override
    {
        return Kit::CullSpheres(visibility, spheres, count);
    }
    void QueryShadowCasters(const Data& data, uint8_t* work, const float lightDirection[3],
                            const float* boxes, int boxCount, std::vector<int>& staticCasters,
                            std::vector<int>& boxCasters) override
    {
        Kit::QueryShadowCasters(data, work, lightDirection, boxes, boxCount, staticCasters, boxCasters);
    }
};
} // namespace

IOcclusionKit& GetStandInKit()
{
    static StandInKit kit;
    return kit;
}

// Writes the layout CreateData reads. The version is written as given, so kDeprecatedFormatVersion
// makes a block that CreateData answers with kDataDeprecated.
std::vector<uint8_t> WriteData(const std::vector<uint32_t>& objectUserIndices,
                               const std::vector<uint32_t>& portalUserIndices, uint32_t version)
{
    std::vector<uint8_t> bytes(kTag, kTag + 4);
    AppendWord(bytes, version);
    AppendWord(bytes, uint32_t(objectUserIndices.size()));
    AppendWord(bytes, uint32_t(portalUserIndices.size()));
    for (uint32_t index : objectUserIndices)
        AppendWord(bytes, index);
    for (uint32_t index : portalUserIndices)
        AppendWord(bytes, index);
    return bytes;
}

void SetForceQueryError(bool force)
{
    gForceQueryError = force;
}
int GetLiveDataCount()
{
    return gLiveData;
}
int GetLiveDataCountAtLastCreate()
{
    return gLiveAtLastCreate;
}
} // namespace OcclusionKit
