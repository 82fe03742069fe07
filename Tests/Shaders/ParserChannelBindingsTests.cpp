/*
 * Table tests for the channel binding rules of the shader parser. They cover which sub-program
 * labels a renderer rejects as another API's, and which source and target pairs are valid. They
 * also check what binding a pair records. Bindings gathered in a ParserChannelBindings, as one
 * source per target plus two bit masks, are merged and then converted to the ChannelBindings the
 * device reads.
 */
#include <gtest/gtest.h>

#include "Runtime/Shaders/ParserChannelBindings.h"
#include "Runtime/Shaders/ShaderParseErrors.h"

TEST(ParserChannelBindings, SubProgramLabelsNameTheirApi)
{
    // The match is by case and includes the trailing space: for renderer 8, "gles " belongs to it
    // while "gles", "glesx" and "GLES " do not. Earlier words do not matter, so "d3d9 gles " is
    // accepted, and a null label is not rejected.
    const struct
    {
        int renderer;
        const char* label;
        bool other;
    } cases[] = {
        {8, "gles ", false},      {8, "gles", true},           {8, "glesx", true},  {8, "gles3 ", true},
        {8, "d3d9 gles ", false}, {8, "GLES ", true},          {8, nullptr, false}, {11, "gles", false},
        {11, "d3d9", false},      {10, "glesdesktop ", false}, {10, "gles ", true}, {0, "opengl", false},
        {0, "d3d11", true},       {4, "anything", false},      {15, "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.other, IsSubProgramForOtherApi(c.renderer, c.label))
            << c.renderer << " " << (c.label ? c.label : "null");
}

TEST(ParserChannelBindings, ValidPairsFeedTheirInputs)
{
    const struct
    {
        int source;
        int target;
        bool valid;
    } cases[] = {
        {0, 1, true},  {1, 3, true},  {2, 2, true},   {3, 4, true},   {4, 12, true},
        {5, 5, true},  {-1, 0, true}, {7, 13, true},  {-1, 28, true}, {1, 2, false},
        {0, 3, false}, {2, 4, false}, {-1, 1, false}, {3, 13, true},  {5, 3, false},
    };
    for (const auto& c : cases)
    {
        ShaderParseErrors errors;
        EXPECT_EQ(c.valid, IsValidChannelBinding(c.source, c.target, &errors)) << c.source << " " << c.target;
        // A rejected pair reports exactly one error and a valid pair reports none.
        EXPECT_EQ(c.valid ? 0u : 1u, errors.GetErrors().size());
    }
    ShaderParseErrors errors;
    IsValidChannelBinding(-1, 1, &errors);
    EXPECT_EQ("Invalid channel binding (-1 to 1)", errors.GetErrors().begin()->message);
    EXPECT_EQ(0, errors.GetErrors().begin()->line);
}

TEST(ParserChannelBindings, BindingMergingAndConversion)
{
    ShaderParseErrors errors;
    ParserChannelBindings checked;
    BindParserChannel(checked, 1, 2, true, &errors);
    EXPECT_TRUE(checked.IsEmpty());
    EXPECT_EQ(1u, errors.GetErrors().size());
    ParserChannelBindings unchecked;
    // With checking off, the pair that was refused above is recorded.
    BindParserChannel(unchecked, 1, 2, false, &errors);
    EXPECT_EQ(1, unchecked.source[2]);
    // Input 0 only marks the source; an unknown source marks nothing.
    BindParserChannel(unchecked, 4, 0, true, &errors);
    BindParserChannel(unchecked, -1, 20, false, &errors);
    EXPECT_EQ(-1, unchecked.source[0]);
    // Sources 1 and 4 give 2 + 16 = 18. The target mask holds bit 2 alone, because neither target
    // 0 nor the pair with source -1 sets a target bit.
    EXPECT_EQ((1u << 1) | (1u << 4), unchecked.sourceMask);
    EXPECT_EQ(1u << 2, unchecked.targetMask);

    ParserChannelBindings merged;
    BindParserChannel(merged, 0, 1, true, &errors);
    // Merging adds 1 to 2 beside the existing 0 to 1, so the target mask becomes 2 + 4 = 6.
    MergeParserChannelBindings(merged, unchecked);
    EXPECT_EQ(0, merged.source[1]);
    EXPECT_EQ(1, merged.source[2]);
    EXPECT_EQ((1u << 1) | (1u << 2), merged.targetMask);

    const ChannelBindings device = ConvertParserChannelBindings(merged);
    EXPECT_EQ(merged.targetMask, device.GetTargetMap());
    EXPECT_EQ(merged.sourceMask, device.GetSourceMap());
    EXPECT_EQ(0, device.GetSourceForTarget(1));
    EXPECT_EQ(1, device.GetSourceForTarget(2));
    EXPECT_EQ(-1, device.GetSourceForTarget(3));
    EXPECT_FALSE(device.IsDirectlyWired());

    ParserChannelBindings direct;
    BindParserChannel(direct, 0, 1, true, &errors);
    BindParserChannel(direct, 2, 2, true, &errors);
    EXPECT_TRUE(ConvertParserChannelBindings(direct).IsDirectlyWired());
}
