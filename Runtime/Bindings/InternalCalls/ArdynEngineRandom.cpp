#include "Runtime/Bindings/InternalCalls/ArdynEngineRandom.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingRandom.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Log.h"

namespace
{
// "-seed N" (0 to 4294967295) makes every run draw the same numbers; without
// it the clock seeds the generator.
ScriptingRandom MakeSeededRandom()
{
    ScriptingRandom random;
    uint32_t seed = static_cast<uint32_t>(time(nullptr));
    if (HasCommandLineArgument("seed"))
    {
        const std::string text = GetFirstCommandLineValue("seed");
        if (!text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos &&
            std::strtoull(text.c_str(), nullptr, 10) <= 0xffffffffull)
            seed = static_cast<uint32_t>(std::strtoull(text.c_str(), nullptr, 10));
        else
            ErrorString("-seed needs a whole number from 0 to 4294967295; the clock seeds the random numbers");
    }
    random.Seed(seed);
    return random;
}

// Made on first use, after the command line is read.
ScriptingRandom& Generator()
{
    static ScriptingRandom random = MakeSeededRandom();
    return random;
}

// 0 to 1 with both ends reachable: the low 23 bits times the float nearest
// to 1 / 8388607.
float NextUnitValue()
{
    const uint32_t scaleBits = 0x34000001u;
    float scale;
    std::memcpy(&scale, &scaleBits, sizeof(scale));
    return static_cast<float>(Generator().Next() & 0x7fffffu) * scale;
}
}

ScriptingRandom& GetScriptingRandom()
{
    return Generator();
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
        return static_cast<int>(static_cast<uint32_t>(min) + Generator().Next() % span);
    }
    if (min > max)
    {
        uint32_t span = static_cast<uint32_t>(min) - static_cast<uint32_t>(max);
        return static_cast<int>(static_cast<uint32_t>(min) - Generator().Next() % span);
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
