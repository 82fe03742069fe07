/*
 * Checks a block of per-renderer properties, kept as a list of descriptions beside one flat array
 * of 32-bit words. Adding appends to both, finding matches the id together with the shape, and
 * replacing writes into the words already there when the shape fits. The hash and the colour
 * conversion are tested on top of that storage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// The block goes by plain integers here, so the ids need only differ from each other.
const int kFloat = 11, kMatrix = 12, kVector = 13;
} // namespace

TEST(RendererPropertyBlock, PropertiesTakeConsecutiveRunsOfWords)
{
    RendererPropertyBlock block;
    Matrix4x4f matrix;
    matrix.SetIdentity();
    const float vector[4] = {1, 2, 3, 4};
    block.AddFloat(kFloat, 0.5f);
    block.AddMatrix(kMatrix, matrix);
    block.AddVector(kVector, vector);
    block.AddTexture(14, 4, 77);
    struct Case
    {
        int offset, rows, cols, texDim;
    };
    // Each offset is the sum of the sizes before it: the float takes 1 word, the matrix 16 (1 + 16
    // = 17), the vector 4 (17 + 4 = 21) and the texture 1, which makes 22 words.
    const Case cases[] = {{0, 1, 1, 0}, {1, 4, 4, 0}, {17, 1, 4, 0}, {21, 1, 1, 4}};
    ASSERT_EQ(4u, block.GetProperties().size());
    for (size_t i = 0; i < 4; ++i)
    {
        const RendererPropertyBlock::Property& property = block.GetProperties()[i];
        EXPECT_EQ(cases[i].offset, property.offset) << i;
        EXPECT_EQ(cases[i].rows, property.rows) << i;
        EXPECT_EQ(cases[i].cols, property.cols) << i;
        EXPECT_EQ(cases[i].texDim, property.texDim) << i;
        EXPECT_EQ(1, property.arraySize) << i;
    }
    EXPECT_EQ(22u, block.GetValues().size());
    // The texture's word holds its id as an integer, not as the bits of a float.
    EXPECT_EQ(77u, block.GetValues()[21]);
    EXPECT_EQ(3.0f, block.FindVector(kVector)[2]);
    // The id exists, but its entry is a single float, and a lookup with the wrong shape finds
    // nothing.
    EXPECT_EQ(nullptr, block.FindVector(kFloat));
    EXPECT_EQ(1.0f, block.FindProperty(kMatrix, 4, 4)[5]);
}

TEST(RendererPropertyBlock, ReplacingAComponentAppendsOrWritesOrRefuses)
{
    EngineLogCapture log;
    RendererPropertyBlock block;
    block.ReplaceFloat(kFloat, 2.5f);
    ASSERT_NE(nullptr, block.FindFloat(kFloat));
    EXPECT_EQ(2.5f, *block.FindFloat(kFloat));
    block.ReplaceFloat(kFloat, 3.5f);
    EXPECT_EQ(3.5f, *block.FindFloat(kFloat));
    // The first replacement appended the entry and the second wrote over it, so there is still one
    // word.
    EXPECT_EQ(1u, block.GetValues().size());

    // The vector is absent, so a whole row of four is appended with zeros around component 2.
    block.ReplaceColorComponent(kVector, 0.75f, 4, 2);
    const float* color = block.FindVector(kVector);
    ASSERT_NE(nullptr, color);
    EXPECT_EQ(0.0f, color[0]);
    EXPECT_EQ(0.0f, color[1]);
    EXPECT_EQ(0.75f, color[2]);
    EXPECT_EQ(0.0f, color[3]);

    // A float entry is not a four-column row.
    block.ReplacePropertyComponent(kFloat, 9.0f, 4, 1);
    EXPECT_EQ(1, log.Count("The material property is different from already stored property."));
    EXPECT_EQ(3.5f, *block.FindFloat(kFloat));
    // One word for the float and four for the vector: the refused call added nothing.
    EXPECT_EQ(5u, block.GetValues().size());
    EXPECT_EQ(2u, block.GetProperties().size());
}

TEST(RendererPropertyBlock, AddingTwiceKeepsBothAndTheFirstAnswers)
{
    RendererPropertyBlock block;
    block.AddFloat(kFloat, 1.0f);
    // Adding does not look for an existing entry, so the id now appears twice; lookups and
    // replacements both stop at the first.
    block.AddFloat(kFloat, 2.0f);
    EXPECT_EQ(2u, block.GetProperties().size());
    EXPECT_EQ(1.0f, *block.FindFloat(kFloat));
    block.ReplaceFloat(kFloat, 5.0f);
    float second;
    // The storage is in integer words, so the float is recovered by copying its bits.
    std::memcpy(&second, &block.GetValues()[1], 4);
    EXPECT_EQ(5.0f, *block.FindFloat(kFloat));
    EXPECT_EQ(2.0f, second);
}

TEST(RendererPropertyBlock, TheHashFollowsTheValuesAlone)
{
    const float values[4] = {0.25f, 0.5f, 1.0f, 2.0f};
    RendererPropertyBlock a, b, c, empty;
    a.AddVector(1, values);
    a.AddFloat(2, 3.0f);
    b.AddVector(40, values);
    b.AddFloat(41, 3.0f);
    c.AddFloat(2, 3.0f);
    c.AddVector(1, values);
    // The ids differ but the words are the same, so equal hashes do not prove equal properties.
    // Swapping the order of the entries does change the hash.
    EXPECT_EQ(a.ComputeHash(), b.ComputeHash());
    EXPECT_NE(a.ComputeHash(), c.ComputeHash());
    EXPECT_NE(a.ComputeHash(), empty.ComputeHash());
}

TEST(RendererPropertyBlock, ColoursConvertBetweenSRGBAndLinear)
{
    struct Case
    {
        float srgb, linear;
    };
    // The value 0.04045 is the end of the straight segment, where the conversion is a division by
    // 12.92. Above it the power curve applies: ((0.5 + 0.055) / 1.055) ^ 2.4 is about 0.21404.
    const Case cases[] = {{0.0f, 0.0f}, {0.04045f, 0.04045f / 12.92f}, {0.5f, 0.21404f}, {1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.linear, SRGBToLinear(c.srgb), 1e-4f) << c.srgb;
        EXPECT_NEAR(c.srgb, LinearToSRGB(c.linear), 1e-3f) << c.srgb;
    }
    EXPECT_EQ(0.0f, LinearToSRGB(-1.0f));
    // Above 1 a plain power of 2.4 is expected, about 5.28; the curve used below 1 would give
    // about 4.95.
    EXPECT_NEAR(std::pow(2.0f, 2.4f), SRGBToLinear(2.0f), 1e-4f);
    // Without player settings the colour space is not linear: colours are
    // stored as given.
    RendererPropertyBlock block;
    block.AddColor(5, Vector4f(0.5f, 0.5f, 0.5f, 0.5f));
    Vector4f out;
    ASSERT_TRUE(block.GetColor(5, out));
    EXPECT_EQ(0.5f, block.FindVector(5)[0]);
    EXPECT_EQ(Vector4f(0.5f, 0.5f, 0.5f, 0.5f), out);
    EXPECT_FALSE(block.GetColor(6, out));
}
