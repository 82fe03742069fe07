/*
 * Drives an input manager by hand, setting raw key, mouse and joystick state and then running
 * frames to see which axis values and key transitions result. ProcessInput turns raw state into
 * axis values, and InputEndFrame drops what belongs to a single frame, so the order of the two
 * decides what a test can still read. The last tests write the axes out and read them back, where
 * keys are stored by name and not by code.
 */
#include "Runtime/Player/InputManager.h"

#include "Tests/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// With the horizontal axis's gravity and sensitivity of 3, a frame of 0.1 s moves its value by
// 0.3, the step behind most numbers below.
const float kFrame = 0.1f;
const int kLeft = 276;
const int kRight = 275;
const int kSpace = 32;

class InputManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Axes are made from key names such as "left", so the name tables have to exist before a
        // manager and its default axes are built.
        InitKeyNameTables();
        input = PlayerTests::NewObject<InputManager>();
    }

    // One frame as the player loop runs it.
    void Frame()
    {
        // Axis values outlast the end of the frame, but key-down and key-up transitions do not.
        // Tests that check transitions therefore call the two steps separately.
        input->ProcessInput(kFrame);
        input->InputEndFrame();
    }

    PlayerTests::ObjectHandle<InputManager> input;
};

TEST_F(InputManagerTest, DefaultAxesAreInstalledInOrder)
{
    // The six names from "Horizontal" to "Jump" appear twice, at 0 to 5 and again for the joystick
    // at 9 to 14. GetAxis looks at all axes of a name, so both devices answer to it.
    const char* names[] = {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
                           "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump"};
    const std::vector<InputAxis>& axes = input->GetAxes();
    ASSERT_EQ(15u, axes.size());
    for (size_t i = 0; i < axes.size(); ++i)
        EXPECT_EQ(names[i], axes[i].m_Name) << i;

    const InputAxis& horizontal = axes[0];
    EXPECT_EQ(kRight, horizontal.positiveButton);
    EXPECT_EQ(kLeft, horizontal.negativeButton);
    EXPECT_EQ('d', horizontal.altPositiveButton);
    EXPECT_EQ('a', horizontal.altNegativeButton);
    EXPECT_TRUE(horizontal.snap);
    EXPECT_EQ(3.0f, horizontal.gravity);

    const InputAxis& fire1 = axes[2];
    EXPECT_EQ(306, fire1.positiveButton);
    EXPECT_EQ(0, fire1.negativeButton);
    EXPECT_EQ(323, fire1.altPositiveButton);
    // At 1000, one frame of 0.1 s would add 100, which the clamp cuts to 1, so a button axis is
    // full in its first frame.
    EXPECT_EQ(1000.0f, fire1.sensitivity);

    const InputAxis& scroll = axes[8];
    EXPECT_EQ(1, scroll.type);
    EXPECT_EQ(2, scroll.axis);
    EXPECT_EQ(0.0f, scroll.dead);

    const InputAxis& joystickVertical = axes[10];
    EXPECT_EQ(2, joystickVertical.type);
    EXPECT_EQ(1, joystickVertical.axis);
    EXPECT_EQ(0.19f, joystickVertical.dead);
    EXPECT_TRUE(joystickVertical.invert);

    EXPECT_EQ(333, axes[14].positiveButton); // "joystick button 3"
}

