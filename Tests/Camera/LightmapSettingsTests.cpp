/*
 * Checks the list of lightmaps, the limit on appending to it, the texture ID table derived from it
 * and the mode fields read from stored data. The tests work on the one global settings object, so
 * the fixture saves its list and mode first and puts them back afterwards. Each lightmap takes
 * three consecutive entries in the table: lightmap n begins at 3n, and an entry without a texture
 * is 0.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/CapturedLog.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"

namespace CameraTests
{
namespace
{
class LightmapSettingsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, GetLightmapSettingsPtr());
        m_Saved = Settings().GetLightmaps();
        m_SavedMode = Settings().GetLightmapsMode();
    }
    void TearDown() override
    {
        // The saved list goes back before the textures are destroyed, so the settings no longer
        // refer to them by then.
        Settings().SetLightmaps(m_Saved);
        Settings().SetLightmapsMode(m_SavedMode);
        for (Texture2D* texture : m_Textures)
            DestroyObjectImmediate(texture);
        CameraTest::TearDown();
    }

    static LightmapSettings& Settings() { return *GetLightmapSettingsPtr(); }

    Texture2D& MakeTexture()
    {
        Object* object =
            Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        m_Textures.push_back(static_cast<Texture2D*>(object));
        return *m_Textures.back();
    }

    static LightmapSettings::Lightmaps Lightmaps(int count)
    {
        return LightmapSettings::Lightmaps(size_t(count));
    }

    LightmapSettings::Lightmaps m_Saved;
    int m_SavedMode = 1;
    // Raw pointers that TearDown destroys; a test that destroys a texture itself has to take it
    // out of here first, or it would be destroyed twice.
    std::vector<Texture2D*> m_Textures;
};

TEST_F(LightmapSettingsTest, AppendingStopsAtTheLightmapLimit)
{
    Texture2D& marker = MakeTexture();
    struct Case
    {
        int existing, appended, size;
        const char* message;
    };
    // The limit caps what is added: 250 leaves room for 254 - 250 = 4. A list already past it,
    // such as 260, is not cut back and gives no negative number; nothing is added and the message
    // says 0. A null message means that no warning is expected.
    const Case cases[] = {
        {250, 10, 254,
         "Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 "
         "lightmaps. "
         "Objects that use lightmaps past that limit won't get proper lightmaps."},
        {254, 1, 254,
         "Can't append 1 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 0"},
        {3, 2, 5, nullptr},
        {0, 0, 0, nullptr},
        {260, 1, 260, "Appending only 0"},
    };
    for (const Case& c : cases)
    {
        Settings().SetLightmaps(Lightmaps(c.existing));
        LightmapSettings::Lightmaps appended = Lightmaps(c.appended);
        for (LightmapData& data : appended)
            data.lightmap = PPtr<Texture2D>(&marker);
        CapturedLog log;
        Settings().AppendLightmaps(appended);
        EXPECT_EQ(c.size, int(Settings().GetLightmaps().size())) << c.existing << "+" << c.appended;
        EXPECT_EQ(c.message != nullptr ? 1 : 0, log.Count(c.message != nullptr ? c.message : "Can't append"))
            << c.existing << "+" << c.appended;
        // The appended lightmaps follow the existing ones and are in the table.
        EXPECT_EQ(c.size, Settings().GetTextureIDCount());
        if (c.existing > 0 && c.existing <= c.size)
        {
            // First entry of the last old lightmap, which has no texture. For 250 it is 249 · 3 =
            // 747, and the first appended marker follows at 750.
            EXPECT_EQ(0, Settings().GetTextureIDs()[size_t(c.existing - 1) * 3]);
        }
        if (c.size > c.existing)
        {
            EXPECT_EQ(int32_t(marker.GetTextureID()), Settings().GetTextureIDs()[size_t(c.existing) * 3]);
        }
    }
}

TEST_F(LightmapSettingsTest, TextureIDsOfEachLightmapsThreeTextures)
{
    Settings().SetLightmaps(LightmapSettings::Lightmaps());
    EXPECT_TRUE(Settings().GetTextureIDs().empty());

    Texture2D& near = MakeTexture();
    Texture2D& far = MakeTexture();
    Texture2D& gone = MakeTexture();
    LightmapSettings::Lightmaps lightmaps = Lightmaps(3);
    lightmaps[0].lightmap = PPtr<Texture2D>(&near);
    lightmaps[0].indirectLightmap = PPtr<Texture2D>(&far);
    lightmaps[1].indirectLightmap = PPtr<Texture2D>(&near);
    // Stored references hold instance IDs.
    lightmaps[2].lightmap = PPtr<Texture2D>::FromInstanceID(gone.GetInstanceID());
    const int goneID = int(gone.GetTextureID());
    // Shows that the texture had an ID while it lived, so the 0 in the table comes from its
    // destruction.
    EXPECT_NE(0, goneID);
    // Removes the right entry only while gone is the texture made last.
    m_Textures.pop_back();
    DestroyObjectImmediate(&gone);
    Settings().SetLightmaps(lightmaps);
    const int32_t n = int32_t(near.GetTextureID()), f = int32_t(far.GetTextureID());
    // In threes: n, f, 0 for the first lightmap; 0, n, 0 for the second, whose indirect texture
    // keeps its place though the first is missing; zeros for the third, whose texture is gone.
    EXPECT_EQ((std::vector<int32_t>{n, f, 0, 0, n, 0, 0, 0, 0}), Settings().GetTextureIDs());
}

TEST_F(LightmapSettingsTest, StoredFieldsAndTheForwardDualSwitch)
{
    Texture2D& texture = MakeTexture();
    struct Case
    {
        int mode;
        bool dualInForward, uses;
    };
    // The stored flag counts in mode 1 alone; in modes 0, 2 and 3 it is on and still has no
    // effect.
    const Case cases[] = {
        {1, true, true}, {1, false, false}, {0, true, false}, {2, true, false}, {3, true, false}};
    for (const Case& c : cases)
    {
        nlohmann::json fields;
        fields["m_LightmapsMode"] = c.mode;
        fields["m_UseDualLightmapsInForward"] = c.dualInForward;
        fields["m_Lightmaps"] = nlohmann::json::array({{{"m_Lightmap", "t"}}});
        const int id = texture.GetInstanceID();
        const ReferenceResolver resolve = [id](const std::string& name, int& instanceID)
        {
            instanceID = name == "t" ? id : 0;
            return name == "t";
        };
        std::string error;
        ASSERT_TRUE(ApplyFields(Settings(), fields, resolve, error)) << error;
        Settings().OnLoaded(kOnLoadedReadFromFile);
        EXPECT_EQ(c.mode, Settings().GetLightmapsMode());
        EXPECT_EQ(c.uses, Settings().UseDualLightmapsInForward()) << c.mode << " " << c.dualInForward;
        // The count is of lightmaps, so it is 1 although the table has three entries for it.
        ASSERT_EQ(1, Settings().GetTextureIDCount());
        EXPECT_EQ(int32_t(texture.GetTextureID()), Settings().GetTextureIDs()[0]);
    }
    EXPECT_STREQ("Single Lightmaps", LightmapSettings::GetModeName(0));
    EXPECT_STREQ("RNM", LightmapSettings::GetModeName(3));
}
} // namespace
} // namespace CameraTests
