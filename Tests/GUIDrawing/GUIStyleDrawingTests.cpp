// GUI styles measured and drawn: the backgrounds, cursors and selections a
// style draws are read back as the GUI texture draws they make; the text
// over the grid font (characters 10 wide, lines 12 apart).
#include <gtest/gtest.h>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Player/InputEvent.h"
#include "Tests/GUIDrawing/GUIDrawingFixture.h"

namespace
{
// Separates the recorded draws by texture: the two textures made here are used only as style
// backgrounds, so a draw with any other texture counts as a cursor or selection.
class GUIStyleDrawing : public GUIDrawingTest
{
protected:
    void SetUp() override
    {
        GUIDrawingTest::SetUp();
        background = MakeGUITestTexture(8, 8);
        hoverBackground = MakeGUITestTexture(8, 8);
        // TearDown destroys what this list holds. A test that makes another texture has to append
        // to the list; assigning a new one would drop these two.
        textures = {background, hoverBackground};
        style.m_Font = font.get();
    }

    // The backgrounds drawn, in order.
    std::vector<RecordedGUITexture> Backgrounds() const
    {
        // Returns copies in draw order, so a result stays valid when the recorded draws are
        // cleared. The list covers all events sent since the last clear, not just the latest.
        std::vector<RecordedGUITexture> found;
        for (const RecordedGUITexture& draw : drawing.draws)
            if (draw.texture == background || draw.texture == hoverBackground)
                found.push_back(draw);
        return found;
    }
    // Everything but the backgrounds: cursors and selections.
    std::vector<RecordedGUITexture> Highlights() const
    {
        // The exact complement of Backgrounds, so each recorded draw appears in one of the two
        // lists.
        std::vector<RecordedGUITexture> found;
        for (const RecordedGUITexture& draw : drawing.draws)
            if (draw.texture != background && draw.texture != hoverBackground)
                found.push_back(draw);
        return found;
    }

    GUIStyle style;
    Texture2D* background = nullptr;
    Texture2D* hoverBackground = nullptr;
};
} // namespace