TEST_F(InputManagerTest, JoystickAxisAppliesDeadZoneAndRescales)
{
    struct Case
    {
        float stick;
        float horizontal;
    };
    // Outside the dead zone of 0.19 the rest is stretched back to the full range: (0.595 - 0.19) /
    // (1 - 0.19) = 0.405 / 0.81 = 0.5. Both 0.1 and -0.18 lie inside the zone and give 0, and a
    // stick at 2.0 is held to 1.
    const Case cases[] = {{-0.595f, -0.5f}, {0.595f, 0.5f}, {0.1f, 0.0f}, {-0.18f, 0.0f},
                          {2.0f, 1.0f},     {-2.0f, -1.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        input->SetJoystickPosition(1, 0, c.stick);
        Frame();
        EXPECT_NEAR(c.horizontal, input->GetAxis("Horizontal"), 1e-5f) << c.stick;
    }
}

TEST_F(InputManagerTest, InvertedJoystickAxisReadsNegated)
{
    input->SetJoystickPosition(2, 1, 0.595f);
    Frame();
    // The dead zone turns 0.595 into 0.5 as before, and the invert flag then changes the sign.
    EXPECT_NEAR(-0.5f, input->GetAxis("Vertical"), 1e-5f);
}

TEST_F(InputManagerTest, KeyAxisMovesSnapsAndFallsBackByGravity)
{
    input->SetKeyState(kLeft, true);
    Frame();
    // The left key moves the value by 3 * 0.1 = 0.3 per frame towards -1.
    EXPECT_NEAR(-0.3f, input->GetAxis("Horizontal"), 1e-6f);
    Frame();
    EXPECT_NEAR(-0.6f, input->GetAxis("Horizontal"), 1e-6f);

    // Holding both keys leaves the value where it is.
    input->SetKeyState(kRight, true);
    Frame();
    EXPECT_NEAR(-0.6f, input->GetAxis("Horizontal"), 1e-6f);

    // The opposite direction alone snaps to 0 first, then rises.
    input->SetKeyState(kLeft, false);
    Frame();
    // Snap spends this whole frame on the jump from -0.6 to 0, and the rise to 0.3 starts only
    // with the next one.
    EXPECT_EQ(0.0f, input->GetAxis("Horizontal"));
    Frame();
    EXPECT_NEAR(0.3f, input->GetAxis("Horizontal"), 1e-6f);

    input->SetKeyState(kRight, false);
    Frame();
    // Gravity takes 0.3 off per frame, which brings the value to 0, and the next frame must leave
    // it there.
    EXPECT_EQ(0.0f, input->GetAxis("Horizontal"));
    Frame();
    EXPECT_EQ(0.0f, input->GetAxis("Horizontal"));
}

TEST_F(InputManagerTest, KeyAxisIsClampedAndGravityStopsAtZero)
{
    // 'd' is the alternative positive key, so this also covers the second key of an axis. Ten
    // frames would add up to 3.0 without the clamp at 1.
    input->SetKeyState('d', true);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(1.0f, input->GetAxis("Horizontal"));

    input->SetKeyState('d', false);
    std::vector<float> values;
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        values.push_back(input->GetAxis("Horizontal"));
    }
    EXPECT_NEAR(0.7f, values[0], 1e-5f);
    EXPECT_NEAR(0.1f, values[2], 1e-5f);
    // The values fall 0.7, 0.4, 0.1, and a further 0.3 would overshoot to -0.2, so gravity has to
    // stop at 0 exactly.
    EXPECT_EQ(0.0f, values[3]);
    EXPECT_EQ(0.0f, values[4]);
}

TEST_F(InputManagerTest, ReleasingLeftReturnsToZeroByGravity)
{
    input->SetKeyState(kLeft, true);
    Frame();
    Frame();
    input->SetKeyState(kLeft, false);
    Frame();
    // Gravity works towards 0 from the negative side too: -0.6 becomes -0.3 and then 0.
    EXPECT_NEAR(-0.3f, input->GetAxis("Horizontal"), 1e-5f);
    Frame();
    EXPECT_EQ(0.0f, input->GetAxis("Horizontal"));
}

TEST_F(InputManagerTest, KeyAxisWithoutSnapAddsGravityWhileCrossingZero)
{
    std::vector<InputAxis>& axes = input->GetAxes();
    axes.clear();
    InputAxis axis = InputAxis::MakeKeyAxis("Steer", "right", "left", "", "");
    // With snap on, the value would be set to 0 on the change of direction and the crossing could
    // not be observed.
    axis.snap = false;
    axes.push_back(axis);

    input->SetKeyState(kLeft, true);
    Frame();
    input->SetKeyState(kLeft, false);
    input->SetKeyState(kRight, true);
    Frame();
    // -0.3 + 0.3 (sensitivity) is no longer below 0, so gravity is not added.
    EXPECT_NEAR(0.0f, input->GetAxis("Steer"), 1e-6f);

    // The start value is planted directly, and the right key is still held from the frame before.
    axes[0].SetValue(-0.9f);
    Frame();
    // -0.9 + 0.3 = -0.6 is still below 0: gravity adds another 0.3.
    EXPECT_NEAR(-0.3f, input->GetAxis("Steer"), 1e-5f);
}

