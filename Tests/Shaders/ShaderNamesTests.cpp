/*
 * Checks the tables that turn names into numbers: shader properties, keywords and tags. These
 * tables belong to the process and are shared by the tests, so expectations have to allow for
 * earlier registrations. The property tests compare IDs with each other or run in a fresh process,
 * while the keyword and tag tests clear their tables before and after use. Looking up a new name
 * normally registers it, so the order of the calls is part of what is tested.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTags.h"

namespace
{
// Not a pure query: an unknown name is registered by the call.
int ID(const char* name)
{
    return FastPropertyName::IDOf(name);
}
} // namespace

TEST(FastPropertyNameDeathTest, AFreshProcessNumbersNewNamesFromZero)
{
    // The threadsafe style runs the test binary anew for the child. A plain fork would inherit
    // names registered by earlier tests, and the numbering would not start at 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child can report only through its exit code, so the three comparisons are folded into 0
    // or 1.
    EXPECT_EXIT(
        {
            const int first = ID("_MainTex");
            const int second = ID("_Color");
            const int again = ID("_MainTex");
            std::exit(first == 0 && second == 1 && again == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(FastPropertyName, BuiltinNamesTakeTheirTaggedIDsWithoutAdvancingTheCounter)
{
    // Marks where the counter stands. If a built-in lookup took a number, _AfterBuiltins would not
    // get before + 1. Both names must be new to the process for this to hold.
    const int before = ID("_BeforeBuiltins");
    const struct
    {
        const char* name;
        uint32_t id;
    } cases[] = {
        {"ardyn_LightColor0", 0x40000000u},       {"_World2Shadow", 0x80000005u},
        {"ardyn_World2Shadow", 0x80000005u},      {"white", 0xC0000000u},
        {"glstate_light3_position", 0x4000000Bu}, {"glstate_light1_position", 0x40000009u},
        {"ardyn_LightPosition1", 0x40000009u},    {"ardyn_RandomRotation16", 0xC000000Du},
        {"_LightMatrix0", 0x8000000Eu},           {"_glesFogParams", 0x40000075u},
    };
    // Built-in IDs have at least one of the top two bits set, which keeps them apart from the
    // small counter values. Those from 0x80000000 up are negative as int, hence the cast.
    for (const auto& c : cases)
        EXPECT_EQ(int(c.id), ID(c.name)) << c.name;
    EXPECT_EQ(before + 1, ID("_AfterBuiltins"));
    EXPECT_EQ(before, ID("_BeforeBuiltins"));
}

TEST(FastPropertyName, NamesOfIDs)
{
    // Registered first so that the table below has a real counter ID to look up.
    const int custom = ID("_NamedProperty");
    const struct
    {
        int id;
        const char* name;
    } cases[] = {
        {-1, "<noninit>"},
        {int(0x80000005u), "_World2Shadow"},
        // An alias's ID answers with the main name.
        {ID("glstate_light1_position"), "ardyn_LightPosition1"},
        {int(0xC0000000u), "white"},
        {custom, "_NamedProperty"},
        {custom + 100000, "<noninit>"},
        {int(0x40000000u + 500), "<noninit>"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.name, FastPropertyName::GetName(c.id)) << c.id;
    // A null name gives the same -1 that GetName answers with "<noninit>".
    EXPECT_EQ(-1, ID(nullptr));
}

TEST(FastPropertyName, TheDeviceNumbersUniformsThroughTheSameTable)
{
    const int id = ID("_DeviceSharedName");
    EXPECT_EQ(id, GetShaderPropertyID("_DeviceSharedName"));
    EXPECT_STREQ("_DeviceSharedName", GetShaderPropertyName(id));
    // The other direction: the device registers the name first, and the shader side must find that
    // ID.
    const int fromDevice = GetShaderPropertyID("_NamedByDevice");
    EXPECT_EQ(fromDevice, ID("_NamedByDevice"));
}

TEST(FastPropertyName, NameHashIsCrc32WithoutTheTopFourBits)
{
    const char* names[] = {"_Color", "_MainTex", ""};
    for (const char* name : names)
    {
        // Worked out independently with the checksum functions, over the characters without the
        // terminating zero.
        const uint32_t crc = Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name)));
        EXPECT_EQ(crc & 0x0FFFFFFFu, GetPropertyNameHash(name)) << name;
    }
    // The standard check value of CRC-32.
    EXPECT_EQ(0xCBF43926u & 0x0FFFFFFFu, GetPropertyNameHash("123456789"));
}

TEST(FastPropertyName, FindByHashAnswersRegisteredNamesOnly)
{
    const int id = ID("_HashedProperty");
    EXPECT_EQ(id, FindPropertyByNameHash(GetPropertyNameHash("_HashedProperty")));
    // Computing a hash must not register the name. No other test may register this one, or the
    // lookup would succeed.
    EXPECT_EQ(-1, FindPropertyByNameHash(GetPropertyNameHash("_NeverRegisteredForHashing")));
    // The comma operator runs ID("black") before the search. Built-in names are found by hash as
    // well, with their tagged ID.
    EXPECT_EQ(int(0xC0000001u), (ID("black"), FindPropertyByNameHash(GetPropertyNameHash("black"))));
}

TEST(FastPropertyName, ConcurrentRegistrationGivesEveryNameOneID)
{
    // The loading thread registers names while the main thread looks some
    // of them up and registers others.
    const int kNames = 400;
    std::vector<std::string> loaded, main;
    for (int i = 0; i < kNames; ++i)
    {
        loaded.push_back("_Loaded" + std::to_string(i));
        main.push_back("_Main" + std::to_string(i));
    }
    // Sized before the thread starts, so no vector reallocates while both threads run. The loader
    // alone writes loadedIDs, and the main thread reads it only after the join. A -1 in
    // seenFromMain means that the main thread never looked that name up.
    std::vector<int> loadedIDs(kNames), seenFromMain(kNames, -1), mainIDs(kNames);
    std::atomic<int> published{0};
    std::thread loader(
        [&]
        {
            for (int i = 0; i < kNames; ++i)
            {
                loadedIDs[i] = ID(loaded[i].c_str());
                // Published after the registration, so a count of n tells the main thread that the
                // first n names are in the table.
                published.store(i + 1, std::memory_order_release);
            }
        });
    for (int i = 0; i < kNames; ++i)
    {
        mainIDs[i] = ID(main[i].c_str());
        // Takes just the newest published name, so how many lookups really overlap depends on
        // scheduling; the checks hold for any number.
        const int ready = published.load(std::memory_order_acquire);
        if (ready > 0)
            seenFromMain[ready - 1] = ID(loaded[ready - 1].c_str());
    }
    loader.join();
    std::map<int, std::string> owners;
    for (int i = 0; i < kNames; ++i)
    {
        EXPECT_EQ(loadedIDs[i], ID(loaded[i].c_str()));
        EXPECT_EQ(mainIDs[i], ID(main[i].c_str()));
        if (seenFromMain[i] != -1)
        {
            EXPECT_EQ(loadedIDs[i], seenFromMain[i]);
        }
        // emplace fails if the ID already has an owner, which catches two names that were given
        // the same number.
        EXPECT_TRUE(owners.emplace(loadedIDs[i], loaded[i]).second) << loaded[i];
        EXPECT_TRUE(owners.emplace(mainIDs[i], main[i]).second) << main[i];
        EXPECT_STREQ(loaded[i].c_str(), FastPropertyName::GetName(loadedIDs[i]));
    }
}

TEST(ShaderKeywords, BuiltinsComeFirstAndTheTableStopsAt64)
{
    // Other tests may have registered keywords already, and the indices below need an empty table.
    CleanupShaderKeywords();
    // The first call registers the built-ins whatever it asks for.
    EXPECT_EQ(19, GetShaderKeywordIndex("MY_FIRST_KEYWORD"));
    const struct
    {
        const char* keyword;
        int index;
    } builtins[] = {{"SPOT", 0},         {"DIRECTIONAL", 1},           {"SHADOWS_NATIVE", 11},
                    {"LIGHTMAP_ON", 13}, {"HDR_LIGHT_PREPASS_ON", 18}, {"MY_FIRST_KEYWORD", 19}};
    for (const auto& c : builtins)
        EXPECT_EQ(c.index, GetShaderKeywordIndex(c.keyword)) << c.keyword;
    // Fills the remaining places, 20 to 63, so that the next new keyword finds the table full.
    for (int i = 20; i < 64; ++i)
        EXPECT_EQ(i, GetShaderKeywordIndex(("FILL_" + std::to_string(i)).c_str()));
    // 64 is the answer for a keyword that no longer fits. It is not stored, and keywords already
    // present are still found.
    EXPECT_EQ(64, GetShaderKeywordIndex("ONE_TOO_MANY"));
    EXPECT_EQ(64, GetShaderKeywordIndex("ONE_TOO_MANY"));
    EXPECT_EQ(63, GetShaderKeywordIndex("FILL_63"));

    ShaderKeywordSet set;
    // Enabling index 64 must leave both words alone, so an overflowing keyword has no effect on a
    // set.
    set.Enable(GetShaderKeywordIndex("ONE_TOO_MANY"));
    EXPECT_EQ(0u, set.words[0]);
    EXPECT_EQ(0u, set.words[1]);
    set.Enable(40);
    EXPECT_EQ(0u, set.words[0]);
    // Each word holds 32 keywords: index 40 is word 1, bit 40 - 32 = 8.
    EXPECT_EQ(1u << 8, set.words[1]);
    EXPECT_TRUE(set.IsEnabled(40));
    set.Enable(3);
    EXPECT_EQ(1u << 3, set.words[0]);
    set.Disable(40);
    EXPECT_EQ(0u, set.words[1]);
    CleanupShaderKeywords();
    EXPECT_EQ(19, GetShaderKeywordIndex("AFTER_CLEANUP"));
    CleanupShaderKeywords();
}

TEST(ShaderTags, LookupsIgnoreCaseAndKeepTheFirstSpelling)
{
    ClearShaderTags();
    EXPECT_EQ(0, GetShaderTagID("LIGHTMODE"));
    EXPECT_EQ(1, GetShaderTagID("Queue"));
    EXPECT_EQ(0, GetShaderTagID("LightMode"));
    EXPECT_EQ(0, GetShaderTagID("lightmode"));
    EXPECT_STREQ("LIGHTMODE", GetShaderTagName(0));
    EXPECT_STREQ("Queue", GetShaderTagName(1));
    // Only 0 and 1 are taken so far; asking for a name by ID does not create an entry.
    EXPECT_STREQ("<unknown tag>", GetShaderTagName(2));
    EXPECT_STREQ("<unknown tag>", GetShaderTagName(-1));
    // Names and values share the registry.
    EXPECT_EQ(2, GetShaderTagID("true"));
    // Clearing also restarts the numbering, so Queue, which was 1, now becomes 0.
    ClearShaderTags();
    EXPECT_EQ(0, GetShaderTagID("Queue"));
    ClearShaderTags();
}

TEST(ShaderTags, RenderQueueNames)
{
    // A queue is a known name, in any case, with an optional signed offset: AlphaTest-50 is 2450 -
    // 50 = 2400. A space before the number counts as a plus, and text after the digits is ignored.
    // A bare number, a cut-off name or a sign without digits is refused.
    const struct
    {
        const char* text;
        bool parses;
        int queue;
    } cases[] = {
        {"Overlay", true, 4000},
        {"AlphaTest-50", true, 2400},
        {"Transparent+1", true, 3001},
        {"Background", true, 1000},
        {"Geometry+1", true, 2001},
        {"geometry+1", true, 2001},
        {"GEOMETRY 1", true, 2001},
        {"Geometry-1", true, 1999},
        {"geometry-10", true, 1990},
        {"Transparent+2trailing", true, 3002},
        {"Transparent+x", false, 0},
        {"3000", false, 0},
        {"", false, 0},
        {"Geometr", false, 0},
        {"Geometryx", false, 0},
    };
    for (const auto& c : cases)
    {
        // -7 is no result in the table, so it shows whether a failed parse left the output
        // untouched, as it must.
        int queue = -7;
        EXPECT_EQ(c.parses, ParseRenderQueue(c.text, queue)) << c.text;
        EXPECT_EQ(c.parses ? c.queue : -7, queue) << c.text;
    }
}
