/*
 * Feeds virtual SDL controllers through the game controller support and reads the result back from
 * the input manager as joystick keys, axes and names. A test changes a pad, polls once to carry
 * the change across, then checks. The input manager is shared by the whole process, so the fixture
 * resets it before each of its tests. Pads are made after the support is loaded and must be gone
 * before it is unloaded.
 */
#include "Classes/Input/GameControllerInput.h"
#include "Classes/Input/TouchTable.h"
#include "Platform/Shell/GameControllers.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyCodes.h"
#include "Tests/Support/FakeDeviceFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A virtual SDL controller: every standard button and axis, or (basic) only
// the d-pad, face buttons, shoulders and Start.
class VirtualController
{
public:
    VirtualController(const char* name, bool basic = false)
    {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // The two forms differ in their axes alone: a basic pad has none, while the button mask
        // below is full for both.
        desc.naxes = basic ? 0 : SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        // One bit per axis: with SDL's 6 axes, (1 << 6) - 1 is 63, bits 0 to 5.
        desc.axis_mask = basic ? 0 : (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        // A negative index means the attach failed; the handle then stays null, which tests check
        // through IsAttached before pressing anything.
        m_Index = SDL_JoystickAttachVirtualEx(&desc);
        m_Joystick = m_Index >= 0 ? SDL_JoystickOpen(m_Index) : nullptr;
    }
    // A test may already have called Detach, which leaves the handle null so that nothing is
    // detached twice.
    ~VirtualController()
    {
        if (m_Joystick != nullptr)
            Detach();
    }
    bool IsAttached() const { return m_Joystick != nullptr; }
    // SDL applies a virtual button or axis value at its next joystick update, so tests see it only
    // after a poll.
    void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(m_Joystick, button, down); }
    void Axis(SDL_GameControllerAxis axis, int16_t value) { SDL_JoystickSetVirtualAxis(m_Joystick, axis, value); }
    void Detach()
    {
        // Read before the close, while the handle is still valid. Device indices shift as other
        // pads come and go, so the loop finds the pad by its instance id instead of the stored
        // index.
        const SDL_JoystickID instance = SDL_JoystickInstanceID(m_Joystick);
        SDL_JoystickClose(m_Joystick);
        m_Joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
        {
            if (SDL_JoystickGetDeviceInstanceID(i) == instance)
                SDL_JoystickDetachVirtual(i);
        }
    }

private:
    int m_Index;
    SDL_Joystick* m_Joystick;
};

// Pads are locals of the test body, so they are detached before TearDown unloads the support.
class GameControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A virtual controller needs no node, but the support starts only on
        // a machine that has one.
        m_Devices.AddNode("input/event0");
        LoadGameControllerFramework(m_Devices.path());
        ASSERT_TRUE(ShellGameControllers::IsLoaded());
        GetInputManager().ResetInput();
    }
    void TearDown() override { UnloadGameControllerFramework(); }

    FakeDeviceFolder m_Devices;

    static bool Held(const std::string& name) { return GetInputManager().GetKey(KeyCodeFromString(name)); }
    static float AxisOf(int joystick, int axis) { return GetInputManager().GetJoystickPosition(joystick, axis); }
    // One frame of input: closes the last frame, then reads the controllers into the new one.
    static void Poll()
    {
        GetInputManager().InputEndFrame();
        UpdateGameControllers();
    }
};
} // namespace

TEST_F(GameControllerTest, AnExtendedControllersButtonsAndAxesBecomeJoystickOnesKeysAndAxes)
{
    VirtualController pad("Test Pad");
    ASSERT_TRUE(pad.IsAttached()) << SDL_GetError();
    // The presses that follow should hold 14 for A, with 7, 9 and 11 for d-pad left, the right
    // shoulder and the right trigger. The other rows of the table catch a press that lands on a
    // neighbouring number.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed up
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, -16384);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Poll();

    struct Key
    {
        int button;
        bool held;
    } keys[] = {{14, true}, {7, true}, {9, true}, {11, true}, {13, false}, {12, false}, {15, false},
                {4, false}, {5, false}, {6, false}, {8, false}, {10, false}, {0, false}};
    for (const Key& key : keys)
    {
        EXPECT_EQ(key.held, Held("joystick 1 button " + std::to_string(key.button))) << key.button;
        // The name without a joystick number stands for any joystick, so it must agree when only
        // one pad is attached.
        EXPECT_EQ(key.held, Held("joystick button " + std::to_string(key.button))) << key.button;
    }
    // D-pad left is held too, yet the axis reads full right: on a pad with sticks, the stick
    // decides the axis.
    EXPECT_FLOAT_EQ(1.0f, AxisOf(1, 0));
    EXPECT_FLOAT_EQ(-1.0f, AxisOf(1, 1));
    // -16384 / 32768 is -0.5, and dividing by 32767 gives about -0.50002; the tolerance accepts
    // either.
    EXPECT_NEAR(-0.5f, AxisOf(1, 2), 1e-4f);
    EXPECT_FLOAT_EQ(0.0f, AxisOf(1, 3));
    EXPECT_EQ((std::vector<std::string>{"Test Pad"}), GetJoystickNames());
}

