// The managed GUI classes' internal calls under Mono: offsets, styles,
// settings and the copy buffer, and the registration of the whole family;
// events, contents, skins and calls by name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/OnScreenKeyboard.h"
#include "Runtime/Text/Font.h"
#include "Tests/ManagedBindings/RunManaged.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// The immediate-mode GUI's calls: GUI, GUILayoutUtility, GUIUtility,
// GUIClip, GUISettings, GUIStyleState, RectOffset and GUIStyle.
const char* const kIMGUICalls[] = {
    // GUI
    "ArdynEngine.GUI::INTERNAL_get_color", "ArdynEngine.GUI::INTERNAL_set_color",
    "ArdynEngine.GUI::INTERNAL_get_backgroundColor", "ArdynEngine.GUI::INTERNAL_set_backgroundColor",
    "ArdynEngine.GUI::INTERNAL_get_contentColor", "ArdynEngine.GUI::INTERNAL_set_contentColor",
    "ArdynEngine.GUI::get_changed", "ArdynEngine.GUI::set_changed", "ArdynEngine.GUI::get_enabled",
    "ArdynEngine.GUI::set_enabled", "ArdynEngine.GUI::Internal_GetTooltip", "ArdynEngine.GUI::Internal_SetTooltip",
    "ArdynEngine.GUI::Internal_GetMouseTooltip", "ArdynEngine.GUI::get_depth", "ArdynEngine.GUI::set_depth",
    "ArdynEngine.GUI::INTERNAL_CALL_DoLabel", "ArdynEngine.GUI::InitializeGUIClipTexture",
    "ArdynEngine.GUI::get_blendMaterial", "ArdynEngine.GUI::get_blitMaterial",
    "ArdynEngine.GUI::INTERNAL_CALL_DoButton", "ArdynEngine.GUI::SetNextControlName",
    "ArdynEngine.GUI::GetNameOfFocusedControl", "ArdynEngine.GUI::FocusControl",
    "ArdynEngine.GUI::INTERNAL_CALL_DoToggle", "ArdynEngine.GUI::get_usePageScrollbars",
    "ArdynEngine.GUI::InternalRepaintEditorWindow", "ArdynEngine.GUI::INTERNAL_CALL_DoModalWindow",
    "ArdynEngine.GUI::INTERNAL_CALL_DoWindow", "ArdynEngine.GUI::INTERNAL_CALL_DragWindow",
    "ArdynEngine.GUI::BringWindowToFront", "ArdynEngine.GUI::BringWindowToBack", "ArdynEngine.GUI::FocusWindow",
    "ArdynEngine.GUI::UnfocusWindow", "ArdynEngine.GUI::Internal_BeginWindows",
    "ArdynEngine.GUI::Internal_EndWindows",
    // GUILayoutUtility
    "ArdynEngine.GUILayoutUtility::Internal_GetWindowRect",
    "ArdynEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow",
    // GUIUtility
    "ArdynEngine.GUIUtility::GetControlID", "ArdynEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2",
    "ArdynEngine.GUIUtility::GetPermanentControlID", "ArdynEngine.GUIUtility::Internal_GetHotControl",
    "ArdynEngine.GUIUtility::Internal_SetHotControl", "ArdynEngine.GUIUtility::UpdateUndoName",
    "ArdynEngine.GUIUtility::get_keyboardControl", "ArdynEngine.GUIUtility::set_keyboardControl",
    "ArdynEngine.GUIUtility::SetDidGUIWindowsEatLastEvent", "ArdynEngine.GUIUtility::get_systemCopyBuffer",
    "ArdynEngine.GUIUtility::set_systemCopyBuffer", "ArdynEngine.GUIUtility::Internal_GetDefaultSkin",
    "ArdynEngine.GUIUtility::Internal_GetBuiltinSkin", "ArdynEngine.GUIUtility::Internal_ExitGUI",
    "ArdynEngine.GUIUtility::Internal_GetGUIDepth", "ArdynEngine.GUIUtility::get_mouseUsed",
    "ArdynEngine.GUIUtility::set_mouseUsed", "ArdynEngine.GUIUtility::get_hasModalWindow",
    "ArdynEngine.GUIUtility::get_textFieldInput", "ArdynEngine.GUIUtility::set_textFieldInput",
    // GUIClip
    "ArdynEngine.GUIClip::INTERNAL_CALL_Push", "ArdynEngine.GUIClip::Pop",
    "ArdynEngine.GUIClip::INTERNAL_CALL_Unclip_Vector2", "ArdynEngine.GUIClip::INTERNAL_CALL_Clip_Vector2",
    "ArdynEngine.GUIClip::GetMatrix", "ArdynEngine.GUIClip::INTERNAL_CALL_SetMatrix",
    // GUISettings
    "ArdynEngine.GUISettings::Internal_GetCursorFlashSpeed",
    // GUIStyleState
    "ArdynEngine.GUIStyleState::Init", "ArdynEngine.GUIStyleState::Cleanup",
    "ArdynEngine.GUIStyleState::INTERNAL_set_textColor",
    // RectOffset
    "ArdynEngine.RectOffset::Init", "ArdynEngine.RectOffset::Cleanup", "ArdynEngine.RectOffset::get_left",
    "ArdynEngine.RectOffset::set_left", "ArdynEngine.RectOffset::get_right", "ArdynEngine.RectOffset::set_right",
    "ArdynEngine.RectOffset::get_top", "ArdynEngine.RectOffset::set_top", "ArdynEngine.RectOffset::get_bottom",
    "ArdynEngine.RectOffset::set_bottom", "ArdynEngine.RectOffset::get_horizontal",
    "ArdynEngine.RectOffset::get_vertical", "ArdynEngine.RectOffset::INTERNAL_CALL_Add",
    "ArdynEngine.RectOffset::INTERNAL_CALL_Remove",
    // GUIStyle
    "ArdynEngine.GUIStyle::RegisterObjectForAssetGarbageCollection", "ArdynEngine.GUIStyle::Init",
    "ArdynEngine.GUIStyle::Cleanup", "ArdynEngine.GUIStyle::get_name", "ArdynEngine.GUIStyle::set_name",
    "ArdynEngine.GUIStyle::GetStyleStatePtr", "ArdynEngine.GUIStyle::GetRectOffsetPtr",
    "ArdynEngine.GUIStyle::INTERNAL_get_contentOffset", "ArdynEngine.GUIStyle::INTERNAL_set_contentOffset",
    "ArdynEngine.GUIStyle::INTERNAL_set_Internal_clipOffset", "ArdynEngine.GUIStyle::get_fixedWidth",
    "ArdynEngine.GUIStyle::get_fixedHeight", "ArdynEngine.GUIStyle::get_stretchWidth",
    "ArdynEngine.GUIStyle::set_stretchWidth", "ArdynEngine.GUIStyle::get_stretchHeight",
    "ArdynEngine.GUIStyle::set_stretchHeight", "ArdynEngine.GUIStyle::Internal_GetLineHeight",
    "ArdynEngine.GUIStyle::Internal_Draw", "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2",
    "ArdynEngine.GUIStyle::Internal_GetCursorFlashOffset",
    "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
    "ArdynEngine.GUIStyle::Internal_DrawWithTextSelection", "ArdynEngine.GUIStyle::SetDefaultFont",
    "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
    "ArdynEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex", "ArdynEngine.GUIStyle::Internal_CalcSize",
    "ArdynEngine.GUIStyle::Internal_CalcHeight",
};
} // namespace

