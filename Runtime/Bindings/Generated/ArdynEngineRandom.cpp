#include "Runtime/Bindings/Generated/ArdynEngineRandom.h"

#include <cstring>
#include <ctime>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingRandom.h"

namespace
{
ScriptingRandom MakeSeededRandom()
{
    ScriptingRandom random;
    random.Seed(static_cast<uint32_t>(time(nullptr)));
    return random;
}

ScriptingRandom gRandom = MakeSeededRandom();

// 0 to 1 with both ends reachable: the low 23 bits times the float nearest
// to 1 / 8388607.
float NextUnitValue()
{
    const uint32_t scaleBits = 0x34000001u;
    float scale;
    std::memcpy(&scale, &scaleBits, sizeof(scale));
    return static_cast<float>(gRandom.Next() & 0x7fffffu) * scale;
}
}

ScriptingRandom& GetScriptingRandom()
{
    return gRandom;
}

// Both bounds are included and min need not be below max.
float Random_Range(float min, float max)
{
    float u = NextUnitValue();
    return min * u + max * (1.0f - u);
}

// max itself is never returned; equal bounds take no step.
int Random_RandomRangeInt(int min, int max)
{
    if (min < max)
    {
        uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
        return static_cast<int>(static_cast<uint32_t>(min) + gRandom.Next() % span);
    }
    if (min > max)
    {
        uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
        return static_cast<int>(static_cast<uint32_t>(min) - gRandom.Next() % span);
    }
    return min;
}

float Random_get_value()
{
    return NextUnitValue();
}

ARDYN_REGISTER_INTERNAL_CALL(Random_Range, "ArdynEngine.Random::Range")
ARDYN_REGISTER_INTERNAL_CALL(Random_RandomRangeInt, "ArdynEngine.Random::RandomRangeInt")
ARDYN_REGISTER_INTERNAL_CALL(Random_get_value, "ArdynEngine.Random::get_value")
