/*
 * Polls the connected controllers once per frame and writes their sticks, d-pad and buttons into
 * the input manager through the setters in InputStores. Loading either starts the support at once
 * or leaves a device watch behind, which the per-frame update and the name query both check before
 * they touch the controller list. Pause presses arrive separately through a handler, wait as flags
 * in the shared state, and are consumed by the next update.
 */
#include "Classes/Input/GameControllerInput.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "Classes/Input/InputStores.h"
#include "Platform/Shell/GameControllers.h"
#include "Platform/Shell/InputDeviceNodes.h"

namespace
{
struct ControllerState
{
    // Set by the first load call, whether or not the support started, so a repeated call cannot
    // replace a pending watch.
    bool probed = false;
    bool available = false;
    // Started without a device to open: the support waits for one.
    std::unique_ptr<ShellInputDeviceWatch> waiting;
    // Indexed by position in the controller list, not by joystick number, which is one higher.
    bool pauseFlags[4] = {false, false, false, false};
};

ControllerState& State()
{
    static ControllerState state;
    return state;
}

// The handler receives only the controller, so its index is found by address in the current list;
// a controller no longer listed is ignored.
void PausedHandler(ShellGameController& controller)
{
    const std::vector<ShellGameController*>& all = ShellGameControllers::controllers();
    const auto found = std::find(all.begin(), all.end(), &controller);
    if (found != all.end())
        OnControllerPaused(int(found - all.begin()));
}
} // namespace

void LoadGameControllerFramework(const std::string& deviceFolder)
{
    ControllerState& state = State();
    if (state.probed)
        return;
    state.probed = true;
    std::unique_ptr<ShellInputDeviceWatch> watch(new ShellInputDeviceWatch(deviceFolder));
    if (!watch->NodesPresent())
    {
        // Keeping the watch is what lets ControllersAvailable repeat the node check later.
        state.waiting = std::move(watch);
        return;
    }
    state.available = ShellGameControllers::Load();
}

void UnloadGameControllerFramework()
{
    ControllerState& state = State();
    if (state.available)
        ShellGameControllers::Unload();
    // Assigning a fresh state also drops a pending watch and clears the probed mark, so a later
    // load call starts from the beginning.
    state = ControllerState();
}

namespace
{
// Whether the support runs, starting it once a device has appeared.
bool ControllersAvailable()
{
    ControllerState& state = State();
    if (state.waiting != nullptr && state.waiting->NodesPresent())
    {
        // The watch goes before the load, so the load is tried once here even if it reports
        // failure.
        state.waiting.reset();
        state.available = ShellGameControllers::Load();
    }
    return state.available;
}
} // namespace

void OnControllerPaused(int index)
{
    if (index >= 0 && index < 4)
        State().pauseFlags[index] = !State().pauseFlags[index];
}

void SetJoystickButton(int joystick, int button, bool pressed)
{
    char name[128];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    // For joystick 1 and button 14 this sets the key "joystick 1 button 14"; the second name below
    // leaves the number out and gives "joystick button 14".
    SetKeyStateByCode(KeyCodeFromName(name), pressed);
    std::snprintf(name, sizeof(name), "joystick button %d", button);
    SetKeyStateByCode(KeyCodeFromName(name), pressed);
}

void UpdateGameControllers()
{
    ControllerState& state = State();
    if (!ControllersAvailable())
        return;
    for (size_t i = 0; i < ShellGameControllers::controllers().size(); ++i)
    {
        ShellGameController& controller = *ShellGameControllers::controllers()[i];
        const int joystick = int(i) + 1;
        if (!controller.controllerPausedHandler)
            controller.controllerPausedHandler = PausedHandler;
        const ShellGamepadElements pad = controller.Read();
        const bool extended = controller.hasExtendedGamepad();
        if (extended)
        {
            SetJoystickAxisValue(joystick, 0, pad.leftThumbstickX);
            // Vertical axes are negated here and in the d-pad branch: a stick value of 1 is stored
            // as -1.
            SetJoystickAxisValue(joystick, 1, -pad.leftThumbstickY);
            SetJoystickAxisValue(joystick, 2, pad.rightThumbstickX);
            SetJoystickAxisValue(joystick, 3, -pad.rightThumbstickY);
        }
        else
        {
            // Without the extended layout the d-pad stands in for the first stick, and axes 2 and
            // 3 are not written.
            SetJoystickAxisValue(joystick, 0, pad.dpadX);
            SetJoystickAxisValue(joystick, 1, -pad.dpadY);
        }
        SetJoystickButton(joystick, 4, pad.dpadUp);
        SetJoystickButton(joystick, 5, pad.dpadRight);
        SetJoystickButton(joystick, 6, pad.dpadDown);
        SetJoystickButton(joystick, 7, pad.dpadLeft);
        SetJoystickButton(joystick, 14, pad.buttonA);
        SetJoystickButton(joystick, 13, pad.buttonB);
        SetJoystickButton(joystick, 12, pad.buttonY);
        SetJoystickButton(joystick, 15, pad.buttonX);
        SetJoystickButton(joystick, 8, pad.leftShoulder);
        SetJoystickButton(joystick, 9, pad.rightShoulder);
        if (extended)
        {
            SetJoystickButton(joystick, 10, pad.leftTrigger);
            SetJoystickButton(joystick, 11, pad.rightTrigger);
        }
        bool paused = false;
        if (i < 4)
        {
            paused = state.pauseFlags[i];
            // Clearing the flag as it is read makes the next update write button 0 as released,
            // which ends the one-frame press.
            state.pauseFlags[i] = false;
        }
        SetJoystickButton(joystick, 0, paused);
    }
}

std::vector<std::string> GetJoystickNames()
{
    std::vector<std::string> names;
    if (!ControllersAvailable())
        return names;
    for (ShellGameController* controller : ShellGameControllers::controllers())
        names.push_back(controller->vendorName());
    return names;
}