// Tallies the registered names and looks up the expected ones, so an absent call (0) fails just as
// a repeated one (2 or more) does.
TEST(ManagedIMGUICalls, EachCallOfTheFamilyIsRegisteredExactlyOnce)
{
    std::map<std::string, int> counts;
    for (const std::string& name : GetRegisteredInternalCalls())
        ++counts[name];
    // Indexing the map inserts a zero for a name that was not registered, so an absent call is
    // reported as a count of 0 together with its name.
    for (const char* name : kIMGUICalls)
        EXPECT_EQ(1, counts[name]) << name;
}

TEST(ManagedIMGUICalls, RectOffsetsAndStyles)
{
    EXPECT_EQ(RunManaged("IMGUICallTests", "RectOffsetsAddAndRemoveTheirOffsets"), "");
    EXPECT_EQ(RunManaged("IMGUICallTests", "AStylesOffsetsAreTheStylesOwn"), "");
    EXPECT_EQ(RunManaged("IMGUICallTests", "NullRecordsRaiseGetRef"), "");
    EXPECT_EQ(RunManaged("IMGUICallTests", "StateAndOffsetIndexesStayInsideTheStyle"), "");
    EXPECT_EQ(RunManaged("IMGUICallTests", "StylesKeepTheirFields"), "");
}

