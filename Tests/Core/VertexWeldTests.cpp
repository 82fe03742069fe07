#include "Runtime/Core/Utilities/VertexWeld.h"

#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
template <class T>
std::vector<T> ToVector(const dynamic_array<T>& a)
{
    return std::vector<T>(a.begin(), a.end());
}

TEST(VertexWeld, TwoTrianglesSharingAnEdgeWeldToFourVertices)
{
    dynamic_array<Vector3f> positions = {
        Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
        Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0),
    };
    dynamic_array<uint16_t> indices = {0, 1, 2, 3, 4, 5};
    dynamic_array<uint16_t> remap;

    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ((std::vector<Vector3f>{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)}),
              ToVector(positions));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 1, 3, 2}), ToVector(indices));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 1, 3, 2}), ToVector(remap));
}

TEST(VertexWeld, DistinctPositionsChangeNothing)
{
    // Not-a-number never equals itself, so such vertices stay apart.
    const float nan = std::nanf("");
    dynamic_array<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(nan, 0, 0),
                                         Vector3f(nan, 0, 0), Vector3f(2, 3, 4)};
    dynamic_array<uint16_t> indices = {4, 3, 2, 1, 0, 4};
    dynamic_array<uint16_t> remap;

    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(5u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{4, 3, 2, 1, 0, 4}), ToVector(indices));
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 4}), ToVector(remap));
}

TEST(VertexWeld, NegativeZeroWeldsWithZero)
{
    // The hash drops the sign bit and -0 == +0, so the two are one position.
    dynamic_array<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(-0.0f, 0, -0.0f)};
    dynamic_array<uint16_t> indices = {1, 0};
    dynamic_array<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(1u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 0}), ToVector(indices));
}

TEST(VertexWeld, EmptyMeshWeldsNothing)
{
    dynamic_array<Vector3f> positions;
    dynamic_array<uint16_t> indices, remap;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_TRUE(remap.empty());
}

TEST(VertexWeld, WeldsTheLargestMeshSixteenBitIndicesAddress)
{
    // 65536 vertices: the last one repeats the first, so every remap entry is
    // needed up to 65534 and none wraps.
    dynamic_array<Vector3f> positions;
    for (int i = 0; i < 0xFFFF; ++i)
        positions.push_back(Vector3f((float)(i % 256), (float)(i / 256), 1));
    positions.push_back(positions[0]);
    dynamic_array<uint16_t> indices = {0xFFFF, 0xFFFE, 0};
    dynamic_array<uint16_t> remap;

    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(0xFFFFu, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 0xFFFE, 0}), ToVector(indices));
}

TEST(VertexWeld, RefusesMoreVerticesThanSixteenBitIndicesAddress)
{
    CapturedLog log;
    dynamic_array<Vector3f> positions(0x10001, Vector3f(1, 2, 3));
    dynamic_array<uint16_t> indices = {0, 1, 2};
    dynamic_array<uint16_t> remap;

    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(0x10001u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), ToVector(indices));
    EXPECT_TRUE(remap.empty());
    EXPECT_EQ(1, log.Count("WeldVertices: 65537 vertices are more than 16-bit indices can address"));
}

TEST(VertexWeld, RefusesIndicesPastTheLastVertex)
{
    CapturedLog log;
    dynamic_array<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(0, 0, 0)};
    dynamic_array<uint16_t> indices = {0, 1, 2};
    dynamic_array<uint16_t> remap;

    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(2u, positions.size());
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2}), ToVector(indices));
    EXPECT_EQ(1, log.Count("WeldVertices: index 2 refers past the last of 2 vertices"));
}
} // namespace