TEST_F(GameControllerTest, ThePauseButtonIsButtonZeroForOnePolledFrame)
{
    VirtualController pad("Pause Pad");
    ASSERT_TRUE(pad.IsAttached());
    Poll(); // installs the pause handler
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    // Start went down after the handler was in place, so this poll turns the press into button 0.
    // The next poll must clear it even though Start is still held.
    Poll();
    EXPECT_TRUE(Held("joystick 1 button 0"));
    Poll(); // Start still down: no new press
    EXPECT_FALSE(Held("joystick 1 button 0"));
    pad.Button(SDL_CONTROLLER_BUTTON_START, false);
    Poll();
    EXPECT_FALSE(Held("joystick 1 button 0"));

    // Two pause events before a poll cancel out.
    OnControllerPaused(0);
    OnControllerPaused(0);
    Poll();
    EXPECT_FALSE(Held("joystick 1 button 0"));
    // Past the four pause flags nothing happens.
    OnControllerPaused(4);
    Poll();
    EXPECT_FALSE(Held("joystick 1 button 0"));
}

TEST_F(GameControllerTest, ABasicControllerUsesTheDpadAndNeverSetsStickOrTriggerInputs)
{
    VirtualController pad("Basic Pad", true);
    ASSERT_TRUE(pad.IsAttached());
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    // Seeds an axis and a button that this pad has no input for. Had the poll written zeros for
    // them, the 0.25 and the held key would be lost.
    GetInputManager().SetJoystickPosition(1, 2, 0.25f);
    GetInputManager().SetKeyState(KeyCodeFromString("joystick 1 button 10"), true);
    Poll();
    // With no stick, d-pad right gives +1 on axis 0 and up gives -1 on axis 1, the same signs as a
    // stick. The two directions also hold their own buttons, 5 and 4.
    EXPECT_FLOAT_EQ(1.0f, AxisOf(1, 0));
    EXPECT_FLOAT_EQ(-1.0f, AxisOf(1, 1));
    // Untouched by the poll.
    EXPECT_FLOAT_EQ(0.25f, AxisOf(1, 2));
    EXPECT_TRUE(Held("joystick 1 button 10"));
    EXPECT_TRUE(Held("joystick 1 button 4"));
    EXPECT_TRUE(Held("joystick 1 button 5"));
}

TEST_F(GameControllerTest, ConnectingAndDisconnectingControllersUpdatesTheNamesAndNumbers)
{
    VirtualController first("First");
    {
        // Leaving this block detaches the second pad through its destructor; the poll after it
        // must drop the name and keep "First".
        VirtualController second("Second");
        Poll();
        EXPECT_EQ((std::vector<std::string>{"First", "Second"}), GetJoystickNames());
        second.Button(SDL_CONTROLLER_BUTTON_B, true);
        Poll();
        // Joystick numbers count from 1 in the order of the names, so B on the second pad must not
        // show up on joystick 1.
        EXPECT_TRUE(Held("joystick 2 button 13"));
        EXPECT_FALSE(Held("joystick 1 button 13"));
    }
    Poll();
    EXPECT_EQ((std::vector<std::string>{"First"}), GetJoystickNames());
    first.Detach();
    Poll();
    EXPECT_TRUE(GetJoystickNames().empty());
}

// Doesn't use the fixture, whose SetUp adds an input node and expects the support to load at once.
TEST(GameControllerStart, WithoutAnInputDeviceTheSupportStartsAtTheFirstFrameThatFindsOne)
{
    FakeDeviceFolder devices;
    ASSERT_FALSE(devices.path().empty());
    // A node outside input/ doesn't count as an input device, so loading leaves the support off.
    devices.AddNode("ttyS0");
    LoadGameControllerFramework(devices.path());
    EXPECT_FALSE(ShellGameControllers::IsLoaded());
    // Updating before the support has started is allowed; it looks for a device again and, finding
    // none, changes nothing.
    UpdateGameControllers();
    EXPECT_TRUE(GetJoystickNames().empty());
    EXPECT_FALSE(ShellGameControllers::IsLoaded());

    // A controller plugged in later: its node appears, the next frame starts
    // the support and sees what SDL sees.
    devices.AddNode("input/event7");
    UpdateGameControllers();
    EXPECT_TRUE(ShellGameControllers::IsLoaded());
    // Attached only now because SDL takes a virtual joystick only once its joystick subsystem is
    // running.
    VirtualController pad("Plugged");
    ASSERT_TRUE(pad.IsAttached());
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    GetInputManager().InputEndFrame();
    UpdateGameControllers();
    EXPECT_EQ((std::vector<std::string>{"Plugged"}), GetJoystickNames());
    EXPECT_TRUE(GetInputManager().GetKey(KeyCodeFromString("joystick 1 button 14")));
    // Detached by hand, since the destructor would run at the end of the test, after the support
    // is unloaded.
    pad.Detach();
    UnloadGameControllerFramework();
    EXPECT_FALSE(ShellGameControllers::IsLoaded());
}
