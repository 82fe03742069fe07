// GUI text elements over the text suite's grid font (every character 10
// wide, lines 12 apart): where they measure on the screen, which font and
// material they draw with, what they store.
#include <gtest/gtest.h>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Support/FreshProcess.h"
#include "Tests/Text/TextTestSupport.h"

using namespace TextTests;

namespace
{
// Checks GUI text elements through a small fixture that builds real game objects. SetUp fixes the
// window at 101 x 101 pixels and makes a material, and Make then creates a game object whose
// GUIText is wired to the fixture's font and to that material. Each test changes a few fields of
// such an element and asks it for its rectangle, its font and material, or its stored form. The
// objects made on the way are recorded by instance ID, and TearDown destroys whichever of them
// still exist.
class GUITexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The camera list outlives a single test, so it is created only when absent, while its
        // window rectangle is set again for every test.
        if (GetCameraListPtr() == nullptr)
            CreateCameraList();
        GetCameraList().SetWindowRect(Rectf(0, 0, 101, 101));
        ClearTextMeshGenerators();
        m_Material = Material::CreateMaterial(nullptr, 0);
        if (m_Material != nullptr)
            m_Created.push_back(m_Material->GetInstanceID());
    }
    void TearDown() override
    {
        // IDs rather than pointers are kept, so an object that is already gone is looked up as
        // null and skipped instead of being destroyed twice.
        for (int id : m_Created)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        // One test below fills the built-in resource table; emptying it here keeps that from
        // reaching the next test.
        GetBuiltinResources().Clear();
    }

    // The reference returned stays valid until TearDown destroys the game object that carries the
    // component. The object has no parent, so its local position is also its viewport position:
    // 0.5 is the middle of the window.
    GUIText& Make(const Vector3f& position)
    {
        Ardyn::GameObject* gameObject = CreateGameObject("text", "Transform", nullptr);
        // Recorded before anything else is done to the object, so TearDown finds it even if a
        // later step fails.
        m_Created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetLocalPosition(position);
        GUIText* text = static_cast<GUIText*>(AddComponentFromScript(*gameObject, "GUIText"));
        EXPECT_NE(nullptr, text);
        text->m_Font = PPtr<Font>(m_Font.get());
        text->m_Material = PPtr<Material>(m_Material);
        return *text;
    }

    // Owned by the fixture, so the font outlives the elements, which only refer to it and are
    // destroyed in TearDown.
    ObjectPtr<Font> m_Font = MakeGridFont();
    Material* m_Material = nullptr;
    std::vector<int> m_Created;
};

TEST_F(GUITexts, PixelCorrectTextMeasuresFromItsSnappedViewportPosition)
{
    ASSERT_NE(nullptr, m_Material);
    // "ab" is 20 x 12. (0.5, 0.5) with offset (0.3, 0.3) on a 101-pixel
    // window lands at floor(50.5 + 0.3 + 0.5) = 51; the anchor moves the
    // block left by its width for the right column and down by its height
    // for the lower row.
    struct Case
    {
        // Anchors count along the rows from the upper left, three to a row. Screen y grows
        // upwards, so an upper-row block hangs below the point (51 - 12 = 39) and a lower-row
        // block stands on it (51). Anchor 1 centres the 20-pixel width: 51 - 10 = 41.
        int anchor;
        Rectf expected;
    } cases[] = {
        {0, Rectf(51, 39, 20, 12)}, {2, Rectf(31, 39, 20, 12)}, {6, Rectf(51, 51, 20, 12)},
        {1, Rectf(41, 39, 20, 12)}, {8, Rectf(31, 51, 20, 12)},
    };
    for (const Case& c : cases)
    {
        GUIText& text = Make(Vector3f(0.5f, 0.5f, 0));
        text.m_Text = "ab";
        text.m_PixelOffset = Vector2f(0.3f, 0.3f);
        text.SetAnchor(c.anchor);
        const Rectf rect = text.GetScreenRect(Rectf(0, 0, 101, 101));
        EXPECT_FLOAT_EQ(c.expected.x, rect.x) << "anchor " << c.anchor;
        EXPECT_FLOAT_EQ(c.expected.y, rect.y) << "anchor " << c.anchor;
        EXPECT_FLOAT_EQ(c.expected.width, rect.width) << "anchor " << c.anchor;
        EXPECT_FLOAT_EQ(c.expected.height, rect.height) << "anchor " << c.anchor;
        // One pixel in from the rectangle's lower-left corner has to count as a hit.
        EXPECT_TRUE(text.HitTest(Vector2f(c.expected.x + 1, c.expected.y + 1), Rectf(0, 0, 101, 101)));
    }
}

TEST_F(GUITexts, AnEmptyTextMeasuresAsNothingAndDrawsNothing)
{
    // Make sets no text. The rectangle is then zero in its position too, not an empty one at the
    // anchor point.
    GUIText& text = Make(Vector3f(0.5f, 0.5f, 0));
    const Rectf rect = text.GetScreenRect(Rectf(0, 0, 101, 101));
    EXPECT_EQ(0, rect.x);
    EXPECT_EQ(0, rect.y);
    EXPECT_EQ(0, rect.width);
    EXPECT_EQ(0, rect.height);
    // Capturing starts after the measurement, so only messages from the render call are counted.
    EngineLogCapture log;
    text.RenderGUIElement(Rectf(0, 0, 101, 101));
    EXPECT_EQ(0, log.EntryCount());
}

