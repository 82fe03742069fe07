/*
 * Checks how the physics manager spreads cloth over its scene slots and what one cloth frame does.
 * A frame here advances the time and calls BeginClothUpdate and then EndClothUpdate; that pair
 * updates the average frame time, scales gravity and accelerations, steps the scenes, uploads
 * skinned vertices and releases scenes without cloth. The tests put kit cloths straight into the
 * scene the manager chooses and read positions back from the buffers the kit writes to. Scenes,
 * time settings, the skinning interface and the job scheduler are shared by the whole process, so
 * the fixture and the tests put them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Core/JobScheduler.h"
#include "Runtime/Player/ModuleInterfaces/SkinnedMeshes.h"
#include "Runtime/Physics/ClothMeshData.h"
#include "Runtime/Physics/PhysicsKitCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Physics/ClothTestSheets.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"

namespace PhysicsTests
{
namespace
{
// A kit cloth made straight in a cloth scene from a flat sheet, with its
// own mesh data as the receive buffers.
struct KitSheet
{
    // The kit writes into these arrays, so they have to outlive the cloth. The destructor body
    // releases the cloth before the members are destroyed, which keeps that order.
    ClothMeshData data;
    NxScene* scene = nullptr;
    NxCloth* cloth = nullptr;

    std::vector<Vector3f> Positions() const
    {
        // Copies the live vertices and not the whole array, which may be longer when there is room
        // for tearing.
        return std::vector<Vector3f>(data.m_SimulatedPositions.begin(),
                                     data.m_SimulatedPositions.begin() + data.m_SimulatedVertexCount);
    }
    // Fetches the cooked mesh while the cloth can still be asked for it, then releases the cloth
    // before the mesh it uses. Clearing the pointer makes a second call, such as the destructor's,
    // do nothing.
    void Release()
    {
        if (cloth == nullptr)
            return;
        NxClothMesh* mesh = cloth->getClothMesh();
        scene->releaseCloth(*cloth);
        GetPhysicsSDK()->releaseClothMesh(*mesh);
        cloth = nullptr;
    }
    ~KitSheet() { Release(); }
};

// Stands in for the skinning pass: hands out a marker renderer in the cloth
// pass and notes what is uploaded, and when.
class RecordingSkinning : public SkinnedMeshes
{
public:
    void UpdateSkinnedMeshes(int passSelector, dynamic_array<SkinnedMeshRenderer*>* outRenderers) override
    {
        passes.push_back(passSelector);
        if (outRenderers != nullptr)
            outRenderers->push_back(marker);
    }
    void CopySkinnedVerticesToVBO(const dynamic_array<SkinnedMeshRenderer*>& renderers) override
    {
        // The list is copied, so it can be compared after the frame that passed it in is over.
        uploads.push_back(std::vector<SkinnedMeshRenderer*>(renderers.begin(), renderers.end()));
        if (onUpload)
            onUpload();
    }
    // A made-up address that is stored and compared here but not dereferenced. It shows that the
    // list filled in the cloth pass is the one that gets uploaded.
    SkinnedMeshRenderer* marker = reinterpret_cast<SkinnedMeshRenderer*>(uintptr_t(0x40));
    std::vector<int> passes;
    std::vector<std::vector<SkinnedMeshRenderer*>> uploads;
    // Runs in the middle of a frame, so a test can record what the cloth looks like at the moment
    // of the upload.
    std::function<void()> onUpload;
};

class ClothSceneTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        m_FixedDelta = GetTimeManager().GetFixedDeltaTime();
        m_InstalledSkinning = &GetSkinnedMeshes();
        // Clears away scenes left empty by earlier tests, so the slots start out unused.
        ReleaseEmptyScenes();
    }
    void TearDown() override
    {
        // The sheets go first: a scene is released once it holds no cloth, so the update that
        // follows can empty the slots. The base class comes last, after the shared settings are
        // back.
        m_Sheets.clear();
        ReleaseEmptyScenes();
        GetTimeManager().SetFixedDeltaTime(m_FixedDelta);
        // Zero stands for no average yet, so the next frame with a length starts it afresh.
        GetPhysicsManager()->SetAverageFrameTime(0);
        SetSkinnedMeshes(m_InstalledSkinning);
        PhysicsTest::TearDown();
    }
    static void ReleaseEmptyScenes()
    {
        // Releasing empty scenes is part of the cloth update, so running the pair without
        // advancing the time is enough.
        GetPhysicsManager()->BeginClothUpdate();
        GetPhysicsManager()->EndClothUpdate();
    }
    // A frame of the given length: the time advances, then the cloth hook.
    static void Frame(float seconds)
    {
        TimeManager& time = GetTimeManager();
        time.SetTime(time.GetCurTime() + double(seconds));
        GetPhysicsManager()->BeginClothUpdate();
        GetPhysicsManager()->EndClothUpdate();
    }
    // A sheet of quads x quads put into the scene the manager chooses.
    KitSheet& AddSheet(int quads, const Vector3f& offset = Vector3f(0, 0, 0))
    {
        Mesh& mesh = MakeSheetMesh(quads, 1.0f);
        Own(mesh);
        // Each sheet is allocated on its own, so the references handed out and the buffer
        // addresses given to the kit stay valid when the vector grows.
        m_Sheets.push_back(std::make_unique<KitSheet>());
        KitSheet& sheet = *m_Sheets.back();
        EXPECT_TRUE(sheet.data.Setup(mesh, false, 1));
        // The offset goes in before cooking, so that the cooked mesh and the receive buffers agree
        // on where the sheet starts.
        for (uint32_t i = 0; i < sheet.data.m_SimulatedVertexCount; ++i)
            sheet.data.m_SimulatedPositions[i] += offset;
        NxClothDesc desc;
        sheet.data.FillMeshData(desc.meshData);
        desc.clothMesh = sheet.data.CookClothMesh(false);
        // Damping is switched off so that a falling sheet can be compared with the free-fall
        // formula.
        desc.flags &= ~NxU32(NX_CLF_DAMPING);
        sheet.scene = GetPhysicsManager()->GetClothScene();
        EXPECT_NE(sheet.scene, nullptr);
        if (sheet.scene != nullptr && desc.clothMesh != nullptr)
            sheet.cloth = sheet.scene->createCloth(desc);
        EXPECT_NE(sheet.cloth, nullptr);
        return sheet;
    }
    // Gives -1 for a null scene as well as for one that is in no slot.
    static int SlotOf(const NxScene* scene)
    {
        for (size_t i = 0; i < GetClothSceneSlotCount(); ++i)
            if (scene != nullptr && GetClothSceneInSlot(i) == scene)
                return int(i);
        return -1;
    }

    std::vector<std::unique_ptr<KitSheet>> m_Sheets;
    float m_FixedDelta = 0;
    SkinnedMeshes* m_InstalledSkinning = nullptr;
};

TEST_F(ClothSceneTest, ANewClothGoesToAnEmptySceneFirstThenToTheLeastLoadedTheEarlierOnTies)
{
    const size_t slots = GetClothSceneSlotCount();
    ASSERT_GE(slots, size_t(1));
    for (size_t i = 0; i < slots; ++i)
        EXPECT_EQ(GetClothSceneInSlot(i), nullptr) << "slot " << i << " before any cloth";
    // Slot 0 gets the heaviest sheet, every other slot a lighter one, each
    // in the first slot still empty.
    for (size_t i = 0; i < slots; ++i)
        EXPECT_EQ(SlotOf(AddSheet(i == 0 ? 4 : 2).scene), int(i));
    // The rest needs slots 1 and 2 to take a second sheet, slot 3 to take the extra one and slot 4
    // to compete with it.
    if (slots < 5)
        return;
    // All hold cloth: the lightest, the earliest of equal loads.
    EXPECT_EQ(SlotOf(AddSheet(2).scene), 1);
    EXPECT_EQ(SlotOf(AddSheet(2).scene), 2);
    // Slot 0 (25 particles) against slots 1 and 2 (18) and the rest (9).
    KitSheet& extra = AddSheet(1);
    EXPECT_EQ(SlotOf(extra.scene), 3);
    // The extra sheet's 4 particles brought slot 3 to 13. Without them it is back at 9 and wins
    // the tie with slot 4; a load that was not taken back would send the next sheet to slot 4.
    extra.Release();
    EXPECT_EQ(SlotOf(AddSheet(1).scene), 3) << "a scene whose cloth went is the lightest again";
}

TEST_F(ClothSceneTest, ASceneWhoseLastClothWentIsReleasedByTheNextFrame)
{
    KitSheet& first = AddSheet(2);
    KitSheet& second = AddSheet(2);
    const int firstSlot = SlotOf(first.scene);
    ASSERT_EQ(firstSlot, 0);
    Frame(1.0f / 60);
    EXPECT_NE(GetClothSceneInSlot(size_t(firstSlot)), nullptr) << "a scene holding a cloth stays";
    first.Release();
    // Releasing the cloth does not free its scene at once. The slot empties in the next frame's
    // update.
    EXPECT_NE(GetClothSceneInSlot(size_t(firstSlot)), nullptr) << "released only by the frame";
    Frame(1.0f / 60);
    EXPECT_EQ(GetClothSceneInSlot(size_t(firstSlot)), nullptr);
    if (GetClothSceneSlotCount() > 1)
    {
        EXPECT_NE(GetClothSceneInSlot(size_t(SlotOf(second.scene))), nullptr) << "the other scene stays";
    }
}

TEST_F(ClothSceneTest, TheAverageFrameTimeStartsAtTheFirstDeltaAndThenMovesAHundredthOfTheWay)
{
    PhysicsManager& manager = *GetPhysicsManager();
    manager.SetAverageFrameTime(0);
    Frame(0.04f);
    // With no average yet, the first delta is taken whole instead of being blended with zero.
    EXPECT_NEAR(manager.GetAverageFrameTime(), 0.04f, 1e-6f);
    Frame(0.02f);
    // 0.04 * 0.99 + 0.02 * 0.01 = 0.0398: a single short frame hardly moves the average.
    EXPECT_NEAR(manager.GetAverageFrameTime(), 0.04f * 0.99f + 0.02f * 0.01f, 1e-6f);
    // The player loop's frame-end physics hook runs the same frame.
    PlayerLoopHook* hook = GetPlayerLoopHooks().physicsFrameEnd;
    ASSERT_NE(hook, nullptr);
    TimeManager& time = GetTimeManager();
    time.SetTime(time.GetCurTime() + 0.14);
    // The hook sees a delta of 0.14 and gives 0.0398 * 0.99 + 0.0014 = about 0.0408, which shows
    // that it runs the same update once.
    hook();
    EXPECT_NEAR(manager.GetAverageFrameTime(), (0.04f * 0.99f + 0.02f * 0.01f) * 0.99f + 0.14f * 0.01f, 1e-6f);
}

TEST_F(ClothSceneTest, GravityAndEachClothsAccelerationAreScaledByTheFixedStepOverTheAverageFrame)
{
    const struct
    {
        float fixedStep, averageFrame, scale;
    } cases[] = {{0.02f, 0.04f, 0.5f}, {0.02f, 0.02f, 1.0f}, {0.01f, 0.04f, 0.25f}, {0.03f, 0.015f, 2.0f}};
    KitSheet& sheet = AddSheet(2);
    PhysicsManager& manager = *GetPhysicsManager();
    // Taken from the manager, which keeps the unscaled value. The scene's own gravity is
    // overwritten with the scaled one in a frame.
    const Vector3f gravity = manager.GetGravity();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.fixedStep << " s fixed step, " << c.averageFrame << " s frames");
        GetTimeManager().SetFixedDeltaTime(c.fixedStep);
        ASSERT_FLOAT_EQ(GetTimeManager().GetFixedDeltaTime(), c.fixedStep);
        manager.SetAverageFrameTime(c.averageFrame);
        // Set again for every case because a frame leaves the scaled value in the cloth: at scale
        // 0.5, (1, 2, -3) reads back as (0.5, 1, -1.5). Without this the scales would multiply up.
        sheet.cloth->setExternalAcceleration(NxVec3(1, 2, -3));
        // The frame is exactly as long as the average, so blending it in leaves the average, and
        // with it the scale, unchanged.
        Frame(c.averageFrame);
        ASSERT_NEAR(manager.GetAverageFrameTime(), c.averageFrame, 1e-6f);
        const NxVec3 sceneGravity = sheet.scene->getGravity();
        EXPECT_NEAR(sceneGravity.x, gravity.x * c.scale, 1e-4f);
        EXPECT_NEAR(sceneGravity.y, gravity.y * c.scale, 1e-4f);
        EXPECT_NEAR(sceneGravity.z, gravity.z * c.scale, 1e-4f);
        const NxVec3 acceleration = sheet.cloth->getExternalAcceleration();
        EXPECT_NEAR(acceleration.x, 1 * c.scale, 1e-5f);
        EXPECT_NEAR(acceleration.y, 2 * c.scale, 1e-5f);
        EXPECT_NEAR(acceleration.z, -3 * c.scale, 1e-5f);
    }
}

TEST_F(ClothSceneTest, AFrameOfNoLengthStepsNoScene)
{
    KitSheet& sheet = AddSheet(2);
    const std::vector<Vector3f> before = sheet.Positions();
    // A gravity the manager would not produce itself. If the frame rescaled gravity, this -1 would
    // be gone.
    sheet.scene->setGravity(NxVec3(0, -1, 0));
    GetPhysicsManager()->SetAverageFrameTime(0);
    Frame(0);
    EXPECT_EQ(GetPhysicsManager()->GetAverageFrameTime(), 0);
    EXPECT_EQ(sheet.scene->getGravity().y, -1) << "gravity not rescaled";
    const std::vector<Vector3f> after = sheet.Positions();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(ClothSceneTest, KitClothVerticesStayWithinTheirDistanceOfTheTargetsAndOutOfTheirSpheres)
{
    const struct
    {
        const char* name;
        NxClothConstrainCoefficients coefficients;
        bool normals;
        // How far below its target every vertex ends; negative: free fall.
        float drop;
    } cases[] = {
        {"pinned to the target", {0, 0, 0.5f, 0}, true, 0},
        {"on a leash of 0.1", {0.1f, 0, 0.5f, 0}, true, 0.1f},
        {"a negative distance leaves it free", {-1, 0, 0.5f, 0}, true, -1},
        {"stopped by a sphere 0.05 behind", {10, 0, 0.5f, 0.05f}, true, 0.05f},
        {"no sphere without normals", {0.2f, 0, 0.5f, 0.05f}, false, 0.2f},
        {"a sphere at the target is none", {0.3f, 0, 0.5f, 0}, true, 0.3f},
    };
    GetPhysicsManager()->SetAverageFrameTime(1.0f / 60);
    const int frames = 30;
    const float t = frames / 60.0f, k = GetTimeManager().GetFixedDeltaTime() * 60.0f;
    // With a fixed step of 0.02 s, k is 1.2, and after t = 0.5 s the fall is 0.5 * 9.81 * 1.2 *
    // 0.25 = about 1.47 m. The drops in the table are all shorter, so a vertex that ends there was
    // held there; the leash of 10 is too long to matter.
    const float freeFall = 0.5f * 9.81f * k * t * t;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitSheet& sheet = AddSheet(1);
        const std::vector<Vector3f> targets = sheet.Positions();
        // The normals point up, so the sphere lies below the target and stops the fall from
        // underneath. Without normals it has no direction, and the leash alone holds the vertex.
        const std::vector<Vector3f> normals(targets.size(), Vector3f(0, 1, 0));
        const std::vector<NxClothConstrainCoefficients> coefficients(targets.size(), c.coefficients);
        sheet.cloth->setConstrainPositions(targets.data(), sizeof(Vector3f));
        if (c.normals)
            sheet.cloth->setConstrainNormals(normals.data(), sizeof(Vector3f));
        sheet.cloth->setConstrainCoefficients(coefficients.data(), sizeof(NxClothConstrainCoefficients));
        for (int f = 0; f < frames; ++f)
            Frame(1.0f / 60);
        const std::vector<Vector3f> positions = sheet.Positions();
        ASSERT_EQ(positions.size(), targets.size());
        for (size_t i = 0; i < positions.size(); ++i)
        {
            EXPECT_NEAR(positions[i].x, targets[i].x, 1e-3f);
            EXPECT_NEAR(positions[i].z, targets[i].z, 1e-3f);
            // A held vertex rests at an exact distance, so 2 mm is enough. Free fall is stepped in
            // time and only comes near the formula, hence a tenth of the distance.
            if (c.drop >= 0)
                EXPECT_NEAR(targets[i].y - positions[i].y, c.drop, 2e-3f) << "vertex " << i;
            else
                EXPECT_NEAR(targets[i].y - positions[i].y, freeFall, freeFall * 0.1f) << "vertex " << i;
        }
        // The sheet and its scene go before the next case, so no constraint or speed carries over.
        m_Sheets.clear();
        ReleaseEmptyScenes();
    }
}

TEST_F(ClothSceneTest, SheetsInSeveralScenesFallOnTheWorkersBeforeTheSkinnedMeshesAreUploaded)
{
    const bool hadScheduler = GetJobScheduler() != nullptr;
    const int workers[] = {0, 3};
    for (int workerCount : workers)
    {
        SCOPED_TRACE(testing::Message() << workerCount << " workers");
        // The old scheduler goes before a new one is made. The argument is one more than the
        // number of workers, so the first round runs with none and the second with three.
        DestroyJobScheduler();
        CreateJobScheduler(workerCount + 1);
        RecordingSkinning skinning;
        SetSkinnedMeshes(&skinning);
        std::vector<KitSheet*> sheets;
        for (int i = 0; i < 3; ++i)
            sheets.push_back(&AddSheet(3, Vector3f(float(i) * 2, 0, 0)));
        const float step = GetTimeManager().GetFixedDeltaTime();
        GetPhysicsManager()->SetAverageFrameTime(1.0f / 60);
        const int frames = 30;
        float lowestAtUpload = 0;
        // Notes the height of the last sheet's first vertex at every upload, so the value of the
        // final frame remains.
        skinning.onUpload = [&] { lowestAtUpload = sheets.back()->Positions().front().y; };
        for (int f = 0; f < frames; ++f)
            Frame(1.0f / 60);
        // Each frame skins the cloth pass once and uploads what it skinned
        // after the scenes stepped.
        EXPECT_EQ(skinning.passes, std::vector<int>(size_t(frames), 0));
        ASSERT_EQ(skinning.uploads.size(), size_t(frames));
        EXPECT_EQ(skinning.uploads.back(), std::vector<SkinnedMeshRenderer*>{skinning.marker});
        // Scaled gravity over frames of the average length: free fall by
        // g k t^2 / 2 with k the fixed step over the frame.
        const float t = frames / 60.0f, k = step * 60.0f;
        const float expected = -0.5f * 9.81f * k * t * t;
        for (KitSheet* sheet : sheets)
        {
            const std::vector<Vector3f> positions = sheet->Positions();
            ASSERT_FALSE(positions.empty());
            for (const Vector3f& p : positions)
                EXPECT_NEAR(p.y, expected, std::fabs(expected) * 0.1f);
        }
        // The height seen during the last upload equals the final one, so the scenes had finished
        // stepping by then. An upload made earlier would have seen the height of the frame before.
        EXPECT_NEAR(lowestAtUpload, sheets.back()->Positions().front().y, 1e-6f);
        // The installed skinning goes back before the local one leaves its scope, and before
        // ReleaseEmptyScenes runs another update that would call it.
        SetSkinnedMeshes(m_InstalledSkinning);
        m_Sheets.clear();
        ReleaseEmptyScenes();
    }
    DestroyJobScheduler();
    // A scheduler is put back only if there was one at the start, sized by the processor count
    // instead of this test's numbers.
    if (hadScheduler)
        CreateJobScheduler(GetIHost().GetProcessorCount());
}
} // namespace
} // namespace PhysicsTests
