// The native label, button and toggle answering events one by one, and the
// text mesh a content asks for.
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Tests/GUIDrawing/GUIDrawingFixture.h"

namespace
{
// Covers x 10 to 110 and y 10 to 40, so the events below at (20, 20) and (25, 20) fall inside it
// and one at (300, 300) falls outside.
const Rectf kButton(10, 10, 100, 30);

class GUIControls : public GUIDrawingTest
{
protected:
    void SetUp() override
    {
        // Runs first because it initializes the GUI state that every Send works on. The style
        // holds only a raw font pointer; the fixture's font member keeps the font alive for the
        // whole test.
        GUIDrawingTest::SetUp();
        style.m_Font = font.get();
    }

    // The button's result, and whether the event was used, for one event.
    bool Button(uint32_t type, float x, float y, bool* used = nullptr, uint16_t character = 0)
    {
        bool clicked = false;
        // Each call is one event in an OnGUI scope of its own, so a press and its release are tied
        // together only by the hot control, which stays set between calls. The event type is read
        // inside the body, while that event is still the current one.
        Send(
            type, x, y,
            [&] {
                clicked = DoButton(State(), kButton, content, style);
                if (used != nullptr)
                    *used = Event().type == InputEvent::kUsed;
            },
            character);
        return clicked;
    }

    GUIStyle style;
    GUIContentNative content = Content("OK");
};
} // namespace

// The press takes the hot control. The release at (300, 300) is still the button's because it is
// hot: it uses the event and gives up the hot control, but reports no click and leaves the changed
// flag at 0.
TEST_F(GUIControls, AButtonPressedAndReleasedOutsideIsNotClickedButUsesBothEvents)
{
    bool used = false;
    EXPECT_FALSE(Button(InputEvent::kMouseDown, 20, 20, &used));
    EXPECT_TRUE(used);
    EXPECT_NE(0, GetGUIPermanentState().m_HotControl);
    EXPECT_FALSE(Button(InputEvent::kMouseUp, 300, 300, &used));
    EXPECT_TRUE(used);
    EXPECT_EQ(0, GetGUIPermanentState().m_HotControl);
    EXPECT_EQ(0, State().m_OnGUIState.m_Changed);
}

TEST_F(GUIControls, AButtonPressedAndReleasedInsideIsClickedOnce)
{
    EXPECT_FALSE(Button(InputEvent::kMouseDown, 20, 20));
    bool used = false;
    EXPECT_FALSE(Button(InputEvent::kMouseDrag, 25, 20, &used));
    EXPECT_TRUE(used) << "a drag while hot is the button's";
    bool changed = false;
    // Written out instead of calling Button so that the changed flag can be read in the very scope
    // that reports the click, before EndOnGUI runs.
    Send(InputEvent::kMouseUp, 20, 20, [&] {
        EXPECT_TRUE(DoButton(State(), kButton, content, style));
        changed = State().m_OnGUIState.m_Changed != 0;
    });
    EXPECT_TRUE(changed);
    // The click has cleared the hot control, so a second release at the same point finds nothing
    // to finish.
    EXPECT_FALSE(Button(InputEvent::kMouseUp, 20, 20, &used)) << "released already";
}

TEST_F(GUIControls, AMouseUpOverAButtonThatWasNotHotIsLeftAlone)
{
    // Starts as true so that the final check passes only if the body really wrote false.
    bool used = true;
    EXPECT_FALSE(Button(InputEvent::kMouseUp, 20, 20, &used));
    EXPECT_FALSE(used);
}

TEST_F(GUIControls, SpacePressesAButtonOnlyWithKeyboardFocus)
{
    int id = 0;
    // Asks for the id as the first control of a scope, with the hint, focus type and rectangle the
    // button goes by. The button is also the first control in its later scopes, so it gets the
    // same id; the last key press succeeds only if the two match.
    Send(InputEvent::kLayout, 0, 0, [&] { id = State().GetControlIDWithRect(kButtonHint, kFocusNative, kButton); });
    bool used = false;
    EXPECT_FALSE(Button(InputEvent::kKeyDown, 0, 0, &used, ' '));
    EXPECT_FALSE(used) << "without keyboard focus";
    // The focus is kept in the GUI state across scopes, so setting it once serves both key events
    // that follow. Their position (0, 0) lies outside the button: keys answer to focus and not to
    // the mouse.
    State().m_KeyboardControl = id;
    EXPECT_FALSE(Button(InputEvent::kKeyDown, 0, 0, &used, 'x'));
    EXPECT_FALSE(used) << "another key";
    EXPECT_TRUE(Button(InputEvent::kKeyDown, 0, 0, &used, ' '));
    EXPECT_TRUE(used);
}