TEST_F(GUIStyleDrawing, DrawRoundsEdgesAndTheTextSelectionRoundsSizes)
{
    style.m_Normal.m_Background = background;
    GUIContentNative content = Content("");
    Send(InputEvent::kRepaint, -1, -1, [&] {
        // The fractions are chosen so that the two ways of rounding differ: the top is at 10.4 and
        // the bottom at 10.4 + 20.2 = 30.6.
        style.Draw(State(), Rectf(5, 10.4f, 50, 20.2f), content, false, false, false, false);
        style.DrawWithTextSelection(State(), Rectf(5, 10.4f, 50, 20.2f), content, false, false, false, false, false,
                                    0, 0, ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
    });
    const std::vector<RecordedGUITexture> drawn = Backgrounds();
    ASSERT_EQ(2u, drawn.size());
    // From 10 to 31: floor(10.4 + 0.5) and floor(30.6 + 0.5).
    ExpectRect(Rectf(5, 10, 50, 21), drawn[0].rect);
    // Here the position and the size are rounded separately: 10.4 becomes 10 and 20.2 becomes 20,
    // which puts the bottom at 30 where Draw puts it at 31.
    ExpectRect(Rectf(5, 10, 50, 20), drawn[1].rect);
}

TEST_F(GUIStyleDrawing, TheOverflowGrowsTheBackgroundAndTheBorderPassesThrough)
{
    style.m_Normal.m_Background = background;
    // The order is left, right, top, bottom. All eight numbers of the overflow and border differ,
    // so a swapped side would show.
    style.m_Overflow = RectOffset{1, 2, 3, 4};
    style.m_Border = RectOffset{5, 6, 7, 8};
    GUIContentNative content = Content("");
    Send(InputEvent::kRepaint, -1, -1,
         [&] { style.Draw(State(), Rectf(10, 10, 100, 50), content, false, false, false, false); });
    ASSERT_EQ(1u, Backgrounds().size());
    const RecordedGUITexture drawn = Backgrounds()[0];
    // The left and top move out by their overflow, 10 - 1 = 9 and 10 - 3 = 7. The size grows by
    // both sides, 100 + 1 + 2 = 103 and 50 + 3 + 4 = 57.
    ExpectRect(Rectf(9, 7, 103, 57), drawn.rect);
    EXPECT_EQ(5, drawn.left);
    EXPECT_EQ(6, drawn.right);
    EXPECT_EQ(7, drawn.top);
    EXPECT_EQ(8, drawn.bottom);
}

TEST_F(GUIStyleDrawing, ElementsAboveOrBelowTheVisibleAreaAreNotDrawnOnesBesideItAre)
{
    style.m_Normal.m_Background = background;
    GUIContentNative content = Content("");
    // The first rectangle ends at -10100 + 50 = -10050, above the clip's top, and is skipped.
    Send(InputEvent::kRepaint, -1, -1, [&] {
        // The base clip spans -10000 .. 30000 both ways.
        style.Draw(State(), Rectf(0, -10100, 50, 50), content, false, false, false, false);
        // Starts 100 below the clip's bottom and is skipped as well.
        style.Draw(State(), Rectf(0, 30100, 50, 50), content, false, false, false, false);
        // Just as far out of sight, but sideways. Only the vertical extent is tested before
        // drawing, so this one is still recorded.
        style.Draw(State(), Rectf(-20000, 0, 50, 50), content, false, false, false, false);
    });
    ASSERT_EQ(1u, Backgrounds().size());
    EXPECT_FLOAT_EQ(-20000, Backgrounds()[0].rect.x);
}

TEST_F(GUIStyleDrawing, StateSelection)
{
    style.m_Normal.m_TextColor = ColorRGBAf(1, 0, 0, 1);
    struct Case
    {
        const char* name;
        // A state is picked only if it has a background; otherwise the choice falls through to a
        // lesser state. The first case shows it: hovered, active and focused, yet normal, as none
        // of those states has a background.
        bool hoverHasBackground, focusedHasBackground, activeHasBackground, onNormalHasBackground;
        // Active beats hover but counts only together with it: the same backgrounds give "active"
        // when hovered and "normal" when not. Focus picks the focused state if that has a
        // background, and the hover state if not.
        bool isHover, isActive, on, keyboardFocus, disabled;
        const char* expected;
    };
    const Case cases[] = {
        {"no backgrounds: normal", false, false, false, false, true, true, false, true, false, "normal"},
        {"hover", true, false, false, false, true, false, false, false, false, "hover"},
        {"focus without a focused background shows hover", true, false, false, false, false, false, false, true, false,
         "hover"},
        {"focused", true, true, false, false, false, false, false, true, false, "focused"},
        {"active needs hover", true, false, true, false, false, true, false, false, false, "normal"},
        {"active and hover", true, false, true, false, true, true, false, false, false, "active"},
        {"disabled falls back to normal", true, true, true, false, true, true, false, true, true, "normal"},
        {"on without on-backgrounds is normal", true, false, false, false, false, false, true, false, false,
         "normal"},
        {"on with an on-normal background", false, false, false, true, false, false, true, false, false,
         "onNormal"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUIStyle s;
        s.m_Hover.m_Background = c.hoverHasBackground ? background : nullptr;
        // Shares the hover flag, but the cases that are on are not hovered; they are decided by
        // the on-normal background alone.
        s.m_OnHover.m_Background = c.hoverHasBackground ? background : nullptr;
        s.m_Focused.m_Background = c.focusedHasBackground ? background : nullptr;
        s.m_Active.m_Background = c.activeHasBackground ? background : nullptr;
        s.m_OnNormal.m_Background = c.onNormalHasBackground ? background : nullptr;
        // Being disabled is not an argument of the lookup: it is read from the GUI state, so it
        // has to be set before each call.
        State().m_OnGUIState.m_Enabled = c.disabled ? 0 : 1;
        // The result refers to a member of the style itself, so comparing addresses tells which
        // state was picked even where several share one background texture.
        GUIStyleState* picked = &s.GetGUIStyleState(State(), c.isHover, c.isActive, c.on, c.keyboardFocus);
        const std::string name = picked == &s.m_Normal      ? "normal"
                                 : picked == &s.m_Hover     ? "hover"
                                 : picked == &s.m_Focused   ? "focused"
                                 : picked == &s.m_Active    ? "active"
                                 : picked == &s.m_OnNormal  ? "onNormal"
                                 : picked == &s.m_OnHover   ? "onHover"
                                                            : "other";
        EXPECT_EQ(c.expected, name);
    }
    State().m_OnGUIState.m_Enabled = 1;
}

TEST_F(GUIStyleDrawing, ADisabledGUIDrawsAtHalfAlphaWithoutCursorOrSelection)
{
    style.m_Normal.m_Background = background;
    GUIContentNative content = Content("abc");
    Send(InputEvent::kRepaint, -1, -1, [&] {
        // Set inside the body, after BeginOnGUI has run for this event. The range 0 to 2 with the
        // focus flag set would give a highlight in an enabled GUI, as the selection tests below
        // show.
        State().m_OnGUIState.m_Enabled = 0;
        style.DrawWithTextSelection(State(), Rectf(0, 0, 100, 20), content, false, false, false, true, false, 0, 2,
                                    ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
        style.DrawCursor(State(), Rectf(0, 0, 100, 20), content, 1, ColorRGBAf(1, 0, 0, 1));
    });
    ASSERT_EQ(1u, Backgrounds().size());
    // Half of 255 is 127.5, rounded up to 128. Only the alpha is halved; the colour channels stay
    // full.
    EXPECT_EQ(128, Backgrounds()[0].color.a);
    EXPECT_EQ(255, Backgrounds()[0].color.r);
    EXPECT_TRUE(Highlights().empty());
}

TEST_F(GUIStyleDrawing, ContentRectangles)
{
    struct Case
    {
        const char* name;
        Rectf content;
        // The image's width and height, then the text's, before any fitting.
        float iw, ih, tw, th;
        // The alignment counts row by row through a three by three grid: 0 is upper left, 1 upper
        // centre, 4 the middle and 8 lower right.
        int imagePosition, alignment;
        Vector2f offset;
        Rectf image, text;
        // The room that image and text take together, without the content offset and without the
        // one pixel gap between them.
        float neededWidth, neededHeight;
    };
    // Lower right with an offset: 100 - 30 + 3 = 73 and 50 - 12 + 4 = 42. Beside an image the text
    // is centred on its height, (20 - 12) / 2 = 4, and starts at 20 + 1 = 21, though the needed
    // width is 20 + 30 = 50. An 80 pixel image in 40 is scaled by 0.5. Text 60 wide leaves nothing
    // of 40 for the image, which gets size 0. Above the text, the image adds its height without a
    // gap: 20 + 12 = 32.
    const Case cases[] = {
        {"lower right with a content offset", Rectf(0, 0, 100, 50), 0, 0, 30, 12, kImageLeft, 8, Vector2f(3, 4),
         Rectf(0, 0, 0, 0), Rectf(73, 42, 30, 12), 30, 12},
        {"the text one pixel right of the image, not counted", Rectf(0, 0, 100, 50), 20, 20, 30, 12, kImageLeft, 0,
         Vector2f(0, 0), Rectf(0, 0, 20, 20), Rectf(21, 4, 30, 12), 50, 20},
        {"an image larger than the content shrinks to fit", Rectf(0, 0, 40, 40), 80, 80, 0, 0, kImageOnly, 0,
         Vector2f(0, 0), Rectf(0, 0, 40, 40), Rectf(0, 0, 0, 0), 40, 40},
        {"a small image is never scaled up", Rectf(0, 0, 40, 40), 10, 10, 0, 0, kImageOnly, 4, Vector2f(0, 0),
         Rectf(15, 15, 10, 10), Rectf(0, 0, 0, 0), 10, 10},
        {"text wider than the content shrinks the image away", Rectf(0, 0, 40, 40), 20, 20, 60, 12, kImageLeft, 0,
         Vector2f(0, 0), Rectf(0, 0, 0, 0), Rectf(0, 0, 60, 12), 60, 12},
        {"image above, centred", Rectf(0, 0, 100, 100), 20, 20, 40, 12, kImageAbove, 1, Vector2f(0, 0),
         Rectf(40, 0, 20, 20), Rectf(30, 20, 40, 12), 40, 32},
        {"text only", Rectf(10, 10, 100, 50), 20, 20, 30, 12, kTextOnly, 4, Vector2f(0, 0), Rectf(0, 0, 0, 0),
         Rectf(45, 29, 30, 12), 30, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Called without a style object: the layout depends on nothing but these arguments.
        const GUIStyle::ContentRects rects = GUIStyle::CalcContentRects(c.content, c.iw, c.ih, c.tw, c.th,
                                                                        c.imagePosition, c.alignment, c.offset);
        ExpectRect(c.image, rects.image);
        ExpectRect(c.text, rects.text);
        EXPECT_FLOAT_EQ(c.neededWidth, rects.neededWidth);
        EXPECT_FLOAT_EQ(c.neededHeight, rects.neededHeight);
    }
}

TEST_F(GUIStyleDrawing, SizesOfContents)
{
    Texture2D* image = MakeGUITestTexture(16, 24);
    // Appended, so that the two backgrounds from SetUp are still destroyed too.
    textures.push_back(image);
    struct Case
    {
        const char* name;
        const char* text;
        bool withImage;
        int imagePosition;
        // Zero means not fixed: that dimension is then calculated from the content.
        float fixedWidth, fixedHeight;
        Vector2f expected;
    };
    // Padding 1 + 2 across and 3 + 4 down.
    const Case cases[] = {
        {"empty content: one line plus padding", "", false, kImageLeft, 0, 0, Vector2f(3, 19)},
        {"empty content with image only: padding only", "", false, kImageOnly, 0, 0, Vector2f(3, 7)},
        {"text", "abc", false, kImageLeft, 0, 0, Vector2f(33, 19)},
        {"image left of text", "abc", true, kImageLeft, 0, 0, Vector2f(49, 31)},
        {"image above text", "abc", true, kImageAbove, 0, 0, Vector2f(33, 43)},
        {"text only ignores the image", "abc", true, kTextOnly, 0, 0, Vector2f(33, 19)},
        {"a fixed width replaces only the width", "abc", false, kImageLeft, 80, 0, Vector2f(80, 19)},
        {"both fixed", "abc", false, kImageLeft, 80, 30, Vector2f(80, 30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GUIStyle s;
        s.m_Font = font.get();
        s.m_Padding = RectOffset{1, 2, 3, 4};
        s.m_ImagePosition = c.imagePosition;
        s.m_FixedWidth = c.fixedWidth;
        s.m_FixedHeight = c.fixedHeight;
        GUIContentNative content = Content(c.text, c.withImage ? image->GetInstanceID() : 0);
        const Vector2f size = s.CalcSize(content);
        EXPECT_FLOAT_EQ(c.expected.x, size.x);
        EXPECT_FLOAT_EQ(c.expected.y, size.y);
    }
    GUIContentNative text = Content("abc");
    style.m_Padding = RectOffset{1, 2, 3, 4};
    // At a width of 100 the text stays on one line: 12 plus the padding of 3 + 4. The line height
    // below leaves the padding out.
    EXPECT_FLOAT_EQ(12 + 7, style.CalcHeight(text, 100));
    EXPECT_FLOAT_EQ(12, style.GetLineHeight());
}

TEST_F(GUIStyleDrawing, ASelectionOverThreeLinesIsThreeRectanglesTheMiddleOneFullWidth)
{
    style.m_WordWrap = true;
    // "aaa bbb ccc" wraps after each word at 40 pixels: lines at y 0, 12, 24.
    GUIContentNative content = Content("aaa bbb ccc");
    const Rectf rect(0, 0, 40, 100);
    Send(InputEvent::kRepaint, -1, -1, [&] {
        // Index 1 is after the first "a" and index 9 after the first "c", so the selection starts
        // in line one, covers line two and ends in line three. The first colour is the cursor's,
        // the second the selection's.
        style.DrawWithTextSelection(State(), rect, content, false, false, false, true, false, 1, 9,
                                    ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
    });
    const std::vector<RecordedGUITexture> highlights = Highlights();
    ASSERT_EQ(3u, highlights.size());
    const Vector2f a = style.GetCursorPixelPosition(rect, content, 1);
    const Vector2f b = style.GetCursorPixelPosition(rect, content, 9);
    // These stop the test if the text did not wrap as planned, since the rectangles below assume
    // the ends to be on the first and third lines.
    ASSERT_FLOAT_EQ(0, a.y);
    ASSERT_FLOAT_EQ(24, b.y);
    // Every line but the last is filled up to the right edge of the rectangle at 40, and not just
    // to the end of its text. The last stops one pixel past the end position.
    ExpectRect(Rectf(a.x, 0, 40 - a.x, 12), highlights[0].rect);
    ExpectRect(Rectf(0, 12, 40, 12), highlights[1].rect);
    ExpectRect(Rectf(0, 24, b.x + 1, 12), highlights[2].rect);
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), highlights[0].color);
}

TEST_F(GUIStyleDrawing, ASelectionInOneLineIsOnePixelWiderThanItsEnds)
{
    GUIContentNative content = Content("abcdef");
    const Rectf rect(0, 0, 100, 20);
    Send(InputEvent::kRepaint, -1, -1, [&] {
        // The ends are given in reverse, 4 before 1, and must be put in order first: the selection
        // still starts at 10.
        style.DrawWithTextSelection(State(), rect, content, false, false, false, true, false, 4, 1,
                                    ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
    });
    ASSERT_EQ(1u, Highlights().size());
    // From 1 * 10 to 4 * 10 is 30 pixels, plus the extra one.
    ExpectRect(Rectf(10, 0, 31, 12), Highlights()[0].rect);
}

TEST_F(GUIStyleDrawing, ACursorAtTheEndOfTextReachingTheRightEdgeMovesOnePixelLeft)
{
    GUIContentNative content = Content("abcd");
    Send(InputEvent::kRepaint, -1, -1, [&] {
        // The text ends at 40: the right edge of the first rectangle.
        style.DrawWithTextSelection(State(), Rectf(0, 0, 40, 20), content, false, false, false, true, false, 4, 4,
                                    ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
        style.DrawWithTextSelection(State(), Rectf(0, 0, 100, 20), content, false, false, false, true, false, 4, 4,
                                    ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
        // The text is 40 wide and runs past this 20 pixel rectangle, but the cursor after "a" is
        // not at its right edge, so it is not shifted.
        style.DrawWithTextSelection(State(), Rectf(0, 0, 20, 20), content, false, false, false, true, false, 1, 1,
                                    ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1));
    });
    const std::vector<RecordedGUITexture> cursors = Highlights();
    ASSERT_EQ(3u, cursors.size());
    // Equal ends give a cursor one pixel wide instead of a selection. At 40 it would lie just
    // outside the first rectangle, so it moves to 39; in the 100 pixel rectangle it stays at 40.
    ExpectRect(Rectf(39, 0, 1, 12), cursors[0].rect);
    ExpectRect(Rectf(40, 0, 1, 12), cursors[1].rect);
    ExpectRect(Rectf(10, 0, 1, 12), cursors[2].rect);
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), cursors[0].color);
}

TEST_F(GUIStyleDrawing, CursorPositionsAndIndexesFollowTheContentAndClipOffsets)
{
    style.m_Padding = RectOffset{5, 0, 2, 0};
    style.m_ContentOffset = Vector2f(3, 4);
    style.m_ClipOffset = Vector2f(-10, 0);
    GUIContentNative content = Content("abcdef");
    const Rectf rect(100, 50, 200, 20);
    const Vector2f p = style.GetCursorPixelPosition(rect, content, 2);
    // Rectangle, left padding, two characters, content offset and clip offset add up to 118. The
    // clip offset is added with its sign, so -10 moves the text left.
    EXPECT_FLOAT_EQ(100 + 5 + 20 + 3 - 10, p.x);
    EXPECT_FLOAT_EQ(50 + 2 + 4, p.y);
    // The way back has to undo the same offsets; leaving one out would give a neighbouring index.
    EXPECT_EQ(2, style.GetCursorStringIndex(rect, content, p));
    GUIContentNative empty = Content("");
    // Empty text has index 0 as its only position, even for a point well to the right of its
    // start.
    EXPECT_EQ(0, style.GetCursorStringIndex(rect, empty, p));
}

TEST_F(GUIStyleDrawing, ControlsTakeTheirDrawStatesFromTheHotAndKeyboardControls)
{
    style.m_Hover.m_Background = hoverBackground;
    style.m_Normal.m_Background = background;
    GUIContentNative content = Content("");
    const Rectf rect(0, 0, 50, 20);
    // The mouse over the control: hover, and the GUI used the mouse.
    Send(InputEvent::kRepaint, 10, 10, [&] { style.DrawControl(State(), rect, content, 7, false); });
    ASSERT_EQ(1u, Backgrounds().size());
    EXPECT_EQ(hoverBackground, Backgrounds()[0].texture);
    EXPECT_EQ(1, State().m_MouseUsed);
    // Another control is hot: no hover.
    drawing.draws.clear();
    // The mouse is still over control 7, but while control 8 is hot no other control may show
    // hover, so the normal background is drawn.
    GetGUIPermanentState().m_HotControl = 8;
    Send(InputEvent::kRepaint, 10, 10, [&] { style.DrawControl(State(), rect, content, 7, false); });
    EXPECT_EQ(background, Backgrounds()[0].texture);
    // Released again so that the next step depends on the keyboard focus alone.
    GetGUIPermanentState().m_HotControl = 0;
    // Keyboard focus with the mouse elsewhere shows the hover background too.
    drawing.draws.clear();
    // The focused state has no background here, so focus falls back to the hover state, the same
    // rule as in StateSelection. The mouse at (500, 500) is far outside the 50 by 20 rectangle.
    State().m_KeyboardControl = 7;
    Send(InputEvent::kRepaint, 500, 500, [&] { style.DrawControl(State(), rect, content, 7, false); });
    EXPECT_EQ(hoverBackground, Backgrounds()[0].texture);
}
