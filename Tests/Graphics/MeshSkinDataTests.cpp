/*
 * Checks how a Mesh keeps its skin weights and what it derives from them: the one- and two-bone
 * forms, the largest bone index, the vertex stream layout and the box around the vertices of each
 * bone. The fixture builds a three-vertex mesh with positions and colours for every test; a test
 * then sets weights, adds bind poses where boxes matter, and reads the derived data back. Much of
 * that data is cached in the mesh, so several tests read it, change an input and read it again to
 * see whether the cache was kept or dropped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Graphics/Mesh.h"
#include "Tests/Graphics/MeshTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace
{
using MeshTests::CreateMesh;

const char* const kSizeMessage =
    "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
// Stream masks hold one bit per channel. The fixture's mesh has just these two channels, so the
// two bits together are its whole layout.
const uint32_t kVSkin = 1u << kShaderChannelVertex;
const uint32_t kCSkin = 1u << kShaderChannelColor;

// Bones left out become index 0, a valid index, so a slot with weight 0 still passes the check for
// negative indices.
BoneInfluence Influence(float w0, float w1, float w2, float w3, int b0, int b1 = 0, int b2 = 0, int b3 = 0)
{
    return BoneInfluence{{w0, w1, w2, w3}, {b0, b1, b2, b3}};
}

class MeshSkinData : public testing::Test
{
protected:
    void SetUp() override
    {
        mesh = CreateMesh();
        // Three vertices fix the size a weight array must have. The bounds tests lean on the
        // extents: x runs from 0 to 2, y from 0 to 4 and z from 0 to 1.
        const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 4, 1)};
        mesh->SetVertices(positions, 3);
        mesh->SetColors32(kColors, 3);
    }
    void TearDown() override { DeleteObject(mesh); }

    std::vector<BoneInfluence> Weights() const
    {
        return std::vector<BoneInfluence>(mesh->GetBoneWeights().begin(), mesh->GetBoneWeights().end());
    }
    // Poses are pure translations, so a box is just shifted: a vertex at x 2 under a pose of x 10
    // ends at 12. The number of poses is also the number of boxes the mesh returns.
    void SetPoses(const std::vector<Vector3f>& translations)
    {
        std::vector<Matrix4x4f> poses(translations.size());
        for (size_t i = 0; i < poses.size(); ++i)
            poses[i].SetTranslate(translations[i]);
        mesh->SetBindposes(poses.data(), uint32_t(poses.size()));
    }

    const ColorRGBA32 kColors[3] = {ColorRGBA32(1, 2, 3, 4), ColorRGBA32(5, 6, 7, 8), ColorRGBA32(9, 10, 11, 12)};
    // A fixture member is constructed before SetUp and destroyed after TearDown, so the device is
    // there for the whole life of the mesh.
    RecordingGfxDevice device;
    Mesh* mesh = nullptr;
};

// Weights are compared exactly, because the stored ones must come back unchanged. The sizes go
// first so that the loop never reads past the end of b.
bool SameWeights(const std::vector<BoneInfluence>& a, const std::vector<BoneInfluence>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t v = 0; v < a.size(); ++v)
        for (int k = 0; k < 4; ++k)
            if (a[v].weight[k] != b[v].weight[k] || a[v].boneIndex[k] != b[v].boneIndex[k])
                return false;
    return true;
}

TEST_F(MeshSkinData, RefusedWeightsLogAndKeepTheOldOnes)
{
    // Vertex 1 is split evenly and the highest bone is 1, two values the checks after each refusal
    // look for.
    const std::vector<BoneInfluence> good = {Influence(1, 0, 0, 0, 0), Influence(0.5f, 0.5f, 0, 0, 0, 1),
                                             Influence(1, 0, 0, 0, 1)};
    ASSERT_TRUE(mesh->SetBoneWeights(good.data(), 3));

    struct Case
    {
        const char* name;
        std::vector<BoneInfluence> weights;
        const char* message;
    };
    // The wrongly sized arrays name bone 3, so a largest index of 1 afterwards shows that none of
    // their records got in. In the last case the negative index sits in a slot of weight 0 and is
    // refused all the same.
    const Case cases[] = {
        {"too few", {Influence(1, 0, 0, 0, 3), Influence(1, 0, 0, 0, 3)}, kSizeMessage},
        {"too many", std::vector<BoneInfluence>(4, Influence(1, 0, 0, 0, 3)), kSizeMessage},
        {"a negative first bone",
         {Influence(1, 0, 0, 0, 0), Influence(1, 0, 0, 0, -1), Influence(1, 0, 0, 0, 0)},
         "names the negative bone index -1"},
        {"a negative unweighted bone",
         {Influence(1, 0, 0, 0, 0), Influence(1, 0, 0, 0, 0), Influence(1, 0, 0, 0, 0, 0, 0, -7)},
         "names the negative bone index -7"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reduced caches built from the good weights are dropped either
        // way.
        mesh->GetBoneWeights(2);
        EngineLogCapture log;
        EXPECT_FALSE(mesh->SetBoneWeights(c.weights.data(), uint32_t(c.weights.size())));
        EXPECT_EQ(log.Count(c.message), 1);
        // The expected message is the sole entry, so a refusal logs once and nothing besides.
        EXPECT_EQ(log.EntryCount(), 1);
        EXPECT_TRUE(SameWeights(Weights(), good));
        // This form is built again from the weights that were kept: 0.5 and 0.5 already add up to
        // 1, so scaling leaves 0.5.
        const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(two[1].weight[1], 0.5f);
        EXPECT_EQ(mesh->GetMaxBoneIndex(), 1);
    }
}

TEST_F(MeshSkinData, WeightsDecideBetweenOneStreamAndTwo)
{
    const BoneInfluence weights[3] = {Influence(1, 0, 0, 0, 0), Influence(1, 0, 0, 0, 1), Influence(1, 0, 0, 0, 2)};
    MeshTests::RecordingUser user;
    // Linked before the weights are set so that it hears the change. As a local it unlinks itself
    // before TearDown deletes the mesh.
    user.Use(*mesh);
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 3));
    EXPECT_EQ(user.Count("OnDidModifyMesh"), 1);
    // Weights split the layout: positions stay in stream 0 and colours move to stream 1.
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, kVSkin);
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, kCSkin);

    user.Forget();
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    // Taking the weights away succeeds and merges the streams again, but sends no such message to
    // the users.
    EXPECT_EQ(user.Count("OnDidModifyMesh"), 0);
    EXPECT_TRUE(mesh->GetBoneWeights().empty());
    EXPECT_EQ(mesh->GetBoneWeights(4), nullptr);
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, kVSkin | kCSkin);
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0u);
    // The values move with the layout.
    Vector3f positions[3];
    mesh->GetVertices(positions);
    EXPECT_EQ(positions[2], Vector3f(0, 4, 1));
    ColorRGBA32 colors[3];
    mesh->GetColors32(colors);
    EXPECT_EQ(colors[1], kColors[1]);

    // With blend shapes the mesh keeps two streams without weights.
    BlendShapeData& shapes = mesh->GetWriteBlendShapeData();
    // One default channel, without any shape vertices, is enough to keep the split.
    shapes.channels.push_back(MeshBlendShapeChannel());
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 3));
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_EQ(mesh->GetVertexData().GetStream(0).channelMask, kVSkin);
}

// The two-bone form keeps slots 0 and 1 and divides both weights by their sum: 0.6 and 0.2 add up
// to 0.8, giving 0.75 and 0.25. Slots 2 and 3 are dropped whatever they weigh, so the order of the
// slots decides which bones survive.
TEST_F(MeshSkinData, ReducedFormsScaleTheFirstTwoWeights)
{
    struct Case
    {
        BoneInfluence four;
        float two[2];
        int bones[2];
    };
    const Case cases[] = {
        {Influence(0.6f, 0.2f, 0.2f, 0, 4, 5, 6), {0.75f, 0.25f}, {4, 5}},
        {Influence(1, 0, 0, 0, 2), {1, 0}, {2, 0}},
        {Influence(0.25f, 0.25f, 0.25f, 0.25f, 1, 3, 5, 7), {0.5f, 0.5f}, {1, 3}},
        // Two zero weights: the first bone takes the vertex whole.
        {Influence(0, 0, 0.5f, 0.5f, 8, 9, 1, 2), {1, 0}, {8, 9}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bones[0]);
        // Every vertex gets the same record, so reading index 2 or 1 below also shows that the
        // conversion goes beyond the first vertex.
        const BoneInfluence weights[3] = {c.four, c.four, c.four};
        ASSERT_TRUE(mesh->SetBoneWeights(weights, 3));
        const BoneInfluence2* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
        ASSERT_NE(two, nullptr);
        EXPECT_FLOAT_EQ(two[2].weight[0], c.two[0]);
        EXPECT_FLOAT_EQ(two[2].weight[1], c.two[1]);
        // A plain division would yield 0/0 for the case whose first two weights are zero.
        EXPECT_TRUE(std::isfinite(two[2].weight[0]) && std::isfinite(two[2].weight[1]));
        EXPECT_EQ(two[2].boneIndex[0], c.bones[0]);
        EXPECT_EQ(two[2].boneIndex[1], c.bones[1]);
        // The one-bone form is a bare array of bone indices without weights, one per vertex.
        const int32_t* one = static_cast<const int32_t*>(mesh->GetBoneWeights(1));
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one[1], c.bones[0]);
        // Four bones is the stored form itself, so no copy is made. Counts other than 1, 2 and 4
        // give null.
        EXPECT_EQ(mesh->GetBoneWeights(4), mesh->GetBoneWeights().data());
        // Built once: the same records come back.
        EXPECT_EQ(mesh->GetBoneWeights(2), two);
        for (int other : {0, 3, 5, -1})
            EXPECT_EQ(mesh->GetBoneWeights(other), nullptr) << other;
    }
}

TEST_F(MeshSkinData, TheLargestBoneIndexIsCachedUntilTheWeightsChange)
{
    // Without weights the answer is 0. Asking now also means a remembered 0 would show up in the
    // next check.
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);
    const BoneInfluence first[3] = {Influence(1, 0, 0, 0, 3), Influence(0.5f, 0.5f, 0, 0, 0, 9),
                                    Influence(0.9f, 0, 0, 0.1f, 2, 0, 0, 4)};
    ASSERT_TRUE(mesh->SetBoneWeights(first, 3));
    // Unweighted slots count too.
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 9);
    // Bone 11 has weight 0 here and still becomes the largest index.
    const BoneInfluence second[3] = {Influence(1, 0, 0, 0, 0), Influence(1, 0, 0, 0, 0),
                                     Influence(1, 0, 0, 0, 0, 0, 11, 0)};
    ASSERT_TRUE(mesh->SetBoneWeights(second, 3));
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 11);
    mesh->Clear(false);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);
}

TEST_F(MeshSkinData, BonesBoundTheVerticesTheyMoveInBindPoseSpace)
{
    // Bone 0 moves vertices 0 and 1, bone 1 vertex 1 and 2, bone 2 only with
    // weight 0.
    const BoneInfluence weights[3] = {Influence(1, 0, 0, 0, 0, 2), Influence(0.5f, 0.5f, 0, 0, 0, 1),
                                      Influence(1, 0, 0, 0, 1, 2)};
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 3));
    // Bone 1 covers vertices 1 and 2, which land at (12, 0, 0) and (10, 4, 1), hence the box from
    // (10, 0, 0) to (12, 4, 1).
    SetPoses({Vector3f(0, 0, 0), Vector3f(10, 0, 0), Vector3f(0, 0, 0)});
    const dynamic_array<MinMaxAABB>& boxes = mesh->GetCachedBonesBounds();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].m_Min, Vector3f(0, 0, 0));
    EXPECT_EQ(boxes[0].m_Max, Vector3f(2, 0, 0));
    EXPECT_EQ(boxes[1].m_Min, Vector3f(10, 0, 0));
    EXPECT_EQ(boxes[1].m_Max, Vector3f(12, 4, 1));
    // A box that takes in no vertex stays inverted, with its minimum at plus infinity and its
    // maximum at minus infinity, so callers must expect boxes without a usable extent.
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(boxes[2].m_Min, Vector3f(infinity, infinity, infinity));
    EXPECT_EQ(boxes[2].m_Max, Vector3f(-infinity, -infinity, -infinity));

    // Blend shapes widen the boxes by every position a shape gives a vertex.
    BlendShapeData& shapes = mesh->GetWriteBlendShapeData();
    // Both shape entries move vertex 1 from (2, 0, 0), to (2, -3, 0) and (2, 0, 2). Bones 0 and 1
    // both weight that vertex, so both boxes grow.
    shapes.vertices.push_back(BlendShapeVertex{Vector3f(0, -3, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1});
    shapes.vertices.push_back(BlendShapeVertex{Vector3f(0, 0, 2), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1});
    SetPoses({Vector3f(0, 0, 0), Vector3f(10, 0, 0)});
    const dynamic_array<MinMaxAABB>& widened = mesh->GetCachedBonesBounds();
    ASSERT_EQ(widened.size(), 2u);
    EXPECT_EQ(widened[0].m_Min, Vector3f(0, -3, 0));
    EXPECT_EQ(widened[0].m_Max, Vector3f(2, 0, 2));
    EXPECT_EQ(widened[1].m_Min, Vector3f(10, -3, 0));
    EXPECT_EQ(widened[1].m_Max, Vector3f(12, 4, 2));

    // Without weights every box stays empty.
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    const dynamic_array<MinMaxAABB>& none = mesh->GetCachedBonesBounds();
    // The box count still follows the two poses, not the weights.
    ASSERT_EQ(none.size(), 2u);
    EXPECT_EQ(none[0].m_Min.x, infinity);
    EXPECT_EQ(none[1].m_Max.y, -infinity);
}

TEST_F(MeshSkinData, NewColoursKeepTheBoundsCacheAndNewPositionsFreeIt)
{
    const BoneInfluence weights[3] = {Influence(1, 0, 0, 0, 0), Influence(1, 0, 0, 0, 0), Influence(1, 0, 0, 0, 0)};
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 3));
    SetPoses({Vector3f(0, 0, 0)});
    EXPECT_EQ(mesh->GetCachedBonesBounds()[0].m_Max, Vector3f(2, 4, 1));
    // New bind poses of the same count are not noticed by themselves: the
    // old boxes stay until something frees them.
    SetPoses({Vector3f(100, 0, 0)});
    EXPECT_EQ(mesh->GetCachedBonesBounds()[0].m_Max, Vector3f(2, 4, 1));

    // Each edit runs while the cache is out of step with the poses, so the box read afterwards
    // tells whether the edit freed it.
    struct Case
    {
        const char* name;
        void (*edit)(Mesh&);
        bool freed;
    };
    const Case cases[] = {
        {"colours",
         [](Mesh& m) {
             const ColorRGBA32 red[3] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255),
                                         ColorRGBA32(255, 0, 0, 255)};
             m.SetColors32(red, 3);
         },
         false},
        {"uvs",
         [](Mesh& m) {
             const Vector2f uvs[3] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)};
             m.SetUV(0, uvs, 3);
         },
         false},
        {"positions",
         [](Mesh& m) {
             const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 4, 1)};
             m.SetVertices(positions, 3);
         },
         true},
        {"indices",
         [](Mesh& m) {
             const uint32_t triangle[3] = {0, 1, 2};
             m.SetIndices(triangle, 3, 0, kPrimitiveTriangles);
         },
         true},
        {"an upload", [](Mesh& m) { m.UploadMeshData(false); }, true},
    };
    float pose = 100.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fill the cache with the current poses, then move them.
        SetPoses({Vector3f(pose, 0, 0)});
        // Setting positions frees the cache, which matters after an edit that kept it: the new
        // pose alone would leave the old box in place.
        mesh->SetVertices(std::vector<Vector3f>{Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 4, 1)}.data(), 3);
        const float filled = mesh->GetCachedBonesBounds()[0].m_Max.x;
        ASSERT_EQ(filled, pose + 2.0f);
        pose += 100.0f;
        SetPoses({Vector3f(pose, 0, 0)});
        c.edit(*mesh);
        // In the first round the cache is filled at 102 and the pose moves to 200, so a freed
        // cache gives 202 and a kept one 102.
        EXPECT_EQ(mesh->GetCachedBonesBounds()[0].m_Max.x, c.freed ? pose + 2.0f : filled);
    }
}
} // namespace
