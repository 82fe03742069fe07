// Fuzzes the occlusion kit's data reader with arbitrary bytes. Whatever it
// accepts must give back exactly the bytes it was made from, answer its
// counts and user indices (in range and past it), and carry a query, gate
// states and visibility objects through a query and box tests. Never a
// crash or a read past the data.

#include "Platform/OcclusionKit/OcclusionKit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // A copy of exactly the input, so that any read past it is caught.
    std::vector<uint8_t> input(bytes, bytes + size);
    IOcclusionKit& kit = OcclusionKit::GetStandInKit();
    OcclusionKit::CreateResult result = OcclusionKit::kDataCreated;
    OcclusionKit::Data* data = kit.CreateData(input.data(), input.size(), result);
    if (data == nullptr)
    {
        if (result == OcclusionKit::kDataCreated)
            abort();
        return 0;
    }
    if (kit.GetDataSize(*data) != size || std::memcmp(kit.GetDataBytes(*data), input.data(), size) != 0)
        abort();
    const int objects = kit.GetObjectCount(*data);
    const int portals = kit.GetPortalCount(*data);
    if (objects < 0 || portals < 0)
        abort();
    for (int i = -1; i <= objects; ++i)
        (void)kit.GetObjectUserIndex(*data, i);
    for (int i = -1; i <= portals; ++i)
        (void)kit.GetPortalUserIndex(*data, i);

    std::vector<uint8_t> gates(kit.GetGateStateSize(*data));
    kit.InitializeGateStates(gates.data(), *data);
    for (int i = 0; i < portals; ++i)
        kit.SetGateState(gates.data(), i, (i & 1) != 0);

    OcclusionKit::Query* query = kit.CreateQuery(*data);
    OcclusionKit::Visibility* visibility = kit.CreateVisibility(*data);
    OcclusionKit::Frustum frustum;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float position[3] = {0, 0, 0};
    kit.SetupFrustum(frustum, identity, position);
    if (kit.QueryStaticObjects(*query, 2, *visibility, frustum, 0, -1.0f, 0, 0, 1) == 0)
    {
        const int visible = kit.GetVisibleStaticCount(*visibility);
        if (visible < 0 || visible > objects)
            abort();
        const int* indices = kit.GetVisibleStatics(*visibility);
        for (int i = 0; i < visible; ++i)
            if (indices[i] < 0 || indices[i] >= objects)
                abort();
    }
    const float low[3] = {-0.5f, -0.5f, -0.5f};
    const float high[3] = {0.5f, 0.5f, 0.5f};
    (void)kit.IsBoxVisible(*visibility, low, high);
    kit.ReleaseVisibility(visibility);
    kit.ReleaseQuery(query);
    kit.ReleaseData(data);
    return 0;
}
