/*
 * Simulates cloth on skinned meshes by handing it prepared vertex buffers and checking what the
 * simulation writes back into them. The fixture swaps the installed skinning for an instance of
 * its own, so most tests play the skinning pass: MakeSkinned builds renderer and cloth, Buffer
 * makes the vertices, HandOver passes pointers to them, and Frame runs the late updates and the
 * cloth step that writes back. The cloth works on the caller's memory, so a buffer has to live
 * until the step after its hand-over. The final test puts the installed skinning back and follows
 * the data to the drawn buffer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Player/ModuleInterfaces/SkinnedMeshes.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Physics/PhysicsKitCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Camera/SkinnedMeshTestSupport.h"
#include "Tests/Physics/ClothTestSheets.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace PhysicsTests
{
namespace
{
using Ardyn::SkinnedCloth;

// A skinned buffer as the skinning writes it: position, normal, tangent.
struct SkinnedVertex
{
    // The channels are interleaved: HandOver passes the address of each channel in the first
    // vertex, with the size of this struct as the common stride. The fourth tangent component is a
    // sign that the write-back has to leave alone.
    Vector3f position;
    Vector3f normal;
    float tangent[4];
};

class SkinnedClothTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        // Remembered for TearDown, and for the one test that needs real skinning and installs it
        // again itself.
        m_InstalledSkinning = &GetSkinnedMeshes();
        // The buffers come from the tests, not from a skinning pass.
        SetSkinnedMeshes(&m_NoSkinning);
        // Matches the 1/60 s frames most tests run. The cloth step scales accelerations by the
        // ratio of the fixed step to this value, so it must not be left to chance.
        GetPhysicsManager()->SetAverageFrameTime(1.0f / 60);
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        GetPhysicsManager()->BeginClothUpdate();
        GetPhysicsManager()->EndClothUpdate();
        GetPhysicsManager()->SetAverageFrameTime(0);
        // m_NoSkinning is a member of the fixture and dies with it. The installed skinning has to
        // be back before that, or the global pointer would refer to a destroyed object.
        SetSkinnedMeshes(m_InstalledSkinning);
    }
    // A sheet of n quads per side has (n + 1)² vertices: 4 for one quad, 9 for two, 16 for three
    // and 100 for nine. The particle and record counts in the tests follow from this.
    Mesh& Sheet(int quads, bool vertical = false)
    {
        Mesh& mesh = MakeSheetMesh(quads, 1.0f, vertical);
        Own(mesh);
        return mesh;
    }
    // A quad of two triangles that share no vertex: six source vertices
    // welded into four simulated ones.
    Mesh& SplitQuad()
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        Mesh& mesh = *static_cast<Mesh*>(object);
        Own(mesh);
        // Entry 3 repeats the position of 2, and entry 4 that of 1. Their texture coordinates
        // below differ, so the welding has to go by position and must not be prevented by a seam
        // in the UVs.
        const Vector3f positions[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
        const Vector3f normals[6] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
        const Vector2f uvs[] = {{0, 0}, {0, 1}, {1, 0}, {0.5f, 0}, {0, 0.5f}, {1, 1}};
        const uint32_t triangles[] = {0, 1, 2, 3, 4, 5};
        mesh.SetVertices(positions, 6);
        mesh.SetNormals(normals, 6);
        mesh.SetUV(0, uvs, 6);
        mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles);
        return mesh;
    }
    SkinnedCloth& MakeSkinned(Mesh& mesh, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ardyn::GameObject& object = Make("skinned", position, "SkinnedMeshRenderer", nullptr);
        // The mesh has to be on the renderer before the cloth is added, because the cloth is built
        // from it at that moment. Added to a renderer without a mesh, it gets no kit cloth and no
        // link.
        Get<SkinnedMeshRenderer>(object).SetSharedMesh(&mesh);
        Ardyn::Component* cloth = AddComponentFromScript(object, "SkinnedCloth");
        // An EXPECT and not an ASSERT, since the fatal form returns without a value and cannot be
        // used in a function that returns a reference.
        EXPECT_NE(cloth, nullptr);
        return *static_cast<SkinnedCloth*>(cloth);
    }
    static SkinnedMeshRenderer& RendererOf(SkinnedCloth& cloth)
    {
        return *static_cast<SkinnedMeshRenderer*>(
            cloth.GetGameObject()->GetComponentOfClass(ClassID::SkinnedMeshRenderer));
    }
    // The mesh's vertices as the skinning would deliver them unmoved.
    static std::vector<SkinnedVertex> Buffer(Mesh& mesh)
    {
        // Positions come from the mesh, but every normal points up and every tangent along X,
        // whatever the mesh itself stores. Tests can thus work out the expected directions without
        // looking at the mesh.
        std::vector<SkinnedVertex> buffer(mesh.GetVertexCount());
        std::vector<Vector3f> positions(buffer.size());
        mesh.GetVertices(positions.data());
        for (size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = {positions[i], Vector3f(0, 1, 0), {1, 0, 0, -1}};
        return buffer;
    }
    // Passes raw addresses into the vector, so it must not be resized or freed before the next
    // cloth step. A channel that is switched off is passed as null, which tells the cloth to leave
    // it alone.
    static void HandOver(SkinnedCloth& cloth, std::vector<SkinnedVertex>& buffer, bool normals = true,
                         bool tangents = true)
    {
        cloth.SetUpSkinnedBuffers(&buffer[0].position, normals ? &buffer[0].normal : nullptr,
                                  tangents ? &buffer[0].tangent[0] : nullptr, sizeof(SkinnedVertex));
    }
    // A case's cloth goes with its case, before the buffer it writes into.
    static void Discard(SkinnedCloth& cloth) { DestroyObjectImmediate(cloth.GetGameObject()); }
    // The order matters: the time moves first, the late updates then use the new frame time to set
    // blend weight and external acceleration, and the cloth step works with those values. The
    // buffer holds the result after EndClothUpdate.
    static void Frame(float seconds)
    {
        TimeManager& time = GetTimeManager();
        time.SetTime(time.GetCurTime() + double(seconds));
        GetLateBehaviourManager().Update();
        GetPhysicsManager()->BeginClothUpdate();
        GetPhysicsManager()->EndClothUpdate();
    }

    SkinnedMeshes m_NoSkinning;
    SkinnedMeshes* m_InstalledSkinning = nullptr;
};

TEST_F(SkinnedClothTest, ARendererMeshBecomesACollisionFreeClothInAClothSceneLinkedToTheRenderer)
{
    SkinnedCloth& cloth = MakeSkinned(Sheet(3));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getNumberOfParticles(), 16u);
    EXPECT_NE(cloth.GetKitCloth()->getFlags() & NX_CLF_DISABLE_COLLISION, 0u);
    EXPECT_EQ(GetPhysicsScene()->getNbCloths(), 0u) << "not in the main scene";
    EXPECT_EQ(RendererOf(cloth).GetSkinnedCloth(), static_cast<Object*>(&cloth));
    EXPECT_EQ(cloth.GetMesh().Resolve(), RendererOf(cloth).GetMesh());

    // Without a mesh on the renderer there is no cloth and no link.
    Ardyn::GameObject& bare = Make("bare", Vector3f(0, 0, 0), "SkinnedMeshRenderer", nullptr);
    SkinnedCloth& none = *static_cast<SkinnedCloth*>(AddComponentFromScript(bare, "SkinnedCloth"));
    EXPECT_EQ(none.GetKitCloth(), nullptr);
    EXPECT_EQ(Get<SkinnedMeshRenderer>(bare).GetSkinnedCloth(), nullptr);
}

TEST_F(SkinnedClothTest, TheCoefficientsFollowTheSimulatedVertexCount)
{
    const struct
    {
        // No records, more than the 100 simulated vertices, and exactly as many.
        size_t stored;
    } cases[] = {{0}, {150}, {100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.stored << " records stored");
        SkinnedCloth& cloth = MakeSkinned(Sheet(9));
        ClothConstrainCoefficients marked;
        marked.maxDistance = 0.25f;
        cloth.GetCoefficients().assign(c.stored, marked);
        cloth.SetCoefficients();
        const std::vector<ClothConstrainCoefficients>& records = cloth.GetCoefficients();
        ASSERT_EQ(records.size(), size_t(100));
        for (size_t i = 0; i < records.size(); ++i)
        {
            // Records that were there keep their 0.25 and missing ones are filled with the default
            // of 0.05. With 150 stored, the last 50 are cut off.
            const float expected = i < c.stored ? 0.25f : 0.05f;
            EXPECT_EQ(records[i].maxDistance, expected) << i;
            EXPECT_EQ(records[i].maxDistanceBias, 0);
            EXPECT_EQ(records[i].collisionSphereRadius, 0.5f);
            EXPECT_EQ(records[i].collisionSphereDistance, 0);
        }
    }
}

TEST_F(SkinnedClothTest, EnablingFadesTheDistancesInFromPinnedWithinATenthOfASecond)
{
    SkinnedCloth& cloth = MakeSkinned(Sheet(2));
    cloth.SetEnabled(false);
    EXPECT_EQ(RendererOf(cloth).GetSkinnedCloth(), nullptr) << "disabled: plain skinning";
    cloth.SetEnabled(true);
    EXPECT_EQ(RendererOf(cloth).GetSkinnedCloth(), static_cast<Object*>(&cloth));
    EXPECT_EQ(cloth.GetBlendWeight(), 0);
    // The fade takes 0.1 s, so frames of 0.05 s bring the weight to 0.5 and then 1. The third
    // frame checks that it stops there and does not run on to 1.5.
    const float expected[] = {0.5f, 1.0f, 1.0f};
    for (float weight : expected)
    {
        Frame(0.05f);
        EXPECT_NEAR(cloth.GetBlendWeight(), weight, 1e-6f);
    }
    // Blending down to nothing switches the component off.
    cloth.SetBlend(0.5f, 0, 0.1f);
    Frame(0.05f);
    Frame(0.05f);
    EXPECT_EQ(cloth.GetBlendWeight(), 0);
    EXPECT_FALSE(cloth.GetEnabled());
}

TEST_F(SkinnedClothTest, VerticesStayWithinTheBlendedDistanceOfTheirSkinnedPositions)
{
    const struct
    {
        // The allowed distance is the product of the two: 0.2, 0.1, 0 and 0. A zero weight and a
        // zero distance both pin the sheet to its skinned place.
        float weight, maxDistance;
    } cases[] = {{1, 0.2f}, {0.5f, 0.2f}, {0, 0.2f}, {1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "weight " << c.weight << ", distance " << c.maxDistance);
        Mesh& mesh = Sheet(3);
        SkinnedCloth& cloth = MakeSkinned(mesh, Vector3f(0, 10, 0));
        ClothConstrainCoefficients record;
        record.maxDistance = c.maxDistance;
        cloth.GetCoefficients().assign(16, record);
        cloth.SetBlend(c.weight, c.weight, 0);
        cloth.SetCoefficients();
        std::vector<SkinnedVertex> buffer = Buffer(mesh);
        const std::vector<SkinnedVertex> skinned = buffer;
        // Falling 0.2 takes about 0.2 s, or 12 frames. Forty frames leave time for the sheet to
        // come to rest at the end of its allowed distance.
        for (int f = 0; f < 40; ++f)
        {
            // The previous step has overwritten the buffer with simulated positions. Without this
            // reset they would count as the next skinned positions, and the sheet would sink by
            // another allowed distance in every frame.
            buffer = skinned;
            HandOver(cloth, buffer);
            Frame(1.0f / 60);
        }
        // The stored records keep their values while the kit gets them
        // blended; the sheet hangs that far below its skinned place.
        EXPECT_EQ(cloth.GetCoefficients()[0].maxDistance, c.maxDistance);
        for (size_t i = 0; i < buffer.size(); ++i)
        {
            EXPECT_NEAR(skinned[i].position.y - buffer[i].position.y, c.maxDistance * c.weight, 2e-3f) << i;
            EXPECT_NEAR(buffer[i].position.x, skinned[i].position.x, 1e-3f);
        }
        Discard(cloth);
    }
}

TEST_F(SkinnedClothTest, TheWriteBackFillsWeldedVerticesAlikeAndLeavesAbsentChannels)
{
    const struct
    {
        const char* name;
        bool normals, tangents;
    } cases[] = {{"all channels", true, true}, {"positions only", false, false}, {"no tangents", true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = SplitQuad();
        SkinnedCloth& cloth = MakeSkinned(mesh);
        ASSERT_NE(cloth.GetKitCloth(), nullptr);
        EXPECT_EQ(cloth.GetKitCloth()->getNumberOfParticles(), 4u) << "six vertices welded into four";
        ClothConstrainCoefficients free;
        // Far more than the sheet can fall in ten frames of 1/60 s, about 0.14 to 0.15, so the
        // limit never takes hold. Four records are enough because they belong to the simulated
        // vertices and not to the six source vertices.
        free.maxDistance = 10;
        cloth.GetCoefficients().assign(4, free);
        cloth.SetBlend(1, 1, 0);
        cloth.SetCoefficients();
        std::vector<SkinnedVertex> buffer = Buffer(mesh);
        // No unit normal can equal this value, so a normal that still holds it was not written,
        // and one that differs was.
        const Vector3f marker(7, 7, 7);
        for (SkinnedVertex& v : buffer)
            v.normal = marker;
        // Handed over every frame, as the skinning pass does.
        for (int f = 0; f < 10; ++f)
        {
            HandOver(cloth, buffer, c.normals, c.tangents);
            Frame(1.0f / 60);
        }
        // Source vertices 1 and 4, and 2 and 3, share a simulated vertex.
        EXPECT_EQ(buffer[1].position, buffer[4].position);
        EXPECT_EQ(buffer[2].position, buffer[3].position);
        EXPECT_LT(buffer[0].position.y, -0.01f) << "the written-back sheet fell";
        for (const SkinnedVertex& v : buffer)
        {
            if (c.normals)
                EXPECT_NE(v.normal, marker);
            else
                EXPECT_EQ(v.normal, marker) << "normals untouched without a normal pointer";
            EXPECT_EQ(v.tangent[3], -1);
        }
        Discard(cloth);
    }
}

TEST_F(SkinnedClothTest, TheWriteBackTurnsTheSimulatedSheetIntoTheRootBonesOrientation)
{
    Mesh& mesh = Sheet(2);
    SkinnedCloth& cloth = MakeSkinned(mesh);
    ClothConstrainCoefficients pinned;
    // Pins each vertex to its skinned position. Gravity then has no part in the result, and what
    // remains is the change of orientation in the write-back.
    pinned.maxDistance = 0;
    cloth.GetCoefficients().assign(9, pinned);
    cloth.SetBlend(1, 1, 0);
    cloth.SetCoefficients();
    Quaternionf turn;
    EulerToQuaternion(Vector3f(0, 1.5707964f, 0), turn);
    TransformOf(*cloth.GetGameObject()).SetRotation(turn);
    std::vector<SkinnedVertex> buffer = Buffer(mesh);
    const std::vector<SkinnedVertex> skinned = buffer;
    HandOver(cloth, buffer);
    Frame(1.0f / 60);
    Matrix3x3f back;
    // The conjugate of a unit quaternion is its inverse, so this matrix undoes the root's quarter
    // turn. It takes (1, 0, 0) to (0, 0, 1), which is also where each tangent has to point, while
    // the tangent's sign stays -1.
    QuaternionToMatrix3x3(Conjugate(turn), back);
    for (size_t i = 0; i < buffer.size(); ++i)
    {
        const Vector3f expected = back.MultiplyVector3(skinned[i].position);
        EXPECT_NEAR(buffer[i].position.x, expected.x, 1e-4f) << i;
        EXPECT_NEAR(buffer[i].position.y, expected.y, 1e-4f) << i;
        EXPECT_NEAR(buffer[i].position.z, expected.z, 1e-4f) << i;
        const Vector3f tangent = back.MultiplyVector3(Vector3f(1, 0, 0));
        EXPECT_NEAR(buffer[i].tangent[0], tangent.x, 1e-5f);
        EXPECT_NEAR(buffer[i].tangent[2], tangent.z, 1e-5f);
        EXPECT_EQ(buffer[i].tangent[3], -1);
    }
}

TEST_F(SkinnedClothTest, TheRootBonesVelocityAndAccelerationPushTheCloth)
{
    SkinnedCloth& cloth = MakeSkinned(Sheet(2));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    Transform& root = TransformOf(*cloth.GetGameObject());
    const float dt = 0.05f;
    // Reads the value from the kit cloth each time it is called, so each check sees what the
    // latest LateUpdate has set.
    const auto acceleration = [&] {
        const NxVec3 a = cloth.GetKitCloth()->getExternalAcceleration();
        return Vector3f(a.x, a.y, a.z);
    };
    // Moving at (2, 0, 0) m/s: -v |v| 0.5 from the second frame on.
    Vector3f position(0, 0, 0);
    for (int f = 0; f < 4; ++f)
    {
        position.x += 2 * dt;
        root.SetPosition(position);
        TimeManager& time = GetTimeManager();
        time.SetTime(time.GetCurTime() + double(dt));
        cloth.LateUpdate();
        // The first frame is left out because going from rest to 2 m/s adds an acceleration of its
        // own. From then on the speed is constant and only the drag term remains: -2 · 2 · 0.5 =
        // -2.
        if (f > 0)
        {
            EXPECT_NEAR(acceleration().x, -2, 1e-3f) << "frame " << f;
            EXPECT_NEAR(acceleration().y, 0, 1e-4f);
        }
    }
    // A sudden stop: the negated deceleration, +(2, 0, 0) / dt.
    TimeManager& time = GetTimeManager();
    // Time goes on while the position stays, so the velocity falls to 0 and the drag term with it.
    // The change of -2 within 0.05 s is a deceleration of 40, which arrives negated and multiplied
    // by the acceleration scale.
    time.SetTime(time.GetCurTime() + double(dt));
    cloth.LateUpdate();
    EXPECT_NEAR(acceleration().x, 2 / dt * cloth.GetWorldAccelerationScale(), 1e-2f);
}

TEST_F(SkinnedClothTest, ADisabledClothsAccelerationIsNotScaledUpFrameAfterFrame)
{
    SkinnedCloth& cloth = MakeSkinned(Sheet(2));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    cloth.SetExternalAcceleration(Vector3f(1, 2, 3));
    // Frames shorter than the fixed step: each cloth step scales the
    // acceleration by 0.02 × 120 = 2.4, which 200 frames of compounding
    // would take past the float range.
    GetPhysicsManager()->SetAverageFrameTime(1.0f / 120);
    Frame(1.0f / 120);
    cloth.SetEnabled(false);
    EngineLogCapture log;
    for (int f = 0; f < 200; ++f)
        Frame(1.0f / 120);
    // Disabling has to leave zero behind, since zero stays zero however often it is scaled. The
    // empty log shows that no complaint came up during the 200 frames either.
    const NxVec3 still = cloth.GetKitCloth()->getExternalAcceleration();
    EXPECT_EQ(Vector3f(0, 0, 0), Vector3f(still.x, still.y, still.z));
    EXPECT_EQ(0, log.EntryCount());
    // Enabled again, the next frame sets it afresh.
    cloth.SetEnabled(true);
    // Only the late update runs here, without a cloth step. The kit must therefore hold the plain
    // (1, 2, 3), not yet multiplied by 2.4.
    GetLateBehaviourManager().Update();
    const NxVec3 fresh = cloth.GetKitCloth()->getExternalAcceleration();
    EXPECT_EQ(Vector3f(1, 2, 3), Vector3f(fresh.x, fresh.y, fresh.z));
}

TEST_F(SkinnedClothTest, AnExchangedMeshRebuildsTheClothAtTheNextHandOver)
{
    Mesh& first = Sheet(2);
    SkinnedCloth& cloth = MakeSkinned(first);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getNumberOfParticles(), 9u);
    Mesh& second = Sheet(3);
    RendererOf(cloth).SetSharedMesh(&second);
    EXPECT_EQ(cloth.GetKitCloth()->getNumberOfParticles(), 9u) << "nothing until the hand-over";
    // Made from the new mesh, because the hand-over rebuilds the cloth for its 16 vertices and the
    // following step would write that many.
    std::vector<SkinnedVertex> buffer = Buffer(second);
    HandOver(cloth, buffer);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    EXPECT_EQ(cloth.GetKitCloth()->getNumberOfParticles(), 16u);
    EXPECT_EQ(cloth.GetMesh().Resolve(), &second);
}

TEST_F(SkinnedClothTest, ARendererLetsGoOfAClothThatIsDestroyedOrDeactivated)
{
    const bool destroy[] = {true, false};
    for (bool destroyed : destroy)
    {
        SCOPED_TRACE(destroyed ? "destroyed" : "deactivated");
        SkinnedCloth& cloth = MakeSkinned(Sheet(2));
        // Taken while the cloth still exists: RendererOf goes through the cloth's game object and
        // could not be used after the cloth is destroyed. Only the component is destroyed, so the
        // renderer outlives it.
        SkinnedMeshRenderer& renderer = RendererOf(cloth);
        ASSERT_EQ(renderer.GetSkinnedCloth(), static_cast<Object*>(&cloth));
        if (destroyed)
            DestroyObjectImmediate(&cloth);
        else
        {
            // Unlike disabling, deactivating the object also releases the kit cloth.
            cloth.GetGameObject()->Deactivate(0);
            EXPECT_EQ(cloth.GetKitCloth(), nullptr);
        }
        EXPECT_EQ(renderer.GetSkinnedCloth(), nullptr);
    }
}
// A buffer handed over is written back by the step that follows and never
// again: once its renderer stops handing it over (the renderer is gone, the
// cloth was disabled and the buffer moved), the cloth's steps leave it alone.
TEST_F(SkinnedClothTest, AHandedOverBufferIsWrittenBackOnlyByTheStepThatFollows)
{
    Mesh& mesh = SplitQuad();
    SkinnedCloth& cloth = MakeSkinned(mesh);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ClothConstrainCoefficients free;
    free.maxDistance = 10;
    cloth.GetCoefficients().assign(4, free);
    cloth.SetBlend(1, 1, 0);
    cloth.SetCoefficients();
    std::vector<SkinnedVertex> buffer = Buffer(mesh);
    HandOver(cloth, buffer);
    Frame(1.0f / 60);
    EXPECT_LT(buffer[0].position.y, 0.0f) << "the step after the hand-over writes back";
    // The sheet is practically free and keeps falling in the frames that follow. An unchanged copy
    // therefore shows that nothing was written, not that nothing moved.
    const std::vector<SkinnedVertex> written = buffer;
    for (int f = 0; f < 5; ++f)
        Frame(1.0f / 60);
    for (size_t i = 0; i < buffer.size(); ++i)
        EXPECT_EQ(written[i].position, buffer[i].position) << "vertex " << i;

    // Disabled, its buffer freed, enabled again: the step writes nowhere.
    auto moved = std::make_unique<std::vector<SkinnedVertex>>(Buffer(mesh));
    HandOver(cloth, *moved);
    cloth.SetEnabled(false);
    moved.reset();
    cloth.SetEnabled(true);
    for (int f = 0; f < 3; ++f)
        Frame(1.0f / 60);
    Discard(cloth);
}

TEST_F(SkinnedClothTest, TheStoredFormHoldsTheScalesAndTheRecordsAfterTheClothPart)
{
    SkinnedCloth& cloth = MakeSkinned(Sheet(1));
    TypeTree tree;
    GenerateTypeTree(cloth, tree, 0);
    EXPECT_EQ(tree.m_TypeName, "SkinnedCloth");
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(std::string(child.m_FieldName.c_str()));
    // Has to be an assertion, because the next line steps back three entries from the end and
    // would leave the vector if there were fewer.
    ASSERT_GE(names.size(), size_t(3));
    const std::vector<std::string> tail(names.end() - 3, names.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"m_WorldVelocityScale", "m_WorldAccelerationScale", "m_Coefficients"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "m_Mesh"), 0) << "the renderer's mesh is not stored";
    const TypeTree* records = TypeTree::FindByPath(tree, "m_Coefficients");
    ASSERT_NE(records, nullptr);
    EXPECT_NE(records->m_MetaFlags & 1u, 0u);
    const char* fields[] = {"maxDistance", "maxDistanceBias", "collisionSphereRadius", "collisionSphereDistance"};
    // The path passes through the array node to its data child, which describes one record. The
    // loop below compares the field names in order, so a reordering in the stored form fails as
    // well.
    const TypeTree* element = TypeTree::FindByPath(tree, "m_Coefficients.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_TypeName, "ClothConstrainCoefficients");
    ASSERT_EQ(element->m_Children.size(), size_t(4));
    size_t i = 0;
    for (const TypeTree& field : element->m_Children)
        EXPECT_EQ(field.m_FieldName, fields[i++]);

    cloth.SetWorldVelocityScale(0.25f);
    cloth.SetWorldAccelerationScale(3);
    // Four different values, so that two fields exchanged on the way through memory would show up
    // in the comparison.
    cloth.GetCoefficients().assign(4, ClothConstrainCoefficients{0.3f, 0.1f, 0.2f, 0.4f});
    dynamic_array<unsigned char> bytes(kMemTempAlloc);
    WriteObjectToMemory(cloth, bytes, 0);
    // The velocity scale is overwritten and the records are cleared after writing. The values
    // found at the end can then only have come from the bytes.
    cloth.SetWorldVelocityScale(9);
    cloth.GetCoefficients().clear();
    ReadObjectFromMemory(cloth, bytes, 0);
    EXPECT_EQ(cloth.GetWorldVelocityScale(), 0.25f);
    EXPECT_EQ(cloth.GetWorldAccelerationScale(), 3);
    ASSERT_EQ(cloth.GetCoefficients().size(), size_t(4));
    EXPECT_EQ(cloth.GetCoefficients()[3].collisionSphereDistance, 0.4f);
    EXPECT_EQ(cloth.GetCoefficients()[3].maxDistanceBias, 0.1f);
}

TEST_F(SkinnedClothTest, TheSkinningPassHandsOverAndTheDrawnBufferShowsTheSimulatedStrip)
{
    RecordingGfxDevice device;
    // This test hands nothing over itself. With the installed skinning back in place, the pass
    // delivers the renderer's own buffer to the cloth.
    SetSkinnedMeshes(m_InstalledSkinning);
    CameraTests::SkinnedMeshShape shape;
    shape.segments = 4;
    shape.normals = true;
    Mesh& mesh = CameraTests::MakeSkinnedMesh(shape);
    Own(mesh);
    Ardyn::GameObject& object = Make("strip", Vector3f(0, 0, 0), "SkinnedMeshRenderer", nullptr);
    SkinnedMeshRenderer& renderer = Get<SkinnedMeshRenderer>(object);
    renderer.SetSharedMesh(&mesh);
    dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
    // Both bones sit at the origin without rotation, so skinning leaves the strip in its rest
    // shape. The rest positions can then serve as the reference for the drawn ones.
    for (int b = 0; b < 2; ++b)
    {
        Ardyn::GameObject& bone = MakeEmpty("bone", Vector3f(0, 0, 0));
        bone.GetTransform()->SetParent(object.GetTransform());
        bones.push_back(PPtr<Transform>::FromInstanceID(bone.GetTransform()->GetInstanceID()));
    }
    renderer.SetBones(bones);
    // Nothing draws a camera view in this test, so the renderer is told by hand that it is
    // visible.
    renderer.HandleBecameVisible();
    SkinnedCloth& cloth = *static_cast<SkinnedCloth*>(AddComponentFromScript(object, "SkinnedCloth"));
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ClothConstrainCoefficients leash;
    leash.maxDistance = 0.1f;
    const uint32_t vertices = mesh.GetVertexCount();
    cloth.GetCoefficients().assign(vertices, leash);
    cloth.SetBlend(1, 1, 0);
    cloth.SetCoefficients();
    for (int f = 0; f < 40; ++f)
        Frame(1.0f / 60);
    // The strip hangs its leash below where the bones put it, in the very
    // buffer the renderer draws from.
    const dynamic_array<uint8_t>& output = renderer.GetCPUOutput();
    ASSERT_FALSE(output.empty());
    // The stride is derived from the buffer's size, so the test does not depend on which channels
    // the renderer puts into it. It relies only on the position coming first in each vertex.
    const size_t stride = output.size() / vertices;
    const std::vector<Vector3f> rest = CameraTests::StripPositions(mesh);
    ASSERT_EQ(rest.size(), size_t(vertices));
    for (uint32_t v = 0; v < vertices; ++v)
    {
        Vector3f drawn;
        std::memcpy(&drawn, output.data() + v * stride, sizeof drawn);
        // After 40 frames the strip has come to rest at the full 0.1 of its leash, straight below
        // the bones' positions, so x has to be unchanged.
        EXPECT_NEAR(rest[v].y - drawn.y, 0.1f, 2e-3f) << "vertex " << v;
        EXPECT_NEAR(drawn.x, rest[v].x, 1e-3f) << "vertex " << v;
    }
}
} // namespace
} // namespace PhysicsTests