TEST(ManagedIMGUICalls, SettingsOfThePlayer)
{
    EXPECT_EQ(RunManaged("IMGUICallTests", "SettingsOfThePlayer"), "");
}

TEST(ManagedGUIBasics, KeyEventsFromDescriptions)
{
    EngineLogCapture log;
    EXPECT_EQ(RunManaged("GUIBasicsTests", "KeyEventsFromDescriptions"), "");
    // The unknown name is reported once and raises nothing.
    EXPECT_EQ(1, log.Count("Unable to find key name that matches 'nosuchkeyanywhere'"));
}

TEST(ManagedGUIBasics, EventsAndContents)
{
    EXPECT_EQ(RunManaged("GUIBasicsTests", "EventsCompareByKeyOrPosition"), "");
    EXPECT_EQ(RunManaged("GUIBasicsTests", "ADisabledGUIIgnoresKeysAndMice"), "");
    EXPECT_EQ(RunManaged("GUIBasicsTests", "ContentsHashAndShare"), "");
    EXPECT_EQ(RunManaged("GUIBasicsTests", "DrawCursorOnlyWhenRepainting"), "");
}

TEST(ManagedGUIBasics, SkinsMapTheirStylesByName)
{
    EngineLogCapture log;
    EXPECT_EQ(RunManaged("GUIBasicsTests", "SkinsFindStylesByNameInAnyCase"), "");
    // A failed lookup would leave this warning, so its absence shows that the names were found and
    // not merely replaced by a fallback style.
    EXPECT_EQ(0, log.Count("Unable to find style"));
}

// After the managed case has caused the fallback, follows GUISkin's static error style to its
// native record and checks the text colour and stretching there. The steps in between are asserted
// because each uses the pointer obtained by the one before.
TEST(ManagedGUIBasics, AnUnknownStyleWarnsOncePerCallAndDrawsRed)
{
    EngineLogCapture log;
    EXPECT_EQ(RunManaged("GUIBasicsTests", "UnknownStylesGiveTheErrorStyle"), "");
    // The opening quote directly before the name keeps this text from also matching the message
    // about 'also missing', so the two counts are independent.
    EXPECT_EQ(1, log.Count("Unable to find style 'missing'"));
    EXPECT_EQ(1, log.Count("Unable to find style 'also missing'"));

    MonoImage* engine = mono_image_loaded("ArdynEngine");
    ASSERT_NE(nullptr, engine);
    MonoClass* skin = mono_class_from_name(engine, "ArdynEngine", "GUISkin");
    ASSERT_NE(nullptr, skin);
    // Looked up by name, so renaming the field in the managed class breaks this test at run time
    // and not when it is built.
    MonoClassField* errorField = mono_class_get_field_from_name(skin, "s_Error");
    ASSERT_NE(nullptr, errorField);
    MonoObject* error = nullptr;
    // Mono keeps static fields per domain, which is why the value is read through the class's
    // vtable in the current domain. For a reference field the call stores the object pointer.
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), skin), errorField, &error);
    ASSERT_NE(nullptr, error);
    GUIStyle* native = nullptr;
    // Copies the field's raw value into native, so m_Ptr has to be pointer-sized. The class is
    // taken from the object itself and not from GUISkin, which only holds the reference.
    mono_field_get_value(error, mono_class_get_field_from_name(mono_object_get_class(error), "m_Ptr"), &native);
    ASSERT_NE(nullptr, native);
    EXPECT_EQ(ColorRGBAf(1, 0, 0, 1), native->m_Normal.m_TextColor);
    EXPECT_TRUE(native->m_StretchHeight);
}

TEST(ManagedGUIBasics, ApplyWithoutCustomStylesSaysSoAndMapsTheBuiltInOnes)
{
    EngineLogCapture log;
    EXPECT_EQ(RunManaged("GUIBasicsTests", "ApplyWithoutCustomStyles"), "");
    EXPECT_EQ(1, log.Count("custom styles are null"));
}

TEST(ManagedGUIBasics, ScriptMethodsByName)
{
    EXPECT_EQ(RunManaged("GUIBasicsTests", "MethodsByName"), "");
}