TEST_F(GUITexts, AFontWithoutAMaterialDrawsWithItsDefaultMaterial)
{
    ASSERT_NE(nullptr, m_Material);
    GUIText& text = Make(Vector3f(0, 0, 0));
    // With the element's own material cleared, the font's default is the next candidate. The
    // fixture's material plays that part here.
    text.m_Material = PPtr<Material>();
    m_Font->m_DefaultMaterial = MaterialReference(m_Material->GetInstanceID());
    Font* font = nullptr;
    Material* material = nullptr;
    ASSERT_TRUE(text.GetFontAndMaterial(font, material));
    EXPECT_EQ(m_Font.get(), font);
    EXPECT_EQ(m_Material, material);
}

TEST_F(GUITexts, WithoutTheDefaultFontTheTextHasNeitherFontNorMaterialAndTriesAgainNextTime)
{
    // Other tests load the built-in resources, which stay loaded for the
    // process: a fresh process has none.
    ExpectInAFreshProcess([this] {
        GUIText& text = Make(Vector3f(0, 0, 0));
        text.m_Font = PPtr<Font>();
        text.m_Text = "ab";
        EngineLogCapture log;
        // Both start out non-null, so the check below shows that a failed lookup resets them. The
        // element still has its own material, yet none is returned without a font.
        Font* font = m_Font.get();
        Material* material = m_Material;
        if (text.GetFontAndMaterial(font, material) || font != nullptr || material != nullptr)
            return std::string("a font or material without the default font");
        const Rectf rect = text.GetScreenRect(Rectf(0, 0, 101, 101));
        if (rect.width != 0)
            return "a width of " + std::to_string(rect.width);
        // One message comes from GetFontAndMaterial and one from GetScreenRect: a failed lookup is
        // not remembered.
        if (log.Count("Couldn't load default font!") != 2)
            return "the message " + std::to_string(log.Count("Couldn't load default font!")) + " times";
        return std::string();
    });
}

TEST_F(GUITexts, AMissingFontOrMaterialComesFromTheBuiltinArial)
{
    // The remap has to come before the table is built, because it tells where the resource file
    // lies.
    GetPersistentManager().SetPathRemap("library/ardyn default resources",
                                        JoinPath(ARDYN_DATA_FOLDER, "ardyn default resources"));
    BuildBuiltinResourceTable();
    Font* arial = static_cast<Font*>(GetBuiltinResources().Get(ClassID::Font, "Arial.ttf"));
    ASSERT_NE(nullptr, arial);
    Material* arialMaterial = static_cast<Material*>(GetBuiltinResources().Get(ClassID::Material, "Arial.ttf"));
    ASSERT_NE(nullptr, arialMaterial);
    GUIText& text = Make(Vector3f(0, 0, 0));
    // Font and material fall back separately: with only the font missing, the element keeps its
    // own material, and Arial's is used once that is cleared too.
    text.m_Font = PPtr<Font>();
    Font* font = nullptr;
    Material* material = nullptr;
    ASSERT_TRUE(text.GetFontAndMaterial(font, material));
    EXPECT_EQ(arial, font);
    EXPECT_EQ(m_Material, material);
    text.m_Material = PPtr<Material>();
    ASSERT_TRUE(text.GetFontAndMaterial(font, material));
    EXPECT_EQ(arial, font);
    EXPECT_EQ(arialMaterial, material);
}

TEST_F(GUITexts, StoredFieldsReadBackAndResetKeepsTheTextAndColour)
{
    GUIText& text = Make(Vector3f(0, 0, 0));
    text.m_Text = "Score 3:2";
    text.SetAnchor(4);
    text.SetAlignment(1);
    text.m_PixelOffset = Vector2f(2.5f, -1);
    text.m_LineSpacing = 1.5f;
    text.m_TabSize = 8;
    text.m_FontSize = 24;
    text.m_FontStyle = 1;
    text.m_Color = ColorRGBA32(10, 20, 30, 40);
    text.m_PixelCorrect = false;
    text.m_RichText = false;
    // The values written differ from the defaults that Reset restores below, so a field that was
    // not stored would show up in the copy.
    const std::vector<uint8_t> blob = WriteObject(text);
    GUIText& copy = Make(Vector3f(0, 0, 0));
    ReadObject(blob, copy);
    EXPECT_EQ("Score 3:2", copy.m_Text);
    EXPECT_EQ(4, copy.GetAnchor());
    EXPECT_EQ(1, copy.GetAlignment());
    EXPECT_EQ(2.5f, copy.m_PixelOffset.x);
    EXPECT_EQ(-1.0f, copy.m_PixelOffset.y);
    EXPECT_EQ(1.5f, copy.m_LineSpacing);
    EXPECT_EQ(8.0f, copy.m_TabSize);
    EXPECT_EQ(24, copy.m_FontSize);
    EXPECT_EQ(1, copy.m_FontStyle);
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40).GetUInt32(), copy.m_Color.GetUInt32());
    EXPECT_FALSE(copy.m_PixelCorrect);
    EXPECT_FALSE(copy.m_RichText);
    EXPECT_EQ(m_Font.get(), copy.m_Font.Resolve());

    // Layout settings return to their defaults, while the text, the colour and the font size of 24
    // stay.
    copy.Reset();
    EXPECT_EQ("Score 3:2", copy.m_Text);
    EXPECT_EQ(0, copy.GetAnchor());
    EXPECT_EQ(0, copy.GetAlignment());
    EXPECT_EQ(0.0f, copy.m_PixelOffset.x);
    EXPECT_EQ(1.0f, copy.m_LineSpacing);
    EXPECT_EQ(4.0f, copy.m_TabSize);
    EXPECT_TRUE(copy.m_PixelCorrect);
    EXPECT_EQ(24, copy.m_FontSize);
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40).GetUInt32(), copy.m_Color.GetUInt32());
}
} // namespace
