#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"

namespace CameraTests
{
namespace
{
IOcclusionKit& Kit()
{
    return OcclusionKit::GetStandInKit();
}

const char kDeprecatedWarning[] =
    "Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.";
const char kMalformedError[] = "The occlusion culling data is malformed";

class OcclusionTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // The forced error lives in the kit, not in the fixture. A test that returns early from a
        // failed ASSERT would otherwise leave it on for the tests after it.
        OcclusionKit::SetForceQueryError(false);
        // Empty bytes and no renderers take the place of the test's data. No camera renders after
        // this, so the rebuild that Load asks for has to be applied by hand.
        Load({}, {});
        GetScenePtr()->ApplyPendingRebuild();
        CameraTest::TearDown();
    }

    static SceneSettings& Settings() { return *GetSceneSettingsPtr(); }

    // Reads the settings from stored fields: the data bytes and the
    // renderers (by instance ID) the data's objects stand for.
    static void Load(const std::vector<uint8_t>& bytes, const std::vector<int>& renderers)
    {
        nlohmann::json fields;
        fields["m_PVSData"] = bytes;
        fields["m_PVSObjectsArray"] = nlohmann::json::array();
        for (int id : renderers)
            fields["m_PVSObjectsArray"].push_back(std::to_string(id));
        // Turns the decimal text back into the instance ID, "42" into 42, and accepts it without
        // looking for the object. The ID of a destroyed renderer therefore gets through and keeps
        // its place in the array.
        const ReferenceResolver byInstanceID = [](const std::string& id, int& instanceID)
        {
            instanceID = std::stoi(id);
            return true;
        };
        std::string error;
        // A failed ASSERT leaves Load before OnLoaded runs, but it does not end the calling test.
        ASSERT_TRUE(ApplyFields(Settings(), fields, byInstanceID, error)) << error;
        Settings().OnLoaded(kOnLoadedReadFromFile);
    }

    Camera& MakeOcclusionCamera()
    {
        Camera& camera = MakeCamera("Camera");
        camera.SetOcclusionCulling(true);
        return camera;
    }
};

TEST(OcclusionKitStandIn, ReadsOnlyWellFormedData)
{
    const std::vector<uint8_t> good = OcclusionKit::WriteData({3, 1, 2}, {7});
    struct Case
    {
        std::vector<uint8_t> bytes;
        OcclusionKit::CreateResult result;
    };
    // Four bytes too few and four too many: the length has to fit exactly, so surplus bytes are
    // refused just like a cut-off block.
    std::vector<uint8_t> shortened(good.begin(), good.end() - 4);
    std::vector<uint8_t> lengthened = good;
    lengthened.insert(lengthened.end(), {0, 0, 0, 0});
    std::vector<uint8_t> badTag = good;
    badTag[0] = 'X';
    std::vector<uint8_t> hugeCount = good;
    hugeCount[11] = 0xFF;
    // Version 9 is neither the current nor the deprecated format and counts as malformed. Only
    // kDeprecatedFormatVersion gets a result of its own, which is what lets the settings log a
    // different message.
    std::vector<uint8_t> unknownVersion = OcclusionKit::WriteData({0}, {}, 9);
    const Case cases[] = {
        {good, OcclusionKit::kDataCreated},
        {OcclusionKit::WriteData({}, {}), OcclusionKit::kDataCreated},
        {OcclusionKit::WriteData({0}, {}, OcclusionKit::kDeprecatedFormatVersion),
         OcclusionKit::kDataDeprecated},
        {shortened, OcclusionKit::kDataMalformed},
        {lengthened, OcclusionKit::kDataMalformed},
        {badTag, OcclusionKit::kDataMalformed},
        {hugeCount, OcclusionKit::kDataMalformed},
        {unknownVersion, OcclusionKit::kDataMalformed},
        {{1, 2, 3}, OcclusionKit::kDataMalformed},
        {{}, OcclusionKit::kDataMalformed},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        // Starts as kDataCreated so that a refusal which leaves the result untouched fails the
        // comparison below.
        OcclusionKit::CreateResult result = OcclusionKit::kDataCreated;
        OcclusionKit::Data* data = Kit().CreateData(cases[i].bytes.data(), cases[i].bytes.size(), result);
        EXPECT_EQ(cases[i].result, result) << i;
        EXPECT_EQ(cases[i].result == OcclusionKit::kDataCreated, data != nullptr) << i;
        // Runs for the refused cases too, so ReleaseData has to accept the null pointer they
        // return.
        Kit().ReleaseData(data);
    }

    OcclusionKit::CreateResult result;
    OcclusionKit::Data* data = Kit().CreateData(good.data(), good.size(), result);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(3, Kit().GetObjectCount(*data));
    EXPECT_EQ(1, Kit().GetPortalCount(*data));
    EXPECT_EQ(1u, Kit().GetObjectUserIndex(*data, 1));
    EXPECT_EQ(7u, Kit().GetPortalUserIndex(*data, 0));
    // The three objects keep the written order 3, 1, 2, so object 1 has user index 1. Object 3 is
    // one past the end and gives 0xFFFFFFFF instead of reading beyond the array.
    EXPECT_EQ(0xFFFFFFFFu, Kit().GetObjectUserIndex(*data, 3));
    EXPECT_EQ(good, std::vector<uint8_t>(Kit().GetDataBytes(*data),
                                         Kit().GetDataBytes(*data) + Kit().GetDataSize(*data)));
    Kit().ReleaseData(data);
}

