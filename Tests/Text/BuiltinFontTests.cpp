// The built-in "Arial.ttf" of the project's data folder: DejaVu Sans as
// packaged, under the name "Arial" the data gives it, and a dynamic font that
// finds a character nowhere else draws it from that face.
#include <gtest/gtest.h>

#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/SystemFonts.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

TEST(BuiltinFont, TheDataFolderCarriesArialAndFontsFallBackToIt)
{
    GetPersistentManager().SetPathRemap("library/ardyn default resources",
                                        JoinPath(ARDYN_DATA_FOLDER, "ardyn default resources"));
    BuildBuiltinResourceTable();
    Font* builtin = static_cast<Font*>(GetBuiltinResources().Get(ClassID::Font, "Arial.ttf"));
    ASSERT_NE(nullptr, builtin);
    EXPECT_TRUE(builtin->IsDynamic());
    FT_Face face = FindFaceForCharacter(builtin->m_FaceCache, builtin->m_FontNames, builtin->m_FallbackFonts, 0, 'A');
    ASSERT_NE(nullptr, face);
    EXPECT_STREQ("DejaVu Sans", face->family_name);
    EXPECT_EQ("Arial", builtin->m_FontNames.back());

    // No system fonts here: a face the font does not name falls back to Arial.
    SystemFontFolderSource none;
    SetSystemFontFolderSource(&none);
    DestroySystemFontMap();
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontNames = {"No Such Face"};
    uint32_t width = 0, rows = 0, pitch = 0;
    Rectf vert;
    float advance = 0.0f;
    EXPECT_NE(nullptr, font->RenderGlyph(width, rows, pitch, vert, advance, 'A', 16, 0));
    EXPECT_GT(width, 0u);
    EXPECT_GT(advance, 0.0f);
    SetSystemFontFolderSource(nullptr);
    DestroySystemFontMap();
    GetBuiltinResources().Clear();
}

TEST(BuiltinFont, ArialDrawsWithTheFontMaterialOfTheTextShader)
{
    GetPersistentManager().SetPathRemap("library/ardyn default resources",
                                        JoinPath(ARDYN_DATA_FOLDER, "ardyn default resources"));
    BuildBuiltinResourceTable();
    EngineLogCapture log;
    Font* builtin = static_cast<Font*>(GetBuiltinResources().Get(ClassID::Font, "Arial.ttf"));
    ASSERT_NE(nullptr, builtin);
    Material* material =
        dynamic_cast<Material*>(PPtr<Object>::FromInstanceID(builtin->m_DefaultMaterial.GetInstanceID()).Resolve());
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(material, GetBuiltinResources().Get(ClassID::Material, "Arial.ttf"));
    Shader* shader = material->GetShader();
    ASSERT_NE(nullptr, shader);
    // (Whether its fixed-function pass runs is the device's to say; this
    // suite's device has none.)
    EXPECT_STREQ("GUI/Text Shader", shader->GetName());
    EXPECT_EQ(shader, GetBuiltinResources().Get(ClassID::Shader, "Font.shader"));
    EXPECT_EQ(0, log.EntryCount());
    GetBuiltinResources().Clear();
}
