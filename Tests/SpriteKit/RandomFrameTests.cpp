// The random wrap modes draw from the engine's one generator: with its state
// seeded, a clip of six frames starts on the frame the generator's integer
// range gives next.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Bindings/ScriptingRandom.h"
#include "Tests/SpriteKit/KitCase.h"

int Random_RandomRangeInt(int min, int max);

TEST(KitAnimationRandom, RandomClipsStartOnTheSeededGeneratorsFrame)
{
    for (const char* method : {"RandomStillFrameOfSix", "RandomStartFrameOfSix"})
    {
        for (uint32_t seed : {1u, 1234u, 987654321u})
        {
            GetScriptingRandom().Seed(seed);
            const int expected = Random_RandomRangeInt(0, 6);
            GetScriptingRandom().Seed(seed);
            std::string failure;
            EXPECT_EQ(RunKitCaseForInt("AnimationCases", method, failure), expected) << method << " seed " << seed;
            EXPECT_EQ(failure, "") << method;
        }
    }
}