TEST_F(OcclusionTest, EmptyOrRefusedDataLeavesFrustumCulling)
{
    Camera& camera = MakeOcclusionCamera();
    MeshRenderer& ahead = MakeRenderer("Ahead", Vector3f(0, 0, 10));
    MeshRenderer& behind = MakeRenderer("Behind", Vector3f(0, 0, -10));
    struct Case
    {
        std::vector<uint8_t> bytes;
        int warnings, errors;
    };
    // No bytes at all is the normal state of a scene without baked data and logs nothing, whereas
    // a deprecated version warns and a block of six bytes is an error.
    const Case cases[] = {
        {{}, 0, 0},
        {OcclusionKit::WriteData({0, 1}, {}, OcclusionKit::kDeprecatedFormatVersion), 1, 0},
        {{'O', 'C', 'C', 'D', 2, 0}, 0, 1},
    };
    for (const Case& c : cases)
    {
        CapturedLog log;
        Load(c.bytes, {ahead.GetInstanceID(), behind.GetInstanceID()});
        EXPECT_EQ(c.warnings, log.Count(kDeprecatedWarning)) << c.bytes.size();
        EXPECT_EQ(c.errors, log.Count(kMalformedError)) << c.bytes.size();
        EXPECT_EQ(nullptr, Settings().GetOcclusionData());
        // Rendering gives a pending rebuild its chance to run, so a static count of 0 is the
        // outcome and not just the state before the rebuild.
        GetCameraList().RenderOnScreenCameras();
        EXPECT_EQ(0, GetScenePtr()->GetStaticCount());
        CullOutput results;
        CameraCullForRender(camera, results);
        EXPECT_FALSE(results.occlusionCulling);
        EXPECT_TRUE(IsDrawn(results, ahead));
        EXPECT_FALSE(IsDrawn(results, behind));
        // Each load warns again, once.
        EXPECT_EQ(c.warnings, log.Count(kDeprecatedWarning));
    }
}