TEST_F(InputManagerTest, GetAxisAnswersLargestMagnitudeAndEarliestOnTie)
{
    std::vector<InputAxis>& axes = input->GetAxes();
    axes.clear();
    axes.push_back(InputAxis("Throttle"));
    axes.push_back(InputAxis("Throttle"));
    // This name differs only in case. Its 0.9 would win if names were compared without regard to
    // case.
    axes.push_back(InputAxis("throttle"));
    axes[0].SetValue(0.4f);
    axes[1].SetValue(-0.4f);
    axes[2].SetValue(0.9f);
    // 0.4 and -0.4 have the same magnitude, so the earlier axis answers. Below, -0.5 wins with its
    // sign kept, and a name no axis has gives 0.
    EXPECT_EQ(0.4f, input->GetAxis("Throttle"));
    axes[1].SetValue(-0.5f);
    EXPECT_EQ(-0.5f, input->GetAxis("Throttle"));
    EXPECT_EQ(0.0f, input->GetAxis("Brake"));
}

TEST_F(InputManagerTest, PressAndReleaseWithinOneFrameSetsBothTransitions)
{
    input->SetKeyState(kSpace, true);
    input->SetKeyState(kSpace, false);
    EXPECT_TRUE(input->GetKeyDown(kSpace));
    EXPECT_TRUE(input->GetKeyUp(kSpace));
    EXPECT_TRUE(input->GetKey(kSpace)); // through the down bit
    input->ProcessInput(kFrame);
    // The key is already up again, but the down transition still drives the axis, so a tap shorter
    // than a frame is not lost.
    EXPECT_GT(input->GetAxis("Jump"), 0.0f);
    input->InputEndFrame();
    EXPECT_FALSE(input->GetKey(kSpace));
    EXPECT_FALSE(input->GetKeyDown(kSpace));
    EXPECT_FALSE(input->GetKeyUp(kSpace));
}

TEST_F(InputManagerTest, RepeatedDownRecordsNoSecondTransition)
{
    input->SetKeyState(kSpace, true);
    // Ends the frame to clear the down transition while the key stays held. The second down, such
    // as a keyboard repeat, must then not count as a new press.
    input->InputEndFrame();
    input->SetKeyState(kSpace, true);
    EXPECT_TRUE(input->GetKey(kSpace));
    EXPECT_FALSE(input->GetKeyDown(kSpace));
    // A release of a key that is not held is no transition either.
    input->SetKeyState(kLeft, false);
    EXPECT_FALSE(input->GetKeyUp(kLeft));
}

TEST_F(InputManagerTest, MouseButtonsAreKeys323Onwards)
{
    input->SetKeyState(324, true);
    // A mouse button is key 323 plus its number, so 324 is button 1, and Fire2 reads the same key.
    EXPECT_TRUE(input->GetMouseButton(1));
    EXPECT_TRUE(input->GetMouseButtonDown(1));
    EXPECT_FALSE(input->GetMouseButton(0));
    input->ProcessInput(kFrame);
    EXPECT_EQ(1.0f, input->GetAxis("Fire2"));
}

TEST_F(InputManagerTest, KeyCodesOutsideTheTableAreIgnored)
{
    // Code 0 means "no key": pressing it must not drive the "none" negative
    // key of every button axis.
    for (int code : {-1, 0, 570, 571, 100000, -100000})
    {
        // The last valid code is 569, so 570 is the first one past the end, while the large values
        // would reach far outside the table if used as an index.
        input->SetKeyState(code, true);
        EXPECT_FALSE(input->GetKey(code)) << code;
        EXPECT_FALSE(input->GetKeyDown(code)) << code;
        input->SetKeyState(code, false);
        EXPECT_FALSE(input->GetKeyUp(code)) << code;
    }
    input->SetKeyState(0, true);
    Frame();
    EXPECT_EQ(0.0f, input->GetAxis("Fire1"));

    // The neighbours of the table's ends are untouched.
    EXPECT_FALSE(input->GetKey(1));
    EXPECT_FALSE(input->GetKey(569));
    input->SetKeyState(569, true);
    EXPECT_TRUE(input->GetKeyDown(569));
}

