/*
 * Sets up and tears down the GUI state around each test, and runs test code as one event of that
 * GUI. SetUp initializes the state and clears the hot control, which a Send leaves as the body set
 * it. Send makes its event current, opens the clip state and then the OnGUI scope, runs the body,
 * and closes the two in reverse order. TearDown destroys the textures a test has listed.
 */
#include "Tests/GUIDrawing/GUIDrawingFixture.h"

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureGenerators.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Objects/DestroyObject.h"

namespace
{
void WhitePixel(Texture2D&, uint8_t* pixel, int, int, int, int)
{
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 255;
}
} // namespace

Texture2D* MakeGUITestTexture(int width, int height)
{
    return CreateTexture2DWithGenerator(width, height, kTexFormatRGBA32, WhitePixel, false);
}

void GUIDrawingTest::SetUp()
{
    InitializeGUIState();
    GetGUIPermanentState().m_HotControl = 0;
    GetGUIPermanentState().m_AllowHover = true;
}

void GUIDrawingTest::TearDown()
{
    CleanupGUIState();
    // Cleared again so that a test ending with a hot control does not pass it on.
    GetGUIPermanentState().m_HotControl = 0;
    for (Texture2D* texture : textures)
        DestroyObjectImmediate(texture);
}

void GUIDrawingTest::Send(uint32_t type, float x, float y, const std::function<void()>& body, uint16_t character)
{
    GUIState& state = State();
    InputEvent event;
    event.type = type;
    event.mousePosition[0] = x;
    event.mousePosition[1] = y;
    event.character = character;
    state.SetEvent(event);
    // Fetched after SetEvent, because the clip state must begin with the event that the body will
    // see.
    InputEvent& current = state.GetCurrentEvent();
    state.m_ClipState.BeginOnGUI(current);
    state.BeginOnGUI(owner);
    body();
    state.EndOnGUI();
    state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
}

GUIContentNative GUIDrawingTest::Content(const char* text, int image)
{
    GUIContentNative content;
    content.m_Text = UTF16String(text);
    content.m_Image = image;
    return content;
}

void ExpectRect(const Rectf& expected, const Rectf& actual)
{
    EXPECT_FLOAT_EQ(expected.x, actual.x);
    EXPECT_FLOAT_EQ(expected.y, actual.y);
    EXPECT_FLOAT_EQ(expected.width, actual.width);
    EXPECT_FLOAT_EQ(expected.height, actual.height);
}