TEST_F(OcclusionTest, DataObjectsBecomeStaticNodesInTheirOrder)
{
    Scene& scene = *GetScenePtr();
    Camera& camera = MakeOcclusionCamera();
    MeshRenderer& a = MakeRenderer("A", Vector3f(1, 0, 10));
    MeshRenderer& b = MakeRenderer("B", Vector3f(-1, 0, 10));
    MeshRenderer& staticBehind = MakeRenderer("StaticBehind", Vector3f(0, 0, -10));
    MeshRenderer& dynamicAhead = MakeRenderer("DynamicAhead", Vector3f(0, 1, 10));
    MeshRenderer& dynamicBehind = MakeRenderer("DynamicBehind", Vector3f(0, 1, -10));
    MeshRenderer& gone = MakeRenderer("Gone", Vector3f(0, 0, 10));
    // Taken while the renderer still exists. After the destroy the ID stays in the array as a
    // reference to nothing.
    const int goneID = gone.GetInstanceID();
    DestroyObjectImmediate(gone.GetGameObject());

    // Objects: B, A, the destroyed renderer, an index past the array, A
    // again, and the static renderer behind the camera.
    Load(OcclusionKit::WriteData({1, 0, 2, 9, 0, 3}, {}),
         {a.GetInstanceID(), b.GetInstanceID(), goneID, staticBehind.GetInstanceID()});
    EXPECT_TRUE(scene.NeedsOcclusionRebuild());
    EXPECT_EQ(nullptr, scene.GetOcclusionData());
    // The next on-screen camera rebuilds.
    GetCameraList().RenderOnScreenCameras();
    EXPECT_FALSE(scene.NeedsOcclusionRebuild());
    ASSERT_EQ(Settings().GetOcclusionData(), scene.GetOcclusionData());
    // Each data object gets a static node, even one without a usable renderer. Dropping one would
    // shift the later nodes, and handle and static index would no longer agree.
    ASSERT_EQ(6, scene.GetStaticCount());
    // The data's user indices point into the renderer array a, b, gone, staticBehind. Object 0
    // holds 1 and becomes b, object 1 holds 0 and becomes a, object 5 holds 3 and becomes
    // staticBehind. The second mention of a, object 4, gets a placeholder because a already sits
    // at handle 1.
    EXPECT_EQ(0, b.GetSceneHandle());
    EXPECT_EQ(1, a.GetSceneHandle());
    EXPECT_EQ(5, staticBehind.GetSceneHandle());
    for (SceneHandle placeholder : {2, 3, 4})
        EXPECT_EQ(nullptr, scene.GetNode(placeholder).renderer) << placeholder;
    for (SceneHandle handle = 0; handle < 6; ++handle)
        EXPECT_EQ(handle, scene.GetNode(handle).staticIndex);
    // Six static nodes, placeholders included, and the two dynamic renderers, which follow them.
    EXPECT_EQ(8, scene.GetNodeCount());
    EXPECT_EQ(Vector3f(-1, 0, 10), scene.GetBounds()[b.GetSceneHandle()].m_Center);
    for (const MeshRenderer* dynamic : {&dynamicAhead, &dynamicBehind})
    {
        EXPECT_GE(dynamic->GetSceneHandle(), 6);
        EXPECT_EQ(-1, scene.GetNode(dynamic->GetSceneHandle()).staticIndex);
    }

    // The stand-in kit sees every static object and boxes inside the
    // frustum; a failed query falls back to the frustum.
    struct Case
    {
        bool fail;
        bool occlusion, staticBehindDrawn;
    };
    const Case cases[] = {{false, true, true}, {true, false, false}};
    for (const Case& c : cases)
    {
        OcclusionKit::SetForceQueryError(c.fail);
        CullOutput results;
        CameraCullForRender(camera, results);
        EXPECT_EQ(c.occlusion, results.occlusionCulling) << c.fail;
        EXPECT_EQ(c.occlusion, results.shadowCullData.occlusionCulling) << c.fail;
        EXPECT_TRUE(IsDrawn(results, a)) << c.fail;
        EXPECT_TRUE(IsDrawn(results, b)) << c.fail;
        EXPECT_TRUE(IsDrawn(results, dynamicAhead)) << c.fail;
        EXPECT_FALSE(IsDrawn(results, dynamicBehind)) << c.fail;
        EXPECT_EQ(c.staticBehindDrawn, IsDrawn(results, staticBehind)) << c.fail;
        // The two static renderers ahead and dynamicAhead make three; a working query adds
        // staticBehind as the fourth. The placeholders add nothing to the visible nodes.
        EXPECT_EQ(3u + (c.staticBehindDrawn ? 1u : 0u), results.nodes.size()) << c.fail;
    }
    OcclusionKit::SetForceQueryError(false);

    // A static renderer that goes keeps its place; a camera without
    // occlusion culling culls by frustum.
    a.SetEnabled(false);
    // The emptied slot stays, so staticBehind keeps handle 5 and the data's object indices still
    // fit the nodes.
    EXPECT_EQ(6, scene.GetStaticCount());
    EXPECT_EQ(nullptr, scene.GetNode(1).renderer);
    camera.SetOcclusionCulling(false);
    CullOutput results;
    CameraCullForRender(camera, results);
    EXPECT_FALSE(results.occlusionCulling);
    EXPECT_FALSE(results.shadowCullData.occlusionCulling);
    EXPECT_FALSE(IsDrawn(results, staticBehind));
    EXPECT_TRUE(IsDrawn(results, b));
}