TEST_F(GUIControls, AToggleThatIsTrueAndClickedTurnsFalseAndSetsChanged)
{
    // An explicit id makes both events address the same toggle without relying on the order in
    // which controls ask for ids.
    const int id = 42;
    bool value = true;
    // The press only makes the toggle hot and returns the value it was given; the flip from true
    // to false comes with the release.
    Send(InputEvent::kMouseDown, 20, 20, [&] { value = DoToggle(State(), kButton, value, content, style, id); });
    EXPECT_TRUE(value);
    bool changed = false;
    Send(InputEvent::kMouseUp, 20, 20, [&] {
        value = DoToggle(State(), kButton, value, content, style, id);
        changed = State().m_OnGUIState.m_Changed != 0;
    });
    EXPECT_FALSE(value);
    EXPECT_TRUE(changed);
}

TEST_F(GUIControls, ARepaintDrawsTheToggleInItsOnState)
{
    Texture2D* onBackground = MakeGUITestTexture(4, 4);
    Texture2D* offBackground = MakeGUITestTexture(4, 4);
    // Hands both textures to TearDown, which destroys them.
    textures = {onBackground, offBackground};
    style.m_Normal.m_Background = offBackground;
    style.m_OnNormal.m_Background = onBackground;
    // The mouse at (-1, -1) is outside the rectangle, so no hover state takes part. The draws are
    // recorded in call order: the toggle that is on comes first.
    Send(InputEvent::kRepaint, -1, -1, [&] {
        DoToggle(State(), kButton, true, content, style, 1);
        DoToggle(State(), kButton, false, content, style, 2);
    });
    ASSERT_EQ(2u, drawing.draws.size());
    EXPECT_EQ(onBackground, drawing.draws[0].texture);
    EXPECT_EQ(offBackground, drawing.draws[1].texture);
}

TEST_F(GUIControls, LabelsDrawOnlyInRepaintAndSetTheTooltipUnderTheMouse)
{
    Texture2D* background = MakeGUITestTexture(4, 4);
    textures = {background};
    style.m_Normal.m_Background = background;
    GUIContentNative tipped = Content("label");
    tipped.m_Tooltip = UTF16String("tip");
    Send(InputEvent::kMouseDown, 20, 20, [&] {
        DoLabel(State(), kButton, tipped, style);
        EXPECT_EQ(InputEvent::kMouseDown, Event().type) << "a label never uses an event";
        EXPECT_EQ(nullptr, State().m_OnGUIState.m_MouseTooltip);
    });
    EXPECT_TRUE(drawing.draws.empty());
    Send(InputEvent::kRepaint, 20, 20, [&] {
        DoLabel(State(), kButton, tipped, style);
        ASSERT_NE(nullptr, State().m_OnGUIState.m_MouseTooltip);
        // The length of "tip": the tooltip is reported, not the label's text.
        EXPECT_EQ(3, State().m_OnGUIState.m_MouseTooltip->length);
    });
    EXPECT_EQ(1u, drawing.draws.size());
    Send(InputEvent::kRepaint, 500, 20, [&] {
        DoLabel(State(), kButton, tipped, style);
        EXPECT_EQ(nullptr, State().m_OnGUIState.m_MouseTooltip) << "the mouse elsewhere";
    });
    // Inside the rectangle but outside the visible clip area.
    Send(InputEvent::kRepaint, 20, 20, [&] {
        // The clip starts at the origin with no offsets, so the mouse stays at (20, 20) in local
        // coordinates, inside kButton but beyond the 5 by 5 area. The Pop below balances this
        // before the scope is closed.
        State().m_ClipState.Push(Event(), Rectf(0, 0, 5, 5), Vector2f(0, 0), Vector2f(0, 0), false);
        DoLabel(State(), kButton, tipped, style);
        EXPECT_EQ(nullptr, State().m_OnGUIState.m_MouseTooltip);
        State().m_ClipState.Pop(Event());
    });
}

TEST_F(GUIControls, AWrappedContentLeavesRoomForItsImageOnTheLeft)
{
    Texture2D* image = MakeGUITestTexture(64, 64);
    textures = {image};
    GUIContentNative wrapped = Content("some words", image->GetInstanceID());
    TextMeshGenerator* text = GetGUIStyleTextMesh(Rectf(0, 0, 200, 40), wrapped, font.get(), 0, true, false,
                                                  ColorRGBA32(255, 255, 255, 255), 0, 0, kImageLeft);
    ASSERT_NE(nullptr, text);
    // min(200 / 64, 40 / 64) = 0.625 of 64: 40 pixels for the image.
    EXPECT_FLOAT_EQ(160, text->m_WrapWidth);
    TextMeshGenerator* unwrapped = GetGUIStyleTextMesh(Rectf(0, 0, 200, 40), wrapped, font.get(), 0, false, false,
                                                       ColorRGBA32(255, 255, 255, 255), 0, 0, kImageLeft);
    ASSERT_NE(nullptr, unwrapped);
    // Without word wrap the width is 0, whatever room the image takes.
    EXPECT_FLOAT_EQ(0, unwrapped->m_WrapWidth);
    // With the image alone shown there is no text to lay out, so no mesh comes back and callers
    // must expect null.
    EXPECT_EQ(nullptr, GetGUIStyleTextMesh(Rectf(0, 0, 200, 40), wrapped, font.get(), 0, true, false,
                                           ColorRGBA32(255, 255, 255, 255), 0, 0, kImageOnly));
}