TEST_F(InputManagerTest, JoystickRowZeroTakesLargestMagnitudePerAxis)
{
    input->SetJoystickPosition(1, 0, 0.3f);
    input->SetJoystickPosition(2, 0, -0.3f); // tie: the earlier joystick wins
    input->SetJoystickPosition(3, 1, -0.8f);
    input->SetJoystickPosition(11, 1, 0.7f);
    input->SetJoystickPosition(11, 19, 0.25f);
    input->ProcessInput(kFrame);
    EXPECT_EQ(0.3f, input->GetJoystickPosition(0, 0));
    // Magnitude decides and the sign is kept: -0.8 from joystick 3 beats 0.7 from joystick 11.
    EXPECT_EQ(-0.8f, input->GetJoystickPosition(0, 1));
    EXPECT_EQ(0.25f, input->GetJoystickPosition(0, 19));

    // Row 0 is rebuilt every frame.
    input->SetJoystickPosition(3, 1, 0.0f);
    input->ProcessInput(kFrame);
    // With joystick 3 back at 0, the 0.7 of joystick 11 comes through. A maximum carried over from
    // earlier frames would still answer -0.8.
    EXPECT_EQ(0.7f, input->GetJoystickPosition(0, 1));

    // Also when only row 0 itself was written, and a frame without any
    // joystick input keeps it.
    input->SetJoystickPosition(0, 1, -1.0f);
    // Row 0 is a result and not an input: the -1.0 written to it is replaced by the maximum over
    // the real joysticks.
    input->ProcessInput(kFrame);
    EXPECT_EQ(0.7f, input->GetJoystickPosition(0, 1));
    input->ProcessInput(kFrame);
    EXPECT_EQ(0.7f, input->GetJoystickPosition(0, 1));
    input->ResetInput();
    input->ProcessInput(kFrame);
    // ResetInput also cleared the joystick rows, so the rebuilt row has nothing left to pick up.
    EXPECT_EQ(0.0f, input->GetJoystickPosition(0, 1));
}

TEST_F(InputManagerTest, JoystickIndexesOutsideTheTableAreIgnored)
{
    // Joysticks run up to 11 and axes up to 19, so 12 and 20 are the first indexes past each end.
    input->SetJoystickPosition(12, 0, 1.0f);
    input->SetJoystickPosition(-1, 0, 1.0f);
    input->SetJoystickPosition(1, 20, 1.0f);
    input->SetJoystickPosition(1, -1, 1.0f);
    EXPECT_EQ(0.0f, input->GetJoystickPosition(12, 0));
    EXPECT_EQ(0.0f, input->GetJoystickPosition(1, 20));
    EXPECT_EQ(0.0f, input->GetJoystickPosition(1, -1));
    // Row 0 gathers the other rows, so it would reveal a stray write: with 20 axes per row, an
    // unchecked (1, 20) would land at the start of row 2.
    input->ProcessInput(kFrame);
    for (int axis = 0; axis < InputManager::kJoystickAxes; ++axis)
        EXPECT_EQ(0.0f, input->GetJoystickPosition(0, axis));
}

TEST_F(InputManagerTest, MouseAxesFollowTheDeltaOfTheFrame)
{
    input->SetMouseDelta(Vector3f(10.0f, -20.0f, 3.0f));
    input->ProcessInput(kFrame);
    // Each axis reads a tenth of its delta, and the -2.0 shows that mouse axes are not held to the
    // range from -1 to 1.
    EXPECT_NEAR(1.0f, input->GetAxis("Mouse X"), 1e-6f);
    EXPECT_NEAR(-2.0f, input->GetAxis("Mouse Y"), 1e-6f);
    EXPECT_NEAR(0.3f, input->GetAxis("Mouse ScrollWheel"), 1e-6f);
    input->InputEndFrame();
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), input->GetMouseDelta());
    input->ProcessInput(kFrame);
    // A mouse axis follows the delta of the current frame alone, so it drops to 0 at once and does
    // not fall back by gravity.
    EXPECT_EQ(0.0f, input->GetAxis("Mouse X"));
}

