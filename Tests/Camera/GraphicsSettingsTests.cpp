/*
 * Checks two duties of GraphicsSettings: its class-level initialisation and clean-up create and
 * remove the global camera list, and its instances load a list of shader references from JSON
 * fields. The first test really takes the global list down, so it has to rebuild it and put the
 * render items back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Player/ModuleInterfaces/RenderLoops.h"
#include "Runtime/GfxDevice/ScreenCaptureScene.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"

namespace
{
// Engine objects go through DeleteObject, so a plain delete by unique_ptr would be wrong for them.
struct ObjectDeleter
{
    void operator()(Object* object) const { DeleteObject(object); }
};
typedef std::unique_ptr<GraphicsSettings, ObjectDeleter> SettingsHandle;

SettingsHandle NewSettings()
{
    return SettingsHandle(static_cast<GraphicsSettings*>(
        Object::CreateObjectByClassID(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
}

TEST(GraphicsSettings, TheCameraListLivesFromClassInitialisationToCleanUp)
{
    ASSERT_NE(nullptr, GetCameraListPtr());
    // Used just for its address: clean-up has to put another render manager in its place, and
    // initialisation has to bring this same one back.
    RenderManager* installed = &GetRenderManager();
    // What the suite's managers enlisted (the halos) goes with the list:
    // enlisted again in the new one, as loading them would.
    const CameraList::RenderItems items = GetCameraList().GetRenderItems();
    GraphicsSettings::CleanupClass();
    EXPECT_EQ(nullptr, GetCameraListPtr());
    EXPECT_NE(installed, &GetRenderManager());
    // Without the list the player's calls render nothing and fail nothing.
    RenderOnScreenCameras();
    EXPECT_EQ(Rectf(0, 0, 0, 0), GetScreenCaptureScene().GetWindowRect());
    GraphicsSettings::InitializeClass();
    ASSERT_NE(nullptr, GetCameraListPtr());
    for (const auto& [queue, item] : items)
        GetCameraList().InsertRenderItem(queue, item);
    EXPECT_EQ(installed, &GetRenderManager());
    EXPECT_EQ(Rectf(0, 0, 128, 128), GetScreenCaptureScene().GetWindowRect());
}

TEST(GraphicsSettings, AlwaysIncludedShadersLoadInOrder)
{
    // Maps the two known names to fixed instance IDs and reports failure for other names. No
    // shader has to exist under 2000 or 3000, because the test reads back the IDs without loading
    // the objects.
    const ReferenceResolver resolve = [](const std::string& id, int& instanceID)
    {
        instanceID = id == "first" ? 2000 : id == "second" ? 3000 : 0;
        return instanceID != 0;
    };
    struct Case
    {
        const char* fields;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {R"({"m_AlwaysIncludedShaders": []})", {}},
        {R"({"m_AlwaysIncludedShaders": ["second", "first", "second"]})", {3000, 2000, 3000}},
    };
    for (const Case& c : cases)
    {
        SettingsHandle settings = NewSettings();
        std::string error;
        ASSERT_TRUE(ApplyFields(*settings, nlohmann::json::parse(c.fields), resolve, error)) << error;
        std::vector<int> loaded;
        for (const PPtr<Shader>& shader : settings->GetAlwaysIncludedShaders())
            loaded.push_back(shader.GetInstanceID());
        // Order and duplicates both have to survive: second, first, second gives 3000, 2000, 3000.
        EXPECT_EQ(c.expected, loaded) << c.fields;
    }

    SettingsHandle settings = NewSettings();
    TypeTree tree;
    GenerateTypeTree(*settings, tree, 0);
    // The element points into the tree, so it is read before DestroyChildren.
    const TypeTree* element = TypeTree::FindByPath(tree, "m_AlwaysIncludedShaders.Array.data");
    ASSERT_NE(nullptr, element);
    EXPECT_EQ("PPtr<Shader>", std::string(element->m_TypeName.c_str()));
    tree.DestroyChildren();
}
} // namespace