TEST(ManagedGUIUtility, StateObjectsPassEndsAndTheGUIMatrix)
{
    EXPECT_EQ(RunManaged("GUIUtilityTests", "StateObjectsLiveUntilAnotherTypeIsAsked"), "");
    EXPECT_EQ(RunManaged("GUIUtilityTests", "OnlyTheGUIsOwnExceptionEndsAPassQuietly"), "");
    EXPECT_EQ(RunManaged("GUIUtilityTests", "EndingAPassClearsTheSharedContents"), "");
    // Clips exist inside a pass, under the screen's own.
    GUIState& state = GetCurrentGUIState();
    state.m_ClipState.BeginOnGUI(state.GetCurrentEvent());
    EXPECT_EQ(RunManaged("GUIUtilityTests", "ConversionsAndPivots"), "");
    // Closes the scope opened above. The GUI state is shared, so a scope left open would still be
    // there for later tests.
    state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
}

namespace
{
// One GUI pass of the event around a managed control case, as the host runs
// a script's GUI callback. The owner keeps its control IDs from pass to pass
// within a test; each test has its own, so no test sees another's IDs.
class ManagedGUIPass : public ::testing::Test
{
protected:
    // Runs one managed method as the body of a GUI pass, with an event of the given type at the
    // given mouse position, and returns its failure text, empty on success. The defaults give a
    // layout event at the origin, for cases that don't depend on the pointer.
    std::string RunInPass(const char* methodName, uint32_t type = InputEvent::kLayout, float x = 0, float y = 0)
    {
        // A failure of this preparation is recorded on the spot, while the returned string speaks
        // only for methodName.
        EXPECT_EQ(RunManaged("GUIControlTests", "UseTheMasterEvent"), "");
        GUIState& state = GetCurrentGUIState();
        InputEvent event;
        event.type = type;
        event.mousePosition[0] = x;
        event.mousePosition[1] = y;
        state.SetEvent(event);
        // The clip scope opens before the pass and closes after it, so the two nest. The managed
        // result is held until both are closed, and because RunManaged returns failures as text, a
        // failing case can't leave the pass open.
        state.m_ClipState.BeginOnGUI(state.GetCurrentEvent());
        state.BeginOnGUI(m_Owner);
        const std::string result = RunManaged("GUIControlTests", methodName);
        state.EndOnGUI();
        state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
        return result;
    }

    // Control IDs have to persist here because a press and its release arrive in separate
    // RunInPass calls, and the second must find the same control again.
    GUIOwnerState m_Owner;
};

// This class and the three after it add nothing to the fixture; they only sort the tests into
// separately named suites.
class ManagedGUIControls : public ManagedGUIPass
{
};
class ManagedGUIWindows : public ManagedGUIPass
{
};
class ManagedGUIScrolling : public ManagedGUIPass
{
};
class ManagedGUITextFields : public ManagedGUIPass
{
};

// One recorded draw: where it went on the screen and which part of the texture it showed. The
// source is in fractions of the texture, so (0, 0, 1, 1) is the whole of it.
struct DrawnTexture
{
    Rectf screen;
    Rectf source;
};

// Receives texture draws for as long as it lives. The destructor installs null and not an earlier
// receiver, so two recorders must not overlap.
class TextureRecorder : public GUITextureDrawing
{
public:
    TextureRecorder() { SetGUITextureDrawing(this); }
    ~TextureRecorder() override { SetGUITextureDrawing(nullptr); }
    void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int, int, int, int,
                        ColorRGBA32, Material*) override
    {
        // Keeps the rectangles in call order and ignores the other arguments, so the tests can
        // judge geometry but not colour or material.
        draws.push_back(DrawnTexture{screenRect, sourceRect});
    }
    std::vector<DrawnTexture> draws;
};
} // namespace

TEST_F(ManagedGUIControls, ARepeatButtonRepeatsWhileHeldOverItself)
{
    struct Step
    {
        const char* method;
        uint32_t type;
        float x, y;
    };
    // Two presses in sequence: the first is held, moved within the button, moved outside at x 300
    // and released inside, the second is released outside. The order matters, because a repaint or
    // release has meaning only for the press before it.
    const Step steps[] = {
        {"RepeatPressInside", InputEvent::kMouseDown, 10, 10},
        {"RepeatRepaintHeld", InputEvent::kRepaint, 10, 10},
        {"RepeatRepaintHeld", InputEvent::kRepaint, 12, 15},
        {"RepeatRepaintHeldOutside", InputEvent::kRepaint, 300, 10},
        {"RepeatReleaseInside", InputEvent::kMouseUp, 10, 10},
        {"RepeatPressInside", InputEvent::kMouseDown, 50, 5},
        {"RepeatReleaseOutside", InputEvent::kMouseUp, 300, 10},
    };
    for (const Step& step : steps)
        EXPECT_EQ(RunInPass(step.method, step.type, step.x, step.y), "") << step.method;
}

