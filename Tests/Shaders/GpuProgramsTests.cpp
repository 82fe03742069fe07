/*
 * Checks how a program picks one of its compiled variants for the active keywords, how it caches
 * the answer, and when it counts as usable. The fixture provides a GLES 2 context for compiling,
 * builds programs from keyword sets and remembers the variants in order of creation, so that a
 * returned pointer can be turned back into an index. The match count tells a fresh search from a
 * cached answer, since a cached one leaves it unchanged. The last test needs no context and
 * recomputes the hash of a keyword set by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/GpuPrograms.h"
#include "Runtime/Shaders/ShaderParseErrors.h"
#include "Tests/GfxDevice/HeadlessGL.h"

using Quorvane::Program;

namespace
{
// _glesColor is declared but not used in main, yet the option flags checked further down include
// the colour channel: the declaration is enough.
const char* kProgram = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nattribute vec4 _glesColor;\n"
                       "void main() { gl_Position = _glesVertex; }\n#endif\n"
                       "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";

// Repeating an index is harmless, as it only enables the same keyword again; the cache test relies
// on this when i equals 2 or 33.
ShaderKeywordSet Keywords(std::initializer_list<int> indices)
{
    ShaderKeywordSet set;
    for (int index : indices)
        set.Enable(index);
    return set;
}

class GpuProgramsTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_GL.IsReady()); }

    // A program whose variants are for the given keyword sets; the index of
    // a variant is its position.
    Program* MakeProgram(const std::vector<ShaderKeywordSet>& variants)
    {
        // Constructed by placement new in engine memory and given up through Release, so a caller
        // must not use plain delete.
        Program* program = new (ARDYN_MALLOC(kMemShader, sizeof(Program))) Program(int(variants.size()), 1);
        for (const ShaderKeywordSet& keywords : variants)
        {
            SubProgram* subProgram = ARDYN_NEW(SubProgram, kMemShader)(kProgram, &errors);
            m_Made.push_back(subProgram);
            program->AddSubProgram(subProgram, keywords.words[0], keywords.words[1]);
        }
        return program;
    }
    // The remembered pointers may outlive their variants, so they are only compared here and not
    // followed. A null or unknown pointer gives -1.
    int IndexOf(SubProgram* subProgram) const
    {
        // Freed variants' addresses are reused: the latest one counts.
        for (size_t i = m_Made.size(); i-- > 0;)
            if (m_Made[i] == subProgram)
                return int(i);
        return -1;
    }

    ShaderParseErrors errors;

private:
    HeadlessGL m_GL{2, 4, 4};
    std::vector<SubProgram*> m_Made;
};
} // namespace

TEST_F(GpuProgramsTest, TheBestMatchingVariantWinsAndIsCached)
{
    // Indices from 32 up lie in the second keyword word and C in the first, so the cases cover
    // both.
    const int A = 40, B = 41, C = 3;
    const struct
    {
        std::vector<ShaderKeywordSet> variants;
        ShaderKeywordSet active;
        int chosen;
    } cases[] = {
        {{Keywords({}), Keywords({A})}, Keywords({A}), 1},
        {{Keywords({}), Keywords({A})}, Keywords({}), 0},
        {{Keywords({A, B}), Keywords({A})}, Keywords({A}), 1},
        {{Keywords({A, B}), Keywords({A})}, Keywords({A, B, C}), 0},
        {{Keywords({A}), Keywords({A})}, Keywords({A}), 0},
        {{Keywords({B}), Keywords({C})}, Keywords({}), 0},
    };
    // Indices run on across the whole test: the third case starts after four variants and expects
    // 4 + 1 = 5. In the table a variant asking for an inactive keyword loses to one that doesn't,
    // more matched keywords win, extra active keywords are ignored, and a tie goes to the earlier
    // variant.
    int made = 0;
    for (const auto& c : cases)
    {
        Program* program = MakeProgram(c.variants);
        SubProgram* chosen = program->GetSubProgram(c.active);
        EXPECT_EQ(made + c.chosen, IndexOf(chosen));
        EXPECT_EQ(1, program->GetMatchCount());
        EXPECT_EQ(chosen, program->GetSubProgram(c.active));
        EXPECT_EQ(1, program->GetMatchCount());
        made += int(c.variants.size());
        program->Release();
    }
}

TEST_F(GpuProgramsTest, TheCacheGrowsAndKeepsEveryAnswer)
{
    Program* program = MakeProgram({Keywords({}), Keywords({1}), Keywords({2, 33})});
    std::vector<SubProgram*> first;
    // The 64 sets are all different, so each needs its own search. Asking for the same sets again
    // below must return the same pointers after the table has grown, without another search.
    for (int i = 0; i < 64; ++i)
        first.push_back(program->GetSubProgram(Keywords({i % 3 == 0 ? 1 : 2, 33, i})));
    EXPECT_EQ(64, program->GetMatchCount());
    // 64 entries keep 128 buckets at most half full.
    EXPECT_EQ(128, program->GetCacheBucketCount());
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(first[size_t(i)], program->GetSubProgram(Keywords({i % 3 == 0 ? 1 : 2, 33, i})));
    EXPECT_EQ(64, program->GetMatchCount());
    program->Release();

    // A program with only a GPU program ID answers null, cached.
    Program* byID = MakeProgram({});
    // With neither variants nor an ID the lookup returns null before any matching is counted. Once
    // an ID is set, the null is a real answer: it is counted once and then cached.
    EXPECT_FALSE(byID->IsUsable());
    EXPECT_EQ(nullptr, byID->GetSubProgram(Keywords({1})));
    EXPECT_EQ(0, byID->GetMatchCount());
    byID->SetGpuProgramID(5);
    EXPECT_TRUE(byID->IsUsable());
    EXPECT_EQ(nullptr, byID->GetSubProgram(Keywords({1})));
    EXPECT_EQ(nullptr, byID->GetSubProgram(Keywords({1})));
    EXPECT_EQ(1, byID->GetMatchCount());
    byID->Release();
}

TEST_F(GpuProgramsTest, UnsupportedVariantsMakeTheProgramUnusable)
{
    Program* program = MakeProgram({Keywords({})});
    EXPECT_TRUE(program->IsUsable());
    EXPECT_EQ(1, program->GetSubProgramCount());
    // A program text this device cannot compile.
    program->AddSubProgram(ARDYN_NEW(SubProgram, kMemShader)("!!GLES3\nnothing", &errors), 0, 0);
    EXPECT_FALSE(program->IsUsable());
    // The variant that failed isn't added to the count, but it leaves a lasting mark that makes
    // the whole program unusable, even though the first variant compiled.
    EXPECT_TRUE(program->HadUnsupportedSubProgram());
    EXPECT_EQ(1, program->GetSubProgramCount());
    program->AddSubProgram(nullptr, 0, 0);
    EXPECT_EQ(1, program->GetSubProgramCount());
    // The channels the variants read: position and colour.
    EXPECT_EQ((1 << 0) | (1 << 2), program->GetOptionFlags());
    EXPECT_FALSE(program->GetUsesShadowKeywordsFlag());
    program->Release();

    // The shadow keyword appears only in a variant's keyword set, not in the program text, so it
    // must be noticed when the variant is added.
    Program* shadows = MakeProgram({Keywords({}), Keywords({GetShaderKeywordIndex("SHADOWS_SCREEN")})});
    EXPECT_TRUE(shadows->UsesShadowKeywords());
    shadows->Release();
}

TEST(GpuProgramKeywordHash, FollowsItsFormula)
{
    // c = 4097 + 0x7ED55D16 for the set {0}; x = c ^ (c >> 19) ^ 0xC761C23C.
    const uint64_t c = 4097u + 0x7ED55D16u;
    const uint32_t x = uint32_t(c) ^ uint32_t(c >> 19) ^ 0xC761C23Cu;
    // The mask is the bucket count less one, which needs a power of two. Here x is 0xB9B4A0F1; its
    // low five bits are 17, multiplying by 33 keeps them, and adding the constant's 17 gives 34,
    // so the bucket is 34 & 31 = 2.
    EXPECT_EQ((x * 33u + 0x165667B1u) & 31u, Quorvane::HashKeywordSet(1, 0, 32));
    // The high word carries into the product.
    const uint64_t high = (uint64_t(1) << 32) * 4097u + 0x7ED55D16u;
    // Bits of the high word reach the 32-bit result only through the shift: bit 32 of the sum
    // lands on bit 13. Truncating the sum before shifting would lose them.
    const uint32_t xHigh = uint32_t(high) ^ uint32_t(high >> 19) ^ 0xC761C23Cu;
    EXPECT_EQ((xHigh * 33u + 0x165667B1u) & 63u, Quorvane::HashKeywordSet(0, 1, 64));
}
