// The kit camera over the engine's own camera objects.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/Object.h"
#include "Tests/SpriteKit/KitCase.h"

// The int the C# case hands back is an instance ID, looked up here to read the hide flags off the
// native object. The held objects are released last, once those flags have been read.
TEST(KitCamera, UpgradeHidesTheEngineCameraItDrives)
{
    std::string failure;
    const int cameraID = RunKitCaseForInt("CameraEngineCases", "UpgradeTakesPerspectiveAndViewportFromTheEngineCamera", failure);
    EXPECT_EQ(failure, "");
    Object* camera = FindObjectForInstanceID(cameraID);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetHideFlags(), 3);
    EXPECT_EQ(RunKitCase("Held", "Release"), "");
}

// One frame's cull of the engine camera: the kit camera's update before the
// cull writes the projection, and the cull draws what that projection shows.
TEST(KitCamera, TheCullOfTheEngineCameraUsesTheKitsProjection)
{
    std::string failure;
    const int cameraID = RunKitCaseForInt("EndToEndCameraCases", "SetUp", failure);
    ASSERT_EQ(failure, "");
    Camera* camera = dynamic_cast<Camera*>(FindObjectForInstanceID(cameraID));
    ASSERT_NE(camera, nullptr);
    // The objects must really be mesh renderers, yet the pointers are kept as BaseRenderer to be
    // compared with the nodes of the cull. A failed cast gives null and has to stop the test
    // before the cull: no node would match it, and the check that the edge is not drawn would then
    // pass for nothing.
    const BaseRenderer* centre =
        dynamic_cast<MeshRenderer*>(FindObjectForInstanceID(RunKitCaseForInt("EndToEndCameraCases", "CentreRenderer", failure)));
    const BaseRenderer* edge =
        dynamic_cast<MeshRenderer*>(FindObjectForInstanceID(RunKitCaseForInt("EndToEndCameraCases", "EdgeRenderer", failure)));
    ASSERT_NE(centre, nullptr);
    ASSERT_NE(edge, nullptr);

    Renderer::UpdateAllPendingRenderers();
    CullOutput results;
    CameraCullForRender(*camera, results);
    // Read after the cull, since the projection is written during it; an implicit projection here
    // would mean that the kit's update had not run.
    EXPECT_FALSE(camera->IsImplicitProjection());
    EXPECT_EQ(RunKitCase("EndToEndCameraCases", "EngineCameraHasTheKitsProjection"), "");
    // The flags gather over the nodes, so the order of the cull's output does not matter.
    bool centreDrawn = false, edgeDrawn = false;
    for (const VisibleNode& node : results.nodes)
    {
        centreDrawn = centreDrawn || node.renderer == centre;
        edgeDrawn = edgeDrawn || node.renderer == edge;
    }
    EXPECT_TRUE(centreDrawn);
    EXPECT_FALSE(edgeDrawn) << "the edge renderer is outside the view at zoom 4";
    EXPECT_EQ(RunKitCase("Held", "Release"), "");
}

TEST(KitUpdateManager, TheManagerTheKitMakesIsHidden)
{
    std::string failure;
    const int holderID = RunKitCaseForInt("UpdateManagerCases", "CreatedManager", failure);
    EXPECT_EQ(failure, "");
    Object* holder = FindObjectForInstanceID(holderID);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetHideFlags(), 3);
}