TEST_F(ManagedGUIControls, GridsAndToolbars)
{
    EXPECT_EQ(RunManaged("GUIControlTests", "CellsAndTheirStyles"), "");
    // The release below belongs to this press, and both passes share the fixture's owner, so the
    // grid can recognise its own control.
    EXPECT_EQ(RunInPass("GridPressOnACell", InputEvent::kMouseDown, 150, 10), "");
    // Below the middle of the last row, whose only cell is at the left.
    EXPECT_EQ(RunInPass("GridReleaseOutsideEveryCell", InputEvent::kMouseUp, 40, 500), "");
    // Runs after the release, so the pointer over the cell counts as hovering and not as a
    // continued press.
    EXPECT_EQ(RunInPass("GridRepaintShowsTheHoveredTooltip", InputEvent::kRepaint, 150, 10), "");
}

TEST_F(ManagedGUIControls, SkinsTooltipsAndThePassCheck)
{
    EXPECT_EQ(RunInPass("TooltipIsNeverNull"), "");
    EXPECT_EQ(RunInPass("ASkinSetInOnePass"), "");
    // Must directly follow the pass that set the skin, since it checks that the setting didn't
    // carry over.
    EXPECT_EQ(RunInPass("IsGoneInTheNext"), "");
    // Called without RunInPass on purpose: no pass is open, which is the very condition being
    // checked.
    EXPECT_EQ(RunManaged("GUIControlTests", "OutsideAPassControlsRefuse"), "");
}

TEST_F(ManagedGUIControls, TexturesFitOrCropOnlyWhenRepainting)
{
    EXPECT_EQ(RunManaged("GUIControlTests", "ScaledTextureRectangles"), "");
    // Alive across both passes, so a draw made during layout would be counted too.
    TextureRecorder recorder;
    EXPECT_EQ(RunInPass("DrawASquareTextureToFit", InputEvent::kRepaint), "");
    EXPECT_EQ(RunInPass("DrawASquareTextureInLayout", InputEvent::kLayout), "");
    // Asserted because the checks below index the first two entries.
    ASSERT_EQ(2u, recorder.draws.size()) << "the layout event draws nothing";
    // The area is (10, 20, 300, 100). A square texture that must fit is limited by the height to
    // 100 by 100 and centred across: 10 + (300 - 100) / 2 = 110. The x and width result from a
    // calculation and get a tolerance, while y and height are the area's own.
    EXPECT_NEAR(110.0f, recorder.draws[0].screen.x, 1e-4f);
    EXPECT_EQ(20.0f, recorder.draws[0].screen.y);
    EXPECT_NEAR(100.0f, recorder.draws[0].screen.width, 1e-4f);
    EXPECT_EQ(100.0f, recorder.draws[0].screen.height);
    EXPECT_EQ(Rectf(0, 0, 1, 1), recorder.draws[0].source);
    // The second draw crops instead: it fills the whole area and shows only part of the texture.
    EXPECT_EQ(Rectf(10, 20, 300, 100), recorder.draws[1].screen);
    // The area is three times as wide as high, so a square texture spread over its width can show
    // only a third of its height. Centring that strip leaves (1 - 1/3) / 2 = 1/3 on either side,
    // hence the same value for y and height.
    EXPECT_FLOAT_EQ(1.0f / 3, recorder.draws[1].source.y);
    EXPECT_FLOAT_EQ(1.0f / 3, recorder.draws[1].source.height);
}

TEST(ManagedGUILayout, GroupsMeasureAndPlaceTheirEntries)
{
    EXPECT_EQ(RunManaged("GUILayoutTests", "AGroupWithoutChildrenIsItsPadding"), "");
    EXPECT_EQ(RunManaged("GUILayoutTests", "OptionsOverrideSizes"), "");
    EXPECT_EQ(RunManaged("GUILayoutTests", "NeighbouringMarginsCollapse"), "");
    EXPECT_EQ(RunManaged("GUILayoutTests", "AWindowGroupTakesItsOptions"), "");
    EXPECT_EQ(RunManaged("GUILayoutTests", "EachLayoutEventBuildsFreshRecords"), "");
    EXPECT_EQ(RunManaged("GUILayoutTests", "AScrollGroupScrollsWhatDoesNotFit"), "");
}

