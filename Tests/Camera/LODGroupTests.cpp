/*
 * Checks how level-of-detail groups pick a level from the camera distance and how that choice
 * reaches scene nodes and culling. MakeGroup builds a group with its levels; while registered it
 * holds a slot in the shared manager, and the scene nodes of its renderers carry that slot and
 * their level bits. Select asks the manager directly for a mask and a fade, while the camera test
 * runs a whole cull. Bias, maximum level and shader keywords outlive a group, so the fixture puts
 * them back after a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/CameraCulling.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"

namespace CameraTests
{
namespace
{
class LODGroupTest : public CameraTest
{
protected:
    void TearDown() override
    {
        LODGroupManager& manager = Manager();
        // Bias and maximum level live in the manager and not in a group, so a value left by one
        // test would change the levels chosen in the next.
        manager.SetLODBias(1.0f);
        manager.SetMaximumLODLevel(0);
        GlobalShaderKeywords.Reset();
        CameraTest::TearDown();
    }
    static LODGroupManager& Manager()
    {
        LODGroupManager* manager = GetLODGroupManagerPtr();
        EXPECT_NE(nullptr, manager);
        return *manager;
    }

    // A group on its own game object at the position, with levels of the
    // heights, each listing the renderers given for it.
    LODGroup& MakeGroup(const char* name, const std::vector<float>& heights,
                        const std::vector<std::vector<Renderer*>>& renderers = {},
                        const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ardyn::GameObject& gameObject = MakeGameObject(name);
        gameObject.GetTransform()->SetPosition(position);
        LODGroup& group = *static_cast<LODGroup*>(AddComponentFromScript(gameObject, "LODGroup"));
        // The heights decide how many levels there are. The renderer list may be shorter or left
        // out; levels past its end get no renderers.
        LODGroup::LODs lods(heights.size());
        for (size_t i = 0; i < heights.size(); ++i)
        {
            lods[i].screenRelativeHeight = heights[i];
            if (i < renderers.size())
                for (Renderer* renderer : renderers[i])
                    lods[i].renderers.push_back(LODGroup::LODRenderer{PPtr<Renderer>(renderer)});
        }
        group.SetLODs(lods);
        return group;
    }

    static const SceneNode& NodeOf(const Renderer& renderer)
    {
        return GetScenePtr()->GetNode(renderer.GetSceneHandle());
    }

    // The mask and fade a 60 degree perspective camera at the distance
    // selects for the group.
    static std::pair<int, float> Select(const LODGroup& group, float distance)
    {
        CullInput input;
        input.fieldOfView = 60.0f;
        input.pixelHeight = 480;
        input.lodPosition = Vector3f(0, 0, -distance);
        // SelectLevels fills one mask and one fade per manager slot, so the arrays take the
        // manager's count and the group's index picks its result. The group must be registered:
        // the index -1 of an unregistered one is no slot.
        std::vector<uint8_t> masks(size_t(Manager().GetCount()));
        std::vector<float> fades(masks.size());
        Manager().SelectLevels(input, masks.data(), fades.data());
        const int index = group.GetLODGroupIndex();
        return {masks[size_t(index)], fades[size_t(index)]};
    }
};
} // namespace

TEST_F(LODGroupTest, LevelsAreChosenByScreenRelativeHeightBiasAndMaximumLevel)
{
    LODGroup& group = MakeGroup("Group", {0.6f, 0.3f, 0.1f});
    ASSERT_GT(group.GetLODGroupIndex(), 0);
    struct Case
    {
        float distance;
        float bias;
        int maximumLevel;
        int mask;
    };
    // Level distances 1/0.6, 1/0.3 and 1/0.1, seen through 2 tan 30°.
    const Case cases[] = {
        {1.0f, 1.0f, 0, 1},  {20.0f, 1.0f, 0, 0}, {1.2f, 1.0f, 0, 1},  {1.6f, 1.0f, 0, 2},
        {3.0f, 1.0f, 0, 4},  {2.4f, 2.0f, 0, 1},  {3.2f, 2.0f, 0, 2},  {6.0f, 2.0f, 0, 4},
        {1.0f, 1.0f, 1, 2},  {1.0f, 1.0f, 2, 4},  {8.7f, 1.0f, 0, 0},  {17.0f, 2.0f, 0, 4},
    };
    // At distance 1.6 the view distance is 1.6 x 1.1547 = 1.85, past 1.67 and short of 3.33, so
    // level 1 with mask 2. Bias divides it: 3.2 with bias 2 gives 1.85 again. Past 10 the mask is
    // 0, as for 8.7, which gives 10.05. The maximum level is the lowest index allowed, so 1 turns
    // mask 1 into 2.
    for (const Case& c : cases)
    {
        Manager().SetLODBias(c.bias);
        Manager().SetMaximumLODLevel(c.maximumLevel);
        EXPECT_EQ(c.mask, Select(group, c.distance).first)
            << "distance " << c.distance << ", bias " << c.bias << ", maximum level " << c.maximumLevel;
    }
}

TEST_F(LODGroupTest, InsideTheFadeBandBothLevelsAreSelected)
{
    LODGroup& group = MakeGroup("Group", {0.6f, 0.3f, 0.1f});
    group.SetScreenRelativeTransitionHeight(0.1f);
    group.SetLODs(group.GetLODs());
    // 0.5 is the level 0 height 0.6 less the transition height 0.1, so the band is 2 - 1.6667 =
    // 0.3333 long and ends where level 0 ends.
    const float band = 1.0f / 0.5f - 1.0f / 0.6f;
    EXPECT_NEAR(band, Manager().GetEntry(group.GetLODGroupIndex()).fadeDistance, 1e-5f);
    const float toView = 2.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    // Half the band before level 0 ends; outside the band; orthographic-free.
    const std::pair<int, float> inside = Select(group, (1.0f / 0.6f - band / 2) / toView);
    // View distance 1.5 lies between 1.3333 and 1.6667, so bits 1 and 2 are both set and the fade
    // is the half of the band still left. View distance 1 comes before the band: one bit, fade 1.
    EXPECT_EQ(3, inside.first);
    EXPECT_NEAR(0.5f, inside.second, 1e-3f);
    const std::pair<int, float> outside = Select(group, 1.0f / toView);
    EXPECT_EQ(1, outside.first);
    EXPECT_EQ(1.0f, outside.second);
}

TEST_F(LODGroupTest, ApplyLODFadeSwitchesTheKeywordOffOnlyFor0999)
{
    const int keyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    for (float fade : {0.999f, 1.0f, 0.5f, 0.0f, 0.9990001f})
    {
        // The keyword starts in the state opposite to the expected one, so an ApplyLODFade that
        // left it alone would fail. 0.9990001 is a different float from 0.999, which shows that
        // the comparison is exact.
        GlobalShaderKeywords.Reset();
        if (fade == 0.999f)
            GlobalShaderKeywords.Enable(keyword);
        ApplyLODFade(fade, 0.25f);
        EXPECT_EQ(fade != 0.999f, GlobalShaderKeywords.IsEnabled(keyword)) << fade;
    }
}

TEST_F(LODGroupTest, StoredGroupsKeepEightLevelsAndRenderersGetTheBitsOfTheirLevels)
{
    MeshRenderer& twice = MakeRenderer("Twice", Vector3f(0, 0, 0));
    MeshRenderer& once = MakeRenderer("Once", Vector3f(0, 0, 0));
    LODGroup& group = MakeGroup("Group", std::vector<float>(10, 0.5f), {{&twice}, {&once}, {&twice}});
    // Ten levels go in and eight stay, as many as the one-byte masks of SelectLevels have bits.
    // Twice is in levels 0 and 2, so 1 + 4 = 5; Once is in level 1, so 2. A renderer listed in two
    // levels is registered once, hence the count of 2.
    EXPECT_EQ(8u, group.GetLODs().size());
    EXPECT_EQ(5u, NodeOf(twice).lodMask);
    EXPECT_EQ(2u, NodeOf(once).lodMask);
    EXPECT_EQ(group.GetLODGroupIndex(), NodeOf(twice).lodGroup);
    EXPECT_EQ(2, group.GetRegisteredRendererCount());
    // A renderer taking its scene place again reads its group's bits.
    twice.UpdateSceneRegistration();
    EXPECT_EQ(5u, NodeOf(twice).lodMask);

    // The stored form is cut to 8 as well.
    LODGroup::LODs lods(10);
    group.SetLODs(lods);
    EXPECT_EQ(8u, group.GetLODs().size());
}

TEST_F(LODGroupTest, ARendererListedByTwoGroupsStaysWithTheFirstAndTheSecondWarns)
{
    MeshRenderer& shared = MakeRenderer("Shared", Vector3f(0, 0, 0));
    LODGroup& first = MakeGroup("First", {0.5f}, {{&shared}});
    CapturedLog log;
    LODGroup& second = MakeGroup("Second", {0.5f, 0.2f}, {{}, {&shared}});
    EXPECT_EQ(&first, shared.GetLODGroup());
    EXPECT_EQ(first.GetLODGroupIndex(), NodeOf(shared).lodGroup);
    EXPECT_EQ(1u, NodeOf(shared).lodMask);
    EXPECT_EQ(0, second.GetRegisteredRendererCount());
    EXPECT_LE(1, log.Count("Renderer 'Shared' is registered with more than one LODGroup ('Second' and 'First')."));
}

TEST_F(LODGroupTest, TheLargestScaleComponentSizesTheGroupAndMovesFollow)
{
    LODGroup& group = MakeGroup("Group", {0.5f});
    group.SetSize(2.0f);
    Transform& transform = *group.GetGameObject()->GetTransform();
    transform.SetLocalScale(Vector3f(1, 3, 2));
    // World size 3 x 2 over the height 0.5.
    EXPECT_NEAR(12.0f, Manager().GetEntry(group.GetLODGroupIndex()).distances[0], 1e-4f);
    // No call on the group follows: moving the transform is enough to refresh the manager's entry.
    transform.SetPosition(Vector3f(4, 5, 6));
    EXPECT_EQ(Vector3f(4, 5, 6), Manager().GetEntry(group.GetLODGroupIndex()).referencePoint);
}

TEST_F(LODGroupTest, CamerasDrawOnlyTheSelectedLevelAndNothingOfADisabledGroup)
{
    MeshRenderer& near = MakeRenderer("Near", Vector3f(0, 0, 0));
    MeshRenderer& far = MakeRenderer("Far", Vector3f(0, 0, 0));
    MeshRenderer& plain = MakeRenderer("Plain", Vector3f(0.5f, 0, 0));
    LODGroup& group = MakeGroup("Group", {0.6f, 0.1f}, {{&near}, {&far}});
    Camera& camera = MakeCamera("Camera", Vector3f(0, 0, -1));
    struct Case
    {
        float z;
        bool enabled;
        bool nearDrawn, farDrawn;
    };
    const Case cases[] = {
        {-1, true, true, false}, {-5, true, false, true}, {-20, true, false, false}, {-1, false, false, false},
    };
    // Camera distances 1, 5 and 20 become view distances 1.15, 5.77 and 23.1 against level ends of
    // 1.67 and 10: near, far, nothing. A disabled group leaves index 0 in its nodes, yet its
    // renderers stay undrawn, unlike plain, which is in no group.
    for (const Case& c : cases)
    {
        camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(0, 0, c.z));
        group.SetEnabled(c.enabled);
        EXPECT_EQ(c.enabled ? group.GetLODGroupIndex() : 0, NodeOf(near).lodGroup);
        CullOutput results;
        CameraCullForRender(camera, results);
        EXPECT_EQ(c.nearDrawn, IsDrawn(results, near)) << "z " << c.z << ", enabled " << c.enabled;
        EXPECT_EQ(c.farDrawn, IsDrawn(results, far)) << "z " << c.z << ", enabled " << c.enabled;
        EXPECT_TRUE(IsDrawn(results, plain));
    }
}

TEST_F(LODGroupTest, RemovingAGroupMovesTheLastIntoItsSlot)
{
    MeshRenderer& renderer = MakeRenderer("Renderer", Vector3f(0, 0, 0));
    LODGroup& first = MakeGroup("First", {0.5f});
    LODGroup& last = MakeGroup("Last", {0.5f}, {{&renderer}});
    const int firstIndex = first.GetLODGroupIndex();
    const int count = Manager().GetCount();
    // The slots stay without gaps, so the last group takes the freed index. The scene nodes of its
    // renderers hold that index too and must be rewritten with it, or culling would look up the
    // wrong slot.
    first.Unregister();
    EXPECT_EQ(-1, first.GetLODGroupIndex());
    EXPECT_EQ(count - 1, Manager().GetCount());
    EXPECT_EQ(firstIndex, last.GetLODGroupIndex());
    EXPECT_EQ(firstIndex, NodeOf(renderer).lodGroup);
    EXPECT_EQ(&last, Manager().GetEntry(firstIndex).group);
}
} // namespace CameraTests