TEST_F(OcclusionTest, ReloadingReleasesTheOldDataFirst)
{
    Scene& scene = *GetScenePtr();
    MakeCamera("Camera");
    MeshRenderer& renderer = MakeRenderer("Static", Vector3f(0, 0, 10));
    const int liveBefore = OcclusionKit::GetLiveDataCount();
    Load(OcclusionKit::WriteData({0}, {}), {renderer.GetInstanceID()});
    GetCameraList().RenderOnScreenCameras();
    const OcclusionKit::Data* first = scene.GetOcclusionData();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(liveBefore + 1, OcclusionKit::GetLiveDataCount());

    Load(OcclusionKit::WriteData({0, 0}, {}), {renderer.GetInstanceID()});
    // This count was noted while the second data was being created. It is back at the starting
    // value, so the first data had been released by then and the two did not exist together.
    EXPECT_EQ(liveBefore, OcclusionKit::GetLiveDataCountAtLastCreate());
    EXPECT_EQ(liveBefore + 1, OcclusionKit::GetLiveDataCount());
    // The scene let go of the old data and rebuilds from the new.
    EXPECT_EQ(nullptr, scene.GetOcclusionData());
    // Null is the telling check here; comparing with the first pointer would prove little, as new
    // data can be given the same address.
    EXPECT_EQ(nullptr, scene.GetOcclusionQuery());
    // Without data there are no static nodes, yet the renderer must remain in the scene, or it
    // would vanish until the rebuild.
    EXPECT_EQ(0, scene.GetStaticCount());
    EXPECT_TRUE(renderer.IsInScene());
    GetCameraList().RenderOnScreenCameras();
    ASSERT_EQ(Settings().GetOcclusionData(), scene.GetOcclusionData());
    // Both objects name the same renderer: it takes handle 0 and the second object becomes a
    // placeholder.
    EXPECT_EQ(2, scene.GetStaticCount());
    EXPECT_EQ(0, renderer.GetSceneHandle());

    // Written back, the data reads in again unchanged.
    const ReferenceResolver none = [](const std::string&, int&) { return false; };
    std::string error;
    // A null JSON value brings no fields, so the data already held has to come through the
    // transfer.
    ASSERT_TRUE(ApplyFields(Settings(), nlohmann::json(), none, error)) << error;
    ASSERT_NE(nullptr, Settings().GetOcclusionData());
    EXPECT_EQ(OcclusionKit::WriteData({0, 0}, {}).size(), Kit().GetDataSize(*Settings().GetOcclusionData()));
}
} // namespace
} // namespace CameraTests