TEST_F(ManagedGUIWindows, WindowFunctionsAndTheWindowPass)
{
    EXPECT_EQ(RunInPass("AWindowFunctionRunsWithItsSkinAndSize", InputEvent::kLayout), "");
    EXPECT_EQ(RunInPass("TheWindowPassLeavesTheCallersLayout", InputEvent::kRepaint), "");
}

TEST_F(ManagedGUIScrolling, ScrollbarStepButtonsRepeatByTheClockWithinTheRange)
{
    // No time is given with a step, and the loop doesn't wait, so the delays in the method names
    // are not produced by this table.
    struct Step
    {
        const char* method;
        uint32_t type;
        float x;
    };
    // The second step button is at x 185 to 200, the first at 0 to 15.
    const Step steps[] = {
        {"StepPress", InputEvent::kMouseDown, 190},    {"StepAtOnce", InputEvent::kRepaint, 190},
        {"StepNotYet", InputEvent::kRepaint, 190},     {"StepAfter250", InputEvent::kRepaint, 190},
        {"StepNot30Yet", InputEvent::kRepaint, 190},   {"StepEvery30", InputEvent::kRepaint, 190},
        {"StepRelease", InputEvent::kMouseUp, 190},    {"ClampPress", InputEvent::kMouseDown, 190},
        {"ClampStep", InputEvent::kRepaint, 190},      {"StepRelease", InputEvent::kMouseUp, 190},
        {"ReversePress", InputEvent::kMouseDown, 190}, {"ReverseStep", InputEvent::kRepaint, 190},
        {"StepRelease", InputEvent::kMouseUp, 190},    {"ReversePress", InputEvent::kMouseDown, 5},
        {"ReverseFirstButtonStep", InputEvent::kRepaint, 5},
    };
    // Only x varies: 190 falls on the second button and 5 on the first, with y fixed at 10. The
    // steps form one running sequence, and a release has to end each press before the next begins.
    for (const Step& step : steps)
        EXPECT_EQ(RunInPass(step.method, step.type, step.x, 10), "") << step.method;
}

TEST_F(ManagedGUIScrolling, GroupsOffsetTheirContents)
{
    EXPECT_EQ(RunInPass("AGroupOffsetsItsContents", InputEvent::kRepaint), "");
}

TEST_F(ManagedGUIScrolling, ScrollViewsClipScrollAndTakeTheirIDs)
{
    // In immediate-mode GUI, control IDs depend on the calls made during a pass. A view that took
    // fewer IDs in one kind of event would shift those of the controls after it, so the same case
    // runs for three kinds.
    for (uint32_t type : {InputEvent::kLayout, InputEvent::kRepaint, InputEvent::kMouseDown})
        EXPECT_EQ(RunInPass("AViewTakesItsIDsInEveryEvent", type, 500, 500), "") << type;
    EXPECT_EQ(RunInPass("WithoutAScrollbarStyleTheScrollIsClamped", InputEvent::kRepaint), "");
    // Wheel and repaint passes come in pairs: the wheel event changes the scroll position, and the
    // following pass checks what the next begin of the view reports. Reordering them would check a
    // stale position.
    EXPECT_EQ(RunInPass("TheWheelScrollsTheView", InputEvent::kScrollWheel, 50, 50), "");
    EXPECT_EQ(RunInPass("TheWheelShowsAtTheNextBegin", InputEvent::kRepaint, 50, 50), "");
    EXPECT_EQ(RunInPass("TheWheelIsClamped", InputEvent::kScrollWheel, 50, 50), "");
    EXPECT_EQ(RunInPass("TheClampedWheelShows", InputEvent::kRepaint, 50, 50), "");
    EXPECT_EQ(RunManaged("GUIControlTests", "ScrollingTowardsARectangle"), "");
}