TEST_F(InputManagerTest, EndFrameKeepsHeldKeysAndMousePositionButDropsText)
{
    input->SetKeyState(kLeft, true);
    input->SetMousePosition(Vector2f(5.0f, 6.0f));
    input->SetInputString("ab");
    input->InputEndFrame();
    EXPECT_TRUE(input->GetKey(kLeft));
    EXPECT_EQ(Vector2f(5.0f, 6.0f), input->GetMousePosition());
    EXPECT_EQ("", input->GetInputString());
}

TEST_F(InputManagerTest, ResetInputForgetsKeysAxesAndJoysticks)
{
    input->SetKeyState(kLeft, true);
    input->SetJoystickPosition(1, 0, 0.9f);
    input->SetMouseDelta(Vector3f(1.0f, 1.0f, 1.0f));
    // The frame is processed first so that some axes hold a value. Otherwise the check that all of
    // them read 0 would pass without a reset.
    input->ProcessInput(kFrame);
    input->ResetInput();
    EXPECT_FALSE(input->GetKey(kLeft));
    EXPECT_FALSE(input->GetKeyDown(kLeft));
    EXPECT_EQ(0.0f, input->GetJoystickPosition(1, 0));
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), input->GetMouseDelta());
    for (const InputAxis& axis : input->GetAxes())
        EXPECT_EQ(0.0f, axis.GetValue()) << axis.m_Name;
}

TEST_F(InputManagerTest, ResetReinstallsDefaultAxesAndClearsComposition)
{
    input->GetAxes().clear();
    input->SetCompositionString("ka");
    // Reset restores the axis definitions as well, whereas ResetInput clears only state and leaves
    // the list of axes in place.
    input->Reset();
    EXPECT_EQ(15u, input->GetAxes().size());
    EXPECT_EQ("", input->GetCompositionString());
}

TEST_F(InputManagerTest, NewManagerSimulatesMouseWithTouchesAndWantsNoQuit)
{
    EXPECT_TRUE(input->GetSimulateMouseWithTouches());
    EXPECT_FALSE(input->GetQuitRequested());
    EXPECT_FALSE(input->GetTextFieldInput());
}
TEST_F(InputManagerTest, StoredAxesKeepEveryNamedKey)
{
    std::vector<InputAxis>& axes = input->GetAxes();
    axes[0].descriptiveName = "Right";
    axes[0].descriptiveNegativeName = "Left";
    axes[5].altPositiveButton = 569;
    axes[5].negativeButton = 37; // a code without a name
    // These values differ from the defaults. The copy starts with the default axes, so a field
    // that was never stored could otherwise still compare equal.
    axes[6].sensitivity = 0.25f;
    axes[10].invert = false;
    axes[10].joyNum = 11;

    PlayerTests::ObjectHandle<InputManager> copy = PlayerTests::RoundTrip(*input);
    const std::vector<InputAxis>& read = copy->GetAxes();
    ASSERT_EQ(axes.size(), read.size());
    for (size_t i = 0; i < axes.size(); ++i)
    {
        EXPECT_EQ(axes[i].m_Name, read[i].m_Name) << i;
        // The loop does not compare negativeButton, because the nameless code 37 on axis 5 is
        // meant to come back as 0. That field is checked separately at the end.
        EXPECT_EQ(axes[i].positiveButton, read[i].positiveButton) << i;
        EXPECT_EQ(axes[i].altPositiveButton, read[i].altPositiveButton) << i;
        EXPECT_EQ(axes[i].altNegativeButton, read[i].altNegativeButton) << i;
        EXPECT_EQ(axes[i].gravity, read[i].gravity) << i;
        EXPECT_EQ(axes[i].dead, read[i].dead) << i;
        EXPECT_EQ(axes[i].sensitivity, read[i].sensitivity) << i;
        EXPECT_EQ(axes[i].snap, read[i].snap) << i;
        EXPECT_EQ(axes[i].invert, read[i].invert) << i;
        EXPECT_EQ(axes[i].type, read[i].type) << i;
        EXPECT_EQ(axes[i].axis, read[i].axis) << i;
        EXPECT_EQ(axes[i].joyNum, read[i].joyNum) << i;
    }
    EXPECT_EQ("Right", read[0].descriptiveName);
    EXPECT_EQ("Left", read[0].descriptiveNegativeName);
    EXPECT_EQ(kLeft, read[0].negativeButton);
    // The last code of the table has a name and survives the trip.
    EXPECT_EQ(569, read[5].altPositiveButton);
    EXPECT_EQ(0, read[5].negativeButton);
}

