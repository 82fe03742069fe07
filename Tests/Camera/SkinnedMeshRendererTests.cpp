/*
 * Exercises the skinned mesh renderer on a recording device whose vertex buffers stay in memory,
 * so skinned vertices can be read back and compared with computed ones. NewMesh and NewRenderer
 * build a strip and a renderer with the wanted number of bones; a test then moves bones, triggers
 * skinning through SkinNow, Render, BakeMesh or the UpdateSkinnedMeshes pass, and reads the buffer
 * with SkinnedPositions. Tests without bones of their own install a FakeAnimation as the global
 * animation module, which TearDown removes again. A renderer has to become visible before the pass
 * picks it up. Other tests cover bounds, blend shape weights and their animation binding, and the
 * stored form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Graphics/BlendshapePropertyBinding.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces/IAnimation.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Camera/SkinnedMeshTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
// A vertex buffer in memory that counts how often its skinned stream is
// mapped.
class CountingVBO : public RecordingVBO
{
public:
    // Counts before forwarding, so the number is that of attempts. A renderer that reuses its
    // skinned vertices does not come through here again, which is what the draw-twice test relies
    // on.
    bool MapVertexStream(VertexStreamData& outData, unsigned stream) override
    {
        ++maps;
        return RecordingVBO::MapVertexStream(outData, stream);
    }
    int maps = 0;
};

// Hands out a CountingVBO for every buffer request, which is what makes the static_cast to
// CountingVBO in the tests valid.
class SkinningDevice : public RecordingGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        CountingVBO* vbo = new CountingVBO();
        RegisterVBO(vbo);
        liveVBOs.push_back(vbo);
        return vbo;
    }
};

// An animation module whose skeleton is a list of transforms, looked up by
// the CRC-32 of their names.
class FakeAnimation : public IAnimation
{
public:
    uintptr_t GetGlobalSkeletonPose(Ardyn::Component&) override { return poseHandle; }
    // Writes plain local-to-world matrices, without the root matrix or the bind poses that
    // RunBoneJob multiplies in. The indices are positions in the skeleton list and are not range
    // checked.
    bool CalculateBoneMatrices(Ardyn::Component&, const uint16_t* indices, int count, Matrix4x4f* out) override
    {
        for (int i = 0; i < count; ++i)
            out[i] = skeleton[indices[i]]->GetLocalToWorldMatrix();
        return true;
    }
    BoneMatrixJobFunction GetBoneMatricesJob() override { return RunBoneJob; }
    // Turns each name hash into a position in the skeleton list. With the list Bone0, Bone1 and
    // the hashes of Bone1, Bone0 the output is 1, 0. One unknown hash fails the whole call, with
    // the entries before it already written; of two transforms with the same name the later one
    // wins, as the search does not stop at a match.
    bool BindBonesToAvatar(Ardyn::Component&, const uint32_t* hashes, int count, uint16_t* out) override
    {
        ++mapCalls;
        for (int i = 0; i < count; ++i)
        {
            int found = -1;
            for (size_t s = 0; s < skeleton.size(); ++s)
                if (NameHash(skeleton[s]->GetGameObject()->GetName()) == hashes[i])
                    found = int(s);
            if (found < 0)
                return false;
            out[i] = uint16_t(found);
        }
        return true;
    }
    // Hashes the bytes of the name without its terminating zero. Mesh bone hashes and blend shape
    // attributes are compared with this same hash in the tests.
    static uint32_t NameHash(const char* name)
    {
        return Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name)));
    }
    static uintptr_t RunBoneJob(void* data)
    {
        BoneMatrixJob& job = *static_cast<BoneMatrixJob*>(data);
        // The job carries no pointer to the module, only the pose handle, so the handle must hold
        // the address of this object.
        FakeAnimation& self = *reinterpret_cast<FakeAnimation*>(job.poseHandle);
        for (int i = 0; i < job.boneCount; ++i)
        {
            // The product is root matrix, bone matrix, bind pose, in this order. Matrix products
            // do not commute, so another order gives another pose.
            Matrix4x4f m = job.rootMatrix;
            m *= self.skeleton[job.skeletonIndices[i]]->GetLocalToWorldMatrix();
            m *= job.bindPoses[i];
            job.destination[i] = m;
        }
        self.boneJobs.fetch_add(1);
        return 0;
    }

    std::vector<Transform*> skeleton;
    // Zero until a test sets it. It has to be the address of this object before RunBoneJob runs.
    uintptr_t poseHandle = 0;
    int mapCalls = 0;
    // Atomic because the bone job may run on a worker thread while the test's thread owns the
    // object.
    std::atomic<int> boneJobs{0};
};

class SkinnedMeshRendererTest : public CameraTest
{
protected:
    void TearDown() override
    {
        CameraTest::TearDown();
        for (int id : m_Meshes)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        // The tests install a FakeAnimation that is a local variable, so the global pointer must
        // not be left for the next test.
        SetIAnimation(nullptr);
    }

    ::Mesh& NewMesh(const SkinnedMeshShape& shape)
    {
        ::Mesh& mesh = MakeSkinnedMesh(shape);
        m_Meshes.push_back(mesh.GetInstanceID());
        return mesh;
    }

    // Bones are named Bone0, Bone1 and so on, and are children of the renderer's object, so they
    // move along with it. A bone count of 0 leaves the list empty, the case in which the renderer
    // looks for an Animator instead. outObject may be null.
    SkinnedMeshRenderer& NewRenderer(::Mesh& mesh, int boneCount, Ardyn::GameObject** outObject = nullptr)
    {
        Ardyn::GameObject* gameObject = CreateGameObject("Skinned", "Transform", "SkinnedMeshRenderer", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        auto& renderer =
            *static_cast<SkinnedMeshRenderer*>(gameObject->GetComponentOfExactClass(ClassID::SkinnedMeshRenderer));
        renderer.SetSharedMesh(PPtr<::Mesh>::FromInstanceID(mesh.GetInstanceID()));
        dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
        for (int b = 0; b < boneCount; ++b)
        {
            Ardyn::GameObject& bone = MakeGameObject(("Bone" + std::to_string(b)).c_str());
            bone.GetTransform()->SetParent(gameObject->GetTransform());
            bones.push_back(PPtr<Transform>::FromInstanceID(bone.GetTransform()->GetInstanceID()));
        }
        renderer.SetBones(bones);
        if (outObject != nullptr)
            *outObject = gameObject;
        return renderer;
    }

    // Gives the live transform, so a test can move a bone after the renderer is set up. The index
    // must be below the bone count passed to NewRenderer; it is not checked.
    static Transform& Bone(SkinnedMeshRenderer& renderer, int index)
    {
        PPtr<Transform> bone = renderer.GetBones()[index];
        return *bone.Resolve();
    }

    // The skinned positions of the renderer's buffer.
    static std::vector<Vector3f> SkinnedPositions(SkinnedMeshRenderer& renderer)
    {
        std::vector<Vector3f> out;
        auto* vbo = static_cast<BufferedVBO*>(renderer.GetVBO());
        // No buffer, or a buffer without a position channel, gives an empty list. Callers notice
        // this by comparing the size with the expected vertex count.
        if (vbo == nullptr)
            return out;
        int stride = 0;
        const uint8_t* p = vbo->GetChannelPointer(kShaderChannelVertex, stride);
        for (uint32_t v = 0; p != nullptr && v < renderer.GetCachedMesh()->GetVertexCount(); ++v)
        {
            Vector3f position;
            // Positions sit stride bytes apart among the other channels of the stream, so each one
            // is copied out of the raw bytes on its own.
            std::memcpy(&position, p + size_t(v) * stride, sizeof(position));
            out.push_back(position);
        }
        return out;
    }

    SkinningDevice m_Device;
    std::vector<int> m_Meshes;
};

void ExpectNear(const std::vector<Vector3f>& expected, const std::vector<Vector3f>& actual, float tolerance,
                const std::string& what)
{
    // Checked first because the loop indexes both lists by the expected size. A fatal failure
    // leaves only this function; the calling test goes on.
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t v = 0; v < expected.size(); ++v)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(expected[v][axis], actual[v][axis], tolerance) << what << " vertex " << v << " axis " << axis;
}
} // namespace

// The weight array stays empty until the first valid write and then takes the full channel count,
// filled with zeros: setting index 1 of 3 gives 0, 25, 0. Writes out of range are logged and
// dropped, while reads out of range give 0.
TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsStayInsideTheChannelCount)
{
    SkinnedMeshShape shape;
    shape.blendShapes = 3;
    SkinnedMeshRenderer& renderer = NewRenderer(NewMesh(shape), 1);
    ASSERT_EQ(3, renderer.GetBlendShapeCount());
    ASSERT_EQ(0u, renderer.GetBlendShapeWeights().size());

    {
        EngineLogCapture log;
        // Index 3 is the first one past three channels. The message names the size of the weight
        // array, which is still 0 here; after a valid write the same mistake reports size 3.
        renderer.SetBlendShapeWeight(3, 50.0f);
        EXPECT_EQ(1, log.Count("Array index (3) is out of bounds (size=0)"));
        EXPECT_EQ(0u, renderer.GetBlendShapeWeights().size());
    }
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(1));
    renderer.SetBlendShapeWeight(1, 25.0f);
    EXPECT_EQ((std::vector<float>{0, 25, 0}),
              std::vector<float>(renderer.GetBlendShapeWeights().begin(), renderer.GetBlendShapeWeights().end()));
    EXPECT_EQ(25.0f, renderer.GetBlendShapeWeight(1));
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(7));
    EXPECT_EQ(0.0f, renderer.GetBlendShapeWeight(-1));
    {
        EngineLogCapture log;
        renderer.SetBlendShapeWeight(5, 1.0f);
        EXPECT_EQ(1, log.Count("Array index (5) is out of bounds (size=3)"));
    }
}

// The count is the position of the last weight above a small threshold, plus one. Zeros before
// that weight still count, so 0, 0, 0.0002 gives 3. The threshold is at least 0.0001, as exactly
// that value is ignored, and a negative weight such as -3 does not matter either.
TEST_F(SkinnedMeshRendererTest, WeightCountEndsAtTheLastWeightThatMatters)
{
    struct Case
    {
        std::vector<float> weights;
        int count;
    } cases[] = {
        {{0.5f, 0.0f, 0.00005f}, 1},
        {{0.0001f, 0.0f, -3.0f}, 0},
        {{}, 0},
        {{0.0f, 0.0f, 0.0002f}, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.count, CountBlendShapeWeights(c.weights.data(), int(c.weights.size())));
}

TEST_F(SkinnedMeshRendererTest, BindPosesWithoutMatchingHashesBindNoAnimator)
{
    SkinnedMeshShape shape;
    // One name hash is fewer than the mesh's bind poses, so the two cannot be paired.
    shape.boneNameHashes = 1;
    ::Mesh& mesh = NewMesh(shape);
    Ardyn::GameObject* gameObject = nullptr;
    SkinnedMeshRenderer& renderer = NewRenderer(mesh, 0, &gameObject);
    AddComponentFromScript(*gameObject, "Animator");
    FakeAnimation animation;
    SetIAnimation(&animation);
    EngineLogCapture log;
    Matrix4x4f matrices[2];
    EXPECT_FALSE(renderer.CalculateBoneWorldMatrices(matrices));
    EXPECT_EQ(1, log.Count("Bones do not match bindpose."));
    EXPECT_EQ(nullptr, renderer.GetBoundAnimator());
    // The mismatch is found before the animation module is asked to map any bones.
    EXPECT_EQ(0, animation.mapCalls);
}

TEST_F(SkinnedMeshRendererTest, AnAnimatorOnAnAncestorSuppliesTheBones)
{
    SkinnedMeshShape shape;
    ::Mesh& mesh = NewMesh(shape);
    Ardyn::GameObject& character = MakeGameObject("Character");
    Ardyn::Component* animator = AddComponentFromScript(character, "Animator");
    FakeAnimation animation;
    // RunBoneJob casts the handle back to the fake, so it has to be the fake's own address.
    animation.poseHandle = uintptr_t(&animation);
    for (int b = 0; b < 2; ++b)
    {
        Ardyn::GameObject& bone = MakeGameObject(("Bone" + std::to_string(b)).c_str());
        bone.GetTransform()->SetParent(character.GetTransform());
        animation.skeleton.push_back(bone.GetTransform());
    }
    animation.skeleton[1]->SetLocalPosition(Vector3f(0, 2, 0));
    // The mesh names the bones in the other order.
    const uint32_t hashes[2] = {FakeAnimation::NameHash("Bone1"), FakeAnimation::NameHash("Bone0")};
    mesh.SetBoneNameHashes(hashes, 2);
    SetIAnimation(&animation);
    Ardyn::GameObject* gameObject = nullptr;
    SkinnedMeshRenderer& renderer = NewRenderer(mesh, 0, &gameObject);
    // The renderer has no Animator on its own object; only this parent link lets it find the one
    // on the character. It is made before the renderer becomes visible and the pass runs.
    gameObject->GetTransform()->SetParent(character.GetTransform());
    renderer.HandleBecameVisible();

    UpdateSkinnedMeshes(1, nullptr);
    EXPECT_EQ(animator, renderer.GetBoundAnimator());
    // Mesh bone 0 is Bone1, which is entry 1 of the skeleton, and mesh bone 1 is Bone0, entry 0.
    // Getting 0, 1 here would mean the mesh's order was taken for the skeleton's.
    EXPECT_EQ((std::vector<uint16_t>{1, 0}), std::vector<uint16_t>(renderer.GetSkeletonIndices().begin(),
                                                                    renderer.GetSkeletonIndices().end()));
    EXPECT_EQ(1, animation.boneJobs.load());
    // Vertex 0 follows mesh bone 0, which is skeleton bone 1, two up.
    const std::vector<Vector3f> skinned = SkinnedPositions(renderer);
    ASSERT_EQ(4u, skinned.size());
    EXPECT_NEAR(2.0f, skinned[0].y - mesh.GetVertexData().GetChannelIterator<Vector3f>(0)[0].y, 1e-5f);

    // Released bindings unbind.
    animator->InvokeEventCallbacks(3);
    EXPECT_EQ(nullptr, renderer.GetBoundAnimator());
}

// A weighted sum of several rotations is in general no rotation and shortens the vectors it is
// applied to, so normals need scaling back. Bit 2 of the transform type says so; it must be clear
// for one bone per vertex and set for two or four.
TEST_F(SkinnedMeshRendererTest, BonesPerVertexAboveOneRenormalizes)
{
    const struct
    {
        int quality;
        bool nonUniform;
    } cases[] = {{1, false}, {2, true}, {4, true}};
    SkinnedMeshShape shape;
    ::Mesh& mesh = NewMesh(shape);
    for (const auto& c : cases)
    {
        SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2);
        renderer.SetQuality(c.quality);
        // The type is worked out during the refresh, so the renderer has to be marked dirty and
        // refreshed before it is read.
        renderer.SetTransformDirty();
        renderer.RefreshIfDirty();
        EXPECT_EQ(c.nonUniform, (renderer.GetTransformType() & 2) != 0) << c.quality;
    }
}

TEST_F(SkinnedMeshRendererTest, BoundsComeFromTheBonesOnceUnlessSet)
{
    SkinnedMeshShape shape;
    ::Mesh& mesh = NewMesh(shape);
    SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2);
    // Moved before the first call of GetLocalAABB, because that call computes the box from the
    // current bones and clears the dirty flag. The top becomes 2 + 3 = 5.
    Bone(renderer, 1).SetLocalPosition(Vector3f(0, 3, 0));
    const AABB computed = renderer.GetLocalAABB();
    EXPECT_FALSE(renderer.IsAABBDirty());
    // The strip spans x -0.5..0.5, y 0..2; the upper half moved up by 3.
    EXPECT_NEAR(-0.5f, computed.m_Center.x - computed.m_Extent.x, 1e-5f);
    EXPECT_NEAR(0.0f, computed.m_Center.y - computed.m_Extent.y, 1e-5f);
    EXPECT_NEAR(5.0f, computed.m_Center.y + computed.m_Extent.y, 1e-5f);

    // Computed once: moving a bone later keeps the box.
    Bone(renderer, 1).SetLocalPosition(Vector3f(0, 10, 0));
    renderer.SetTransformDirty();
    EXPECT_NEAR(5.0f, renderer.GetLocalAABB().m_Center.y + renderer.GetLocalAABB().m_Extent.y, 1e-5f);

    SkinnedMeshRenderer& other = NewRenderer(mesh, 2);
    // A box the bones would not produce, so finding it unchanged shows that nothing was computed
    // over it.
    const AABB set(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
    other.SetLocalAABB(set);
    EXPECT_FALSE(other.IsAABBDirty());
    const AABB kept = other.GetLocalAABB();
    EXPECT_EQ(set.m_Center, kept.m_Center);
    EXPECT_EQ(set.m_Extent, kept.m_Extent);

    // Off screen updates follow the bones every time.
    other.SetUpdateWhenOffscreen(true);
    // The box set by hand no longer holds with off-screen updates on: the top is now 2 + 7 = 9.
    Bone(other, 1).SetLocalPosition(Vector3f(0, 7, 0));
    other.SetTransformDirty();
    EXPECT_NEAR(9.0f, other.GetLocalAABB().m_Center.y + other.GetLocalAABB().m_Extent.y, 1e-5f);
}

TEST_F(SkinnedMeshRendererTest, BakingPosesRelativeToTheRendererAndKeepsTheRootBone)
{
    SkinnedMeshShape shape;
    ::Mesh& mesh = NewMesh(shape);
    Ardyn::GameObject* gameObject = nullptr;
    SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2, &gameObject);
    // Offsets the whole renderer, bones included. Positions baked in world space would be off by
    // 10 in x; the expected ones have no such offset.
    gameObject->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    Bone(renderer, 1).SetLocalPosition(Vector3f(0, 1, 0));
    // A root bone other than the renderer's own transform, so that the test sees whether baking
    // leaves it in place.
    renderer.SetRootBone(renderer.GetBones()[1]);

    ::Mesh& baked = NewMesh(SkinnedMeshShape::Empty());
    renderer.BakeMesh(baked);
    EXPECT_EQ(renderer.GetBones()[1].GetInstanceID(), renderer.GetRootBone().GetInstanceID());
    ASSERT_EQ(4u, baked.GetVertexCount());
    std::vector<Vector3f> positions(4);
    baked.GetVertices(positions.data());
    ExpectNear(SkinnedStripReference(mesh, {Vector3f(0, 0, 0), Vector3f(0, 1, 0)}), positions, 1e-5f, "baked");
    EXPECT_EQ(mesh.GetTotalIndexCount(), baked.GetTotalIndexCount());
    std::vector<Vector2f> uvs(4), sourceUVs(4);
    baked.GetUV(0, uvs.data());
    mesh.GetUV(0, sourceUVs.data());
    EXPECT_EQ(sourceUVs, uvs);
    // The bounds must belong to the pose and not to the source mesh: the upper vertices go from 2
    // to 2 + 1 = 3.
    EXPECT_NEAR(3.0f, baked.GetBounds().m_Center.y + baked.GetBounds().m_Extent.y, 1e-5f);
}

// Baking into the renderer's own shared mesh reads the whole source before
// the mesh is cleared: the mesh then holds the pose, its uvs and its
// triangles (and no bone weights, as every baked mesh).
TEST_F(SkinnedMeshRendererTest, BakingIntoItsOwnSharedMeshKeepsThePose)
{
    SkinnedMeshShape shape;
    shape.segments = 2;
    shape.normals = true;
    ::Mesh& mesh = NewMesh(shape);
    SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2);
    Bone(renderer, 1).SetLocalPosition(Vector3f(0, 1, 0));
    // All expected values are taken before the bake, since the bake overwrites the mesh they come
    // from.
    const std::vector<Vector3f> expected = SkinnedStripReference(mesh, {Vector3f(0, 0, 0), Vector3f(0, 1, 0)});
    const uint32_t count = mesh.GetVertexCount();
    std::vector<Vector2f> sourceUVs(count);
    mesh.GetUV(0, sourceUVs.data());
    const uint32_t indexCount = mesh.GetTotalIndexCount();

    renderer.BakeMesh(mesh);
    ASSERT_EQ(count, mesh.GetVertexCount());
    std::vector<Vector3f> positions(count);
    mesh.GetVertices(positions.data());
    ExpectNear(expected, positions, 1e-5f, "baked into itself");
    std::vector<Vector2f> uvs(count);
    mesh.GetUV(0, uvs.data());
    EXPECT_EQ(sourceUVs, uvs);
    EXPECT_EQ(indexCount, mesh.GetTotalIndexCount());
    EXPECT_TRUE(mesh.GetBoneWeights().empty());

    // A mesh without vertices bakes into an empty mesh.
    ::Mesh& empty = NewMesh(SkinnedMeshShape::Empty());
    // Source and target are again the same mesh, now with nothing to read; the bones do not
    // matter.
    SkinnedMeshRenderer& emptyRenderer = NewRenderer(empty, 2);
    emptyRenderer.BakeMesh(empty);
    EXPECT_EQ(0u, empty.GetVertexCount());
}

// Runs one skinning per kind of mesh data. Each case gets two bones with bone 1 raised by 1, so a
// case without bone weights also shows that the bones are ignored there.
TEST_F(SkinnedMeshRendererTest, SkinJobCasesOfTheMeshData)
{
    struct Case
    {
        const char* name;
        SkinnedMeshShape shape;
        std::vector<float> weights;
        bool prepared;
        // The expected positions: skinned (bone 1 moved up by 1), blended
        // (shape 0 moves every vertex by +z at weight 100) or unchanged.
        bool skinned;
        float blendZ;
    };
    SkinnedMeshShape plain;
    SkinnedMeshShape blendOnly;
    blendOnly.boneWeights = false;
    blendOnly.bindPoses = false;
    blendOnly.blendShapes = 1;
    // Copies blendOnly and adds bind poses but no bone weights. Bind poses alone must not turn on
    // bone skinning, so only the shape moves the vertices.
    SkinnedMeshShape bindPosesAndShapes = blendOnly;
    bindPosesAndShapes.bindPoses = true;
    SkinnedMeshShape skinnedAndShapes = plain;
    skinnedAndShapes.blendShapes = 1;
    const Case cases[] = {
        {"bones", plain, {}, true, true, 0},
        {"blend shape only, weight 0", blendOnly, {0}, true, false, 0},
        {"blend shape only, weight 50", blendOnly, {50}, true, false, 0.5f},
        {"bind poses and shapes without weights", bindPosesAndShapes, {100}, true, false, 1},
        {"bones and shapes", skinnedAndShapes, {100}, true, true, 1},
    };
    for (const Case& c : cases)
    {
        ::Mesh& mesh = NewMesh(c.shape);
        SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2);
        Bone(renderer, 1).SetLocalPosition(Vector3f(0, 1, 0));
        for (size_t i = 0; i < c.weights.size(); ++i)
            renderer.SetBlendShapeWeight(int(i), c.weights[i]);
        ASSERT_EQ(c.prepared, renderer.SkinNow(mesh.GetAvailableChannels())) << c.name;
        std::vector<Vector3f> expected =
            c.skinned ? SkinnedStripReference(mesh, {Vector3f(0, 0, 0), Vector3f(0, 1, 0)}) : StripPositions(mesh);
        // Shape weights are percentages: 50 moves the vertices by 0.5, 100 by 1. The offset is
        // added after skinning, which is exact here because the bones only translate.
        for (Vector3f& p : expected)
            p.z += c.blendZ;
        ExpectNear(expected, SkinnedPositions(renderer), 1e-5f, c.name);
    }
}

TEST_F(SkinnedMeshRendererTest, AStreamWithColoursIsReportedAndStillSkinned)
{
    SkinnedMeshShape shape;
    // Puts colours into the stream that skinning rewrites. The renderer has to report this and
    // carry the colour bytes over, since the buffer would otherwise hold none.
    shape.colorsInSkinStream = true;
    ::Mesh& mesh = NewMesh(shape);
    SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2);
    Bone(renderer, 1).SetLocalPosition(Vector3f(0, 1, 0));
    EngineLogCapture log;
    ASSERT_TRUE(renderer.SkinNow(mesh.GetAvailableChannels()));
    EXPECT_EQ(1, log.Count("Skinned mesh stream should contain only positions, normals and tangents. "
                           "channelMask was 1f"));
    ExpectNear(SkinnedStripReference(mesh, {Vector3f(0, 0, 0), Vector3f(0, 1, 0)}), SkinnedPositions(renderer),
               1e-5f, "colours in the stream");
    // The colours in the skinned stream survive.
    auto* vbo = static_cast<BufferedVBO*>(renderer.GetVBO());
    int stride = 0;
    const uint8_t* colours = vbo->GetChannelPointer(kShaderChannelColor, stride);
    ASSERT_NE(nullptr, colours);
    EXPECT_EQ(0xff, colours[0]);
}

// A skinned mesh read with the half-float or byte normals and tangents of
// stream compression is laid out as floats when it is loaded (skinning writes
// floats): the skinned buffer holds float normals and tangents, every vertex
// in its place, the last one inside the buffer.
TEST_F(SkinnedMeshRendererTest, AStreamCompressedMeshIsSkinnedAsFloats)
{
    for (const ChannelFormatLayout* stored : {&ChannelLayoutHalf, &ChannelLayoutByte})
    {
        SCOPED_TRACE(stored == &ChannelLayoutHalf ? "half" : "byte");
        SkinnedMeshShape shape;
        shape.normals = true;
        shape.segments = 3;
        ::Mesh& mesh = NewMesh(shape);
        const uint32_t count = mesh.GetVertexCount();
        // Set before ResizeVertices, so that the tangent channel is among the available channels
        // and gets a place in the new layout.
        std::vector<Vector4f> tangents(count, Vector4f(1, 0, 0, -1));
        mesh.SetTangents(tangents.data(), count);
        // What a stream-compressed file holds, then its load: normals
        // (0, 0, -1) and tangents (1, 0, 0, -1) in the stored format.
        mesh.ResizeVertices(count, mesh.GetAvailableChannels(), mesh.GetStreamsLayout(), *stored);
        const bool half = stored == &ChannelLayoutHalf;
        const VertexData& data = mesh.GetVertexData();
        for (int channel : {int(kShaderChannelNormal), int(kShaderChannelTangent)})
        {
            const ChannelInfo& info = data.GetChannel(channel);
            const StreamInfo& stream = data.GetStream(info.stream);
            // Four values per channel, because the stored format decides through its dimension how
            // many are written; the fourth normal component is padding.
            const float values[2][4] = {{0, 0, -1, 0}, {1, 0, 0, -1}};
            const float* value = values[channel == kShaderChannelNormal ? 0 : 1];
            for (uint32_t v = 0; v < count; ++v)
            {
                // The address of one vertex's channel: the start of the stream, plus whole
                // vertices, plus the channel's place within the vertex.
                uint8_t* element = data.GetDataPtr() + stream.offset + size_t(v) * stream.stride + info.offset;
                for (int i = 0; i < info.dimension; ++i)
                {
                    if (half)
                    {
                        // Half floats written as bits: 0x3C00 is 1 and 0xBC00 is -1. These three
                        // values are all the test data needs.
                        const uint16_t bits = value[i] == 0 ? 0 : value[i] > 0 ? 0x3C00 : 0xBC00;
                        std::memcpy(element + 2 * i, &bits, 2);
                    }
                    else
                        element[i] = value[i] == 0 ? 128 : value[i] > 0 ? 255 : 0;
                }
            }
        }
        mesh.SetStreamCompression(stored == &ChannelLayoutHalf ? 1 : 2);
        // Loading is the step that changes the layout to floats, so the compression has to be set
        // and the bytes written before it.
        mesh.OnLoaded(kOnLoadedDefault);
        EXPECT_EQ(kChannelFormatFloat, mesh.GetVertexData().GetChannel(kShaderChannelNormal).format);
        EXPECT_EQ(kChannelFormatFloat, mesh.GetVertexData().GetChannel(kShaderChannelTangent).format);

        SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2);
        Bone(renderer, 1).SetLocalPosition(Vector3f(0, 1, 0));
        ASSERT_TRUE(renderer.SkinNow(mesh.GetAvailableChannels()));
        ExpectNear(SkinnedStripReference(mesh, {Vector3f(0, 0, 0), Vector3f(0, 1, 0)}), SkinnedPositions(renderer),
                   1e-5f, "positions");
        auto* vbo = static_cast<BufferedVBO*>(renderer.GetVBO());
        // Each channel reports its own stride, so the two must not be mixed up in the loop below.
        int normalStride = 0, tangentStride = 0;
        const uint8_t* normals = vbo->GetChannelPointer(kShaderChannelNormal, normalStride);
        const uint8_t* skinnedTangents = vbo->GetChannelPointer(kShaderChannelTangent, tangentStride);
        ASSERT_NE(nullptr, normals);
        ASSERT_NE(nullptr, skinnedTangents);
        // The bones only translate: normals and tangents keep their values
        // (a byte 128 stands for about 0.004).
        for (uint32_t v = 0; v < count; ++v)
        {
            Vector3f normal;
            Vector4f tangent;
            std::memcpy(&normal, normals + size_t(v) * normalStride, sizeof(normal));
            std::memcpy(&tangent, skinnedTangents + size_t(v) * tangentStride, sizeof(tangent));
            EXPECT_NEAR(-1.0f, normal.z, 1e-5f) << "normal " << v;
            // The tolerance of 0.005 is just wide enough for a stored byte of 128. The components
            // at 1 and -1 are exact in both formats and get the tight one.
            EXPECT_NEAR(0.0f, normal.x, 0.005f) << "normal " << v;
            EXPECT_NEAR(1.0f, tangent.x, 1e-5f) << "tangent " << v;
            EXPECT_NEAR(0.0f, tangent.y, 0.005f) << "tangent " << v;
            EXPECT_NEAR(-1.0f, tangent.w, 1e-5f) << "tangent " << v;
        }
    }
}

// Each case breaks the preparation in one way, and Render must then issue no draw. The buffer may
// be missing altogether or exist without draws; both count as drawing nothing. A null message
// means that the log is not checked.
TEST_F(SkinnedMeshRendererTest, FailedPreparationsDrawNothing)
{
    struct Case
    {
        const char* name;
        SkinnedMeshShape shape;
        int bones;
        const char* message;
    };
    SkinnedMeshShape noAnimator;
    SkinnedMeshShape badInfluence;
    // Moves the bone indices of the influences up by 2, past the mesh's bind poses. Using them
    // unchecked would read beyond the bone matrices.
    badInfluence.boneIndexOffset = 2;
    SkinnedMeshShape neither;
    neither.boneWeights = false;
    neither.bindPoses = false;
    const Case cases[] = {
        {"empty bones, no animator", noAnimator, 0, nullptr},
        {"influence past the bind poses", badInfluence, 2, "Bone influences do not match bones."},
        {"no skin data", neither, 0, "SkinnedMeshRenderer requires a mesh with skinning or blendshape information."},
        {"fewer bones than bind poses", noAnimator, 1, nullptr},
    };
    for (const Case& c : cases)
    {
        ::Mesh& mesh = NewMesh(c.shape);
        SkinnedMeshRenderer& renderer = NewRenderer(mesh, c.bones);
        // Created after the mesh and the renderer, so only messages from Render are counted.
        EngineLogCapture log;
        ChannelBindings channels;
        renderer.Render(0, channels);
        auto* vbo = static_cast<RecordingVBO*>(renderer.GetVBO());
        EXPECT_TRUE(vbo == nullptr || vbo->draws.empty()) << c.name;
        if (c.message != nullptr)
        {
            EXPECT_EQ(1, log.Count(c.message)) << c.name;
        }
    }
}

TEST_F(SkinnedMeshRendererTest, ARendererDrawnTwiceSkinsOnce)
{
    SkinnedMeshShape shape;
    SkinnedMeshRenderer& renderer = NewRenderer(NewMesh(shape), 2);
    renderer.HandleBecameVisible();
    ChannelBindings channels;
    renderer.Render(0, channels);
    renderer.Render(0, channels);
    auto* vbo = static_cast<CountingVBO*>(renderer.GetVBO());
    ASSERT_NE(nullptr, vbo);
    // Two draws but one mapping: the second Render reuses the vertices that the first one skinned.
    EXPECT_EQ(1, vbo->maps);
    EXPECT_EQ(2u, vbo->draws.size());
    // Becoming visible again asks for a new skinning.
    renderer.HandleBecameVisible();
    renderer.Render(0, channels);
    EXPECT_EQ(2, vbo->maps);
}

TEST_F(SkinnedMeshRendererTest, OnlyVisibleEnabledActiveRenderersAreInThePass)
{
    const struct
    {
        bool visible, enabled, active, listed;
    } cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    SkinnedMeshShape shape;
    ::Mesh& mesh = NewMesh(shape);
    for (const auto& c : cases)
    {
        Ardyn::GameObject* gameObject = nullptr;
        SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2, &gameObject);
        if (c.visible)
            renderer.HandleBecameVisible();
        if (!c.enabled)
        {
            // Becoming visible once more after being disabled must not put the renderer back on
            // the list, so the event is sent again on purpose.
            renderer.SetEnabled(false);
            renderer.HandleBecameVisible();
        }
        if (!c.active)
            gameObject->SetActive(false);
        EXPECT_EQ(c.listed, renderer.IsInSkinnedList());
        dynamic_array<SkinnedMeshRenderer*> skinned(kMemTempAlloc);
        // The second argument collects the renderers the pass handled. This checks the pass itself
        // and not just the flag on the renderer.
        UpdateSkinnedMeshes(1, &skinned);
        EXPECT_EQ(c.listed ? 1u : 0u, skinned.size());
        // Renderers live until TearDown, so one left on the list would be counted in a later case
        // as well.
        if (c.listed)
            renderer.HandleBecameInvisible();
        EXPECT_FALSE(renderer.IsInSkinnedList());
    }
}

// Skins the same poses twice, once through the pass and once by calling SkinMesh on this thread,
// and wants equal bits. This is repeated for 1, 2 and 4 bones per vertex.
TEST_F(SkinnedMeshRendererTest, WorkerSkinningEqualsSynchronousSkinning)
{
    ASSERT_NE(nullptr, GetJobScheduler());
    for (int bonesPerVertex : {1, 2, 4})
    {
        SkinnedMeshShape shape;
        shape.segments = 40;
        shape.normals = true;
        std::vector<SkinnedMeshRenderer*> renderers;
        for (int r = 0; r < 6; ++r)
        {
            SkinnedMeshRenderer& renderer = NewRenderer(NewMesh(shape), 2);
            renderer.SetQuality(bonesPerVertex);
            // Every renderer gets its own pose, for example x 0.3 and 60 degrees for r = 3, so
            // output written to the wrong renderer's buffer shows up as a difference.
            Bone(renderer, 1).SetLocalPosition(Vector3f(0.1f * r, 1, 0));
            Bone(renderer, 1).SetLocalEulerAngles(Vector3f(0, 0, 20.0f * r));
            renderer.HandleBecameVisible();
            renderers.push_back(&renderer);
        }
        dynamic_array<SkinnedMeshRenderer*> skinned(kMemTempAlloc);
        UpdateSkinnedMeshes(1, &skinned);
        ASSERT_EQ(renderers.size(), skinned.size());
        for (SkinnedMeshRenderer* renderer : renderers)
        {
            const std::vector<Vector3f> onWorkers = SkinnedPositions(*renderer);
            // The same job, run here.
            SkinJob job;
            // Preparing without a buffer leaves the destination to the caller, so the comparison
            // does not overwrite the vertices the pass has written.
            ASSERT_TRUE(renderer->PrepareSkinCommon(renderer->GetSourceChannelMask(), SkinnedMeshRenderer::kSkinNoVBO,
                                                    job, nullptr));
            std::vector<uint8_t> out(size_t(job.destinationStride) * size_t(job.vertexCount));
            // The job only borrows this memory; the vector must outlive SkinMesh and be as large
            // as stride times vertex count.
            job.destinationVertices = out.data();
            SkinMesh(job);
            // Comes after SkinMesh, which still needs what the preparation put into the job. The
            // skinned vertices are in the test's own vector and stay valid.
            ReleaseSkinJob(job);
            std::vector<Vector3f> here;
            for (int v = 0; v < job.vertexCount; ++v)
            {
                Vector3f p;
                std::memcpy(&p, out.data() + size_t(v) * job.destinationStride, sizeof(p));
                here.push_back(p);
            }
            ASSERT_EQ(here.size(), onWorkers.size());
            // Compares bytes and allows no rounding difference.
            EXPECT_EQ(0, std::memcmp(here.data(), onWorkers.data(), here.size() * sizeof(Vector3f)))
                << bonesPerVertex << " bones";
            // Takes the renderer off the list; otherwise the next round would find 12 renderers in
            // the pass instead of 6.
            renderer->HandleBecameInvisible();
        }
    }
}

// Pins the names and order of the stored fields, then writes one renderer to memory and reads it
// into another. Renaming or moving a field changes the stored form and has to fail here.
TEST_F(SkinnedMeshRendererTest, TheStoredFormKeepsItsFieldsInOrderAndReadsBack)
{
    SkinnedMeshShape shape;
    shape.blendShapes = 2;
    ::Mesh& mesh = NewMesh(shape);
    SkinnedMeshRenderer& renderer = NewRenderer(mesh, 2);
    renderer.SetQuality(2);
    renderer.SetUpdateWhenOffscreen(true);
    renderer.SetRootBone(renderer.GetBones()[1]);
    renderer.SetBlendShapeWeight(1, 30.0f);
    renderer.SetLocalAABB(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));

    TypeTree tree;
    GenerateTypeTree(renderer, tree, 0);
    EXPECT_STREQ("SkinnedMeshRenderer", tree.m_TypeName.c_str());
    EXPECT_EQ(2, tree.m_Version);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.emplace_back(child.m_FieldName.c_str());
    // The fields of the base classes come first in the tree, so the renderer's own are the last
    // eight. A new field means changing this number and the list together.
    const std::vector<std::string> own(names.end() - 8, names.end());
    EXPECT_EQ((std::vector<std::string>{"m_Quality", "m_UpdateWhenOffscreen", "m_Mesh", "m_Bones",
                                        "m_BlendShapeWeights", "m_RootBone", "m_AABB", "m_DirtyAABB"}),
              own);
    const TypeTree* bones = TypeTree::FindByPath(tree, "m_Bones");
    ASSERT_NE(nullptr, bones);
    EXPECT_STREQ("vector", bones->m_TypeName.c_str());
    EXPECT_NE(0u, bones->m_MetaFlags & 1u);
    const TypeTree* quality = TypeTree::FindByPath(tree, "m_Quality");
    EXPECT_NE(0u, quality->m_MetaFlags & 0x800u);
    // The pointers bones and quality point into the tree and must not be used after this.
    tree.DestroyChildren();

    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    WriteObjectToMemory(renderer, bytes, 0);
    // Starts without bones, so the two bones and the root bone found later can only come from the
    // bytes read.
    SkinnedMeshRenderer& copy = NewRenderer(mesh, 0);
    ReadObjectFromMemory(copy, bytes, 0);
    EXPECT_EQ(2, copy.GetQuality());
    EXPECT_TRUE(copy.GetUpdateWhenOffscreen());
    ASSERT_EQ(2u, copy.GetBones().size());
    EXPECT_EQ(renderer.GetBones()[1].GetInstanceID(), copy.GetBones()[1].GetInstanceID());
    EXPECT_EQ(renderer.GetRootBone().GetInstanceID(), copy.GetRootBone().GetInstanceID());
    EXPECT_EQ((std::vector<float>{0, 30}),
              std::vector<float>(copy.GetBlendShapeWeights().begin(), copy.GetBlendShapeWeights().end()));
    // The box was set by hand, and the clean flag has to travel with it; otherwise the copy would
    // compute its own box over the stored one.
    EXPECT_FALSE(copy.IsAABBDirty());
    EXPECT_EQ(mesh.GetInstanceID(), copy.GetMesh()->GetInstanceID());
}

// Follows an animated attribute from its text to a weight: parsing hashes the shape's name,
// binding looks the hash up in the renderer's mesh and stores the channel index, and reads and
// writes then go through that index.
TEST_F(SkinnedMeshRendererTest, BlendShapeAttributesBindByTheNameHash)
{
    SkinnedMeshShape shape;
    shape.blendShapes = 3;
    SkinnedMeshRenderer& renderer = NewRenderer(NewMesh(shape), 2);
    const BlendshapePropertyBinding* binding = GetBlendshapeBinding();
    ASSERT_NE(nullptr, binding);
    EXPECT_EQ(binding, GetCustomAnimationBinding(kBlendShapeBindingType));

    const struct
    {
        const char* attribute;
        bool objectReference;
        bool parsed;
        int bound;
    } cases[] = {
        {"blendShape.Shape1", false, true, 1},
        {"blendShape.Shape2", false, true, 2},
        {"blendShape.Nose", false, true, -1},
        {"blendShape.Shape1", true, false, -1},
        {"m_BlendShapeWeights", false, false, -1},
    };
    for (const auto& c : cases)
    {
        GenericBinding generic;
        // Parsing looks only at the text and the kind of curve, not at the mesh. So
        // blendShape.Nose parses, and only BindTarget rejects it with -1; an object reference
        // curve is refused at once.
        ASSERT_EQ(c.parsed, binding->ParseAttribute(c.attribute, c.objectReference, generic)) << c.attribute;
        if (!c.parsed)
            continue;
        // The prefix "blendShape." is 11 characters long, so this hashes just the shape's name,
        // such as Shape1.
        EXPECT_EQ(FakeAnimation::NameHash(c.attribute + 11), generic.attribute);
        GenericBindingTarget target;
        target.object = &renderer;
        const int type = binding->BindTarget(renderer, generic, target);
        if (c.bound < 0)
        {
            EXPECT_EQ(-1, type) << c.attribute;
            continue;
        }
        EXPECT_EQ(int(kFloatValueType), type);
        EXPECT_EQ(uintptr_t(c.bound), target.target);
        binding->WriteFloat(target, 40.0f);
        EXPECT_EQ(40.0f, renderer.GetBlendShapeWeight(c.bound));
        EXPECT_EQ(40.0f, binding->ReadFloat(target));
    }

    const struct
    {
        const char* path;
        const char* name;
    } paths[] = {
        {"m_BlendShapeWeights.Array.data[3]", ""},
        {"m_BlendShapeWeights.Array.data[2]", "blendShape.Shape2"},
        {"m_BlendShapeWeights.Array.data[0]", "blendShape.Shape0"},
        {"m_Materials.Array.data[0]", ""},
    };
    for (const auto& p : paths)
    {
        // Starts with text in it to show that a path that does not fit clears the output and does
        // not leave the old name. Index 3 does not fit either, as there are only the shapes 0 to
        // 2.
        std::string name = "stale";
        binding->PathToAttributeName(renderer, p.path, name);
        EXPECT_EQ(p.name, name) << p.path;
    }
    std::string path;
    // Builds the path from the number alone. No renderer is passed, so 12 works although the mesh
    // has three shapes.
    binding->AttributeIndexToPath(12, path);
    EXPECT_EQ("m_BlendShapeWeights.Array.data[12]", path);

    ::Mesh& mesh = *renderer.GetCachedMesh();
    EXPECT_EQ(2, mesh.GetBlendShapeIndex("Shape2"));
    // An unknown name gives -1, while an index past the end gives an empty name and not a null
    // pointer.
    EXPECT_EQ(-1, mesh.GetBlendShapeIndex("Nose"));
    EXPECT_STREQ("Shape0", mesh.GetBlendShapeName(0));
    EXPECT_STREQ("", mesh.GetBlendShapeName(3));
}
} // namespace CameraTests