TEST(ManagedTextEditor, WordsEditsSelectionsKeysAndDrawing)
{
    EXPECT_EQ(RunManaged("TextEditorTests", "WordFunctions"), "");
    EXPECT_EQ(RunManaged("TextEditorTests", "EditsAtTheEdges"), "");
    EXPECT_EQ(RunManaged("TextEditorTests", "SelectionMoves"), "");
    EXPECT_EQ(RunManaged("TextEditorTests", "PasteAndCopy"), "");
    EXPECT_EQ(RunManaged("TextEditorTests", "TheKeyTableOfThisPlatform"), "");
    // Drawing a text with its selection runs inside a pass.
    EXPECT_EQ(RunManaged("GUIControlTests", "UseTheMasterEvent"), "");
    GUIState& state = GetCurrentGUIState();
    // Does by hand what RunInPass does for the fixtures, closing in reverse order. The owner is a
    // local that stays alive past EndOnGUI, and being new it brings no control IDs from other
    // tests.
    GUIOwnerState owner;
    state.m_ClipState.BeginOnGUI(state.GetCurrentEvent());
    state.BeginOnGUI(owner);
    EXPECT_EQ(RunManaged("TextEditorTests", "DrawingLeavesTheEditorAsItWas"), "");
    state.EndOnGUI();
    state.m_ClipState.EndOnGUI(state.GetCurrentEvent());
}

namespace
{
// A host keyboard the test types into: it records how it was opened.
struct FakeKeyboard
{
    // The delegate's lambdas capture nothing and so can't refer to an object of a particular test.
    // They meet the test in this single shared instance instead.
    static FakeKeyboard& Get()
    {
        static FakeKeyboard keyboard;
        return keyboard;
    }
    std::string text;
    // Set by the test to act as the user finishing the input. The delegate answers one query with
    // this flag and another with its opposite, so the two can't disagree.
    bool done = false;
    int opened = 0;
    OnScreenKeyboardSettings settings{};
    std::string initialText;
};

// Keeps the fake keyboard registered for the duration of a test. Construction also wipes the
// shared state, and destruction takes the delegate out again.
class FakeKeyboardInstalled
{
public:
    FakeKeyboardInstalled()
    {
        // Clears counts and texts from an earlier test, so opened starts at 0 again.
        FakeKeyboard::Get() = FakeKeyboard();
        // Static because the engine is given its address, which must stay valid after the
        // constructor returns. The entries are matched by position, so their order has to follow
        // the delegate's declaration.
        static const OnScreenKeyboardDelegate keyboard = {
            [](const OnScreenKeyboardSettings& settings, const char* initialText, const std::string&) {
                // Opening begins a new session: the text starts as the field's own and done is
                // cleared, so an earlier field's finished input can't end this one at once.
                FakeKeyboard& fake = FakeKeyboard::Get();
                ++fake.opened;
                fake.settings = settings;
                // A null initial text is kept as an empty string, since assigning null to a
                // std::string is undefined.
                fake.initialText = initialText != nullptr ? initialText : "";
                fake.text = fake.initialText;
                fake.done = false;
            },
            [] {},
            [] { return FakeKeyboard::Get().text; },
            [] { return !FakeKeyboard::Get().done; },
            [] { return FakeKeyboard::Get().done; },
            [](bool) {},
        };
        SetOnScreenKeyboardDelegate(&keyboard);
    }
    ~FakeKeyboardInstalled() { SetOnScreenKeyboardDelegate(nullptr); }
};
} // namespace

TEST_F(ManagedGUITextFields, MaximumLengthsAndPasswords)
{
    // The same case runs for layout and for repaint, so the cut can't depend on the kind of event.
    EXPECT_EQ(RunInPass("TextsLongerThanTheMaximumComeBackCut", InputEvent::kLayout), "");
    EXPECT_EQ(RunInPass("TextsLongerThanTheMaximumComeBackCut", InputEvent::kRepaint), "");
    EXPECT_EQ(RunInPass("APasswordIsMaskedOnlyWhenDrawnOrPressed", InputEvent::kRepaint), "");
    EXPECT_EQ(RunInPass("APasswordFieldReturnsTheGivenPasswordUnlessItChanged", InputEvent::kRepaint), "");
}