TEST_F(InputManagerTest, ReadingReplacesTheAxesByTheStoredOnes)
{
    std::vector<InputAxis>& axes = input->GetAxes();
    axes.resize(2);
    axes[1] = InputAxis::MakeButton("Kick", "k", "joystick 2 button 5");

    PlayerTests::ObjectHandle<InputManager> copy = PlayerTests::RoundTrip(*input);
    // The copy was created with 15 default axes, so 2 shows that reading replaces the list and
    // does not append to it.
    ASSERT_EQ(2u, copy->GetAxes().size());
    EXPECT_EQ("Kick", copy->GetAxes()[1].m_Name);
    EXPECT_EQ('k', copy->GetAxes()[1].positiveButton);
    // Joystick button codes start at 330 for any joystick and continue in blocks of 20 for each
    // numbered one: 330 + 2 * 20 + 5 = 375.
    EXPECT_EQ(375, copy->GetAxes()[1].altPositiveButton);
}

TEST_F(InputManagerTest, StoredKeyNamesOutsideTheTableReadAsNoKey)
{
    dynamic_array<unsigned char> data(kMemTempAllocId);
    // Written while the tables still exist, so the data holds proper key names and only the
    // reading side lacks them.
    WriteObjectToMemory(*input, data, 0);
    // Without the tables no stored name is known.
    CleanupKeyNameTables();
    PlayerTests::ObjectHandle<InputManager> copy = PlayerTests::NewObject<InputManager>();
    ReadObjectFromMemory(*copy, data, 0);
    // The tables come back before the first ASSERT, which would leave the test early on failure.
    InitKeyNameTables();
    ASSERT_EQ(15u, copy->GetAxes().size());
    for (const InputAxis& axis : copy->GetAxes())
    {
        EXPECT_EQ(0, axis.positiveButton) << axis.m_Name;
        EXPECT_EQ(0, axis.altPositiveButton) << axis.m_Name;
    }
    // An unknown key name costs only that key; the fields stored after it still read correctly.
    EXPECT_EQ(3.0f, copy->GetAxes()[0].gravity);
}

TEST_F(InputManagerTest, TypeTreeListsTheAxisFieldsInStoredOrder)
{
    TypeTree tree;
    GenerateTypeTree(*input, tree, 0);
    EXPECT_EQ("InputManager", std::string(tree.m_TypeName.c_str()));
    ASSERT_EQ(1u, tree.m_Children.size());
    const TypeTree& axes = tree.m_Children.front();
    EXPECT_EQ("m_Axes", std::string(axes.m_FieldName.c_str()));
    EXPECT_EQ(2048u, axes.m_MetaFlags & 2048u);
    const TypeTree* axis = TypeTree::FindByPath(axes, "Array.data");
    ASSERT_NE(nullptr, axis);
    EXPECT_EQ("InputAxis", std::string(axis->m_TypeName.c_str()));
    EXPECT_EQ(3, axis->m_Version);
    // This is the order in which the fields are stored, with the negative key before the positive
    // one. Reordering them in the transfer code would change the layout of the data.
    const char* fields[] = {"m_Name",   "descriptiveName", "descriptiveNegativeName", "negativeButton",
                            "positiveButton", "altNegativeButton", "altPositiveButton", "gravity",
                            "dead",     "sensitivity",     "snap",   "invert", "type", "axis", "joyNum"};
    ASSERT_EQ(15u, axis->m_Children.size());
    size_t i = 0;
    for (const TypeTree& field : axis->m_Children)
    {
        EXPECT_EQ(fields[i], std::string(field.m_FieldName.c_str())) << i;
        ++i;
    }
    // The member is an integer code, but its stored form is the key's name.
    EXPECT_EQ("string", std::string(TypeTree::FindByPath(*axis, "positiveButton")->m_TypeName.c_str()));
    // The two flags snap and invert take one byte each, so the alignment after invert brings the
    // data back to a four-byte boundary before type.
    EXPECT_NE(0u, TypeTree::FindByPath(*axis, "invert")->m_MetaFlags & kMetaAligned);
    tree.DestroyChildren();
}
} // namespace