// Three fields, pressed at y 10, 40 and 70, take turns with one keyboard. After each press the
// test changes the keyboard's text or its done flag and runs another pass to see which field
// reacts.
TEST_F(ManagedGUITextFields, TheKeyboardBelongsToTheFieldThatOpenedItUntilDone)
{
    FakeKeyboardInstalled installed;
    FakeKeyboard& keyboard = FakeKeyboard::Get();

    EXPECT_EQ(RunInPass("PressFieldA", InputEvent::kMouseDown, 10, 10), "");
    EXPECT_EQ(keyboard.opened, 1);
    EXPECT_EQ(keyboard.initialText, "alpha");
    EXPECT_EQ(keyboard.settings.keyboardType, 0);
    EXPECT_TRUE(keyboard.settings.autocorrection);
    EXPECT_FALSE(keyboard.settings.multiline);
    EXPECT_FALSE(keyboard.settings.secure);
    // Acts as the user typing. No event announces it, so the field has to pick the text up from
    // the keyboard during the next pass.
    keyboard.text = "typed";
    EXPECT_EQ(RunInPass("ExpectAFollowsTheKeyboard", InputEvent::kRepaint), "");

    // Pressed while the first field's input isn't done, so the keyboard changes hands. It opens
    // with this field's own text, beta, and not with what was typed before.
    EXPECT_EQ(RunInPass("PressFieldB", InputEvent::kMouseDown, 10, 40), "");
    EXPECT_EQ(keyboard.opened, 2);
    EXPECT_EQ(keyboard.initialText, "beta");
    keyboard.text = "other";
    EXPECT_EQ(RunInPass("ExpectOnlyBFollowsTheKeyboard", InputEvent::kRepaint), "");
    // The text is still other, so the field has to take it over in the pass in which it first sees
    // the input as done.
    keyboard.done = true;
    EXPECT_EQ(RunInPass("ExpectBTakesTheLastTextWhenDone", InputEvent::kRepaint), "");
    // The keyboard looks active again with a new text, but no field was pressed. A field that
    // still held on to it after done would wrongly show later.
    keyboard.done = false;
    keyboard.text = "later";
    EXPECT_EQ(RunInPass("ExpectNoFieldFollowsTheKeyboard", InputEvent::kRepaint), "");

    EXPECT_EQ(RunInPass("PressThePasswordField", InputEvent::kMouseDown, 10, 70), "");
    EXPECT_EQ(keyboard.opened, 3);
    EXPECT_EQ(keyboard.initialText, "secret");
    EXPECT_TRUE(keyboard.settings.secure);
    // Text and done are set before a single pass, so the field must accept both at once, without
    // having seen the new text in an earlier pass.
    keyboard.text = "newpass";
    keyboard.done = true;
    EXPECT_EQ(RunInPass("ExpectTheNewPasswordWhenDone", InputEvent::kRepaint), "");
}

// Over a monospace font: every character 10 wide, lines 20 apart.
TEST(ManagedTextEditor, MovesBetweenLinesAndParagraphSelectionsOverAMonospaceStyle)
{
    Font* font = static_cast<Font*>(Object::CreateObjectByClassID(ClassID::Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->m_FontSize = 10;
    font->m_LineSpacing = 20;
    font->m_Ascent = 16;
    // Covers printable ASCII, 32 to 126, with the same metrics throughout. Horizontal positions
    // therefore follow from the character count alone: the fifth character ends at 50 and the
    // caret index is x / 10.
    for (int c = 32; c < 127; ++c)
        font->AddCharacterInfoEntry(Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 0, 10, -20), 10, c, false, 0, 0);
    // The script needs a managed object for the native font. It is asserted because it is passed
    // on as an argument below.
    MonoObject* managed = ObjectToScriptingObject(font);
    ASSERT_NE(nullptr, managed);
    EXPECT_EQ(RunManaged("GUIControlTests", "UseTheMasterEvent"), "");
    // The only case that is given the font. Those after it take no argument and depend on what
    // this one set up, so it must run first.
    EXPECT_EQ(RunManaged("TextEditorTests", "TheMonospaceGeometry", managed), "");
    EXPECT_EQ(RunManaged("TextEditorTests", "MovesUpFromTheHigherIndexAndDownFromTheLower"), "");
    EXPECT_EQ(RunManaged("TextEditorTests", "ParagraphDragsNearTheStart"), "");
    EXPECT_EQ(RunManaged("TextEditorTests", "HomeGoesToTheGraphicalLineStart"), "");
    // Comes before the native font is destroyed, so the script side lets go of it while it still
    // exists.
    EXPECT_EQ(RunManaged("TextEditorTests", "ForgetTheMonospaceFont"), "");
    DestroyObjectImmediate(font);
}
