/*
 * Turns SDL's controllers into a list of objects that callers poll. Load must succeed first; from
 * then on each outside call to controllers() updates SDL, drops detached devices, opens new ones
 * and reports Start presses, while Read takes a snapshot of one controller's state. All of this
 * works on one static list, which owns the controller objects and hands out plain pointers to
 * them. Unload closes everything and empties the list.
 */
#include "Platform/Shell/GameControllers.h"

#include <SDL.h>

#include <algorithm>

namespace
{
struct ControllerList
{
    bool loaded = false;
    // A pause handler that asks for the controllers gets the list as it is.
    bool refreshing = false;
    // Owns the controllers; erasing an entry closes its SDL handle through the destructor.
    std::vector<std::unique_ptr<ShellGameController>> owned;
    // Borrowed pointers into owned, in the same order, rebuilt on every refresh. A pointer kept by
    // a caller dies when its controller detaches or the layer is unloaded.
    std::vector<ShellGameController*> view;
};

ControllerList& List()
{
    static ControllerList list;
    return list;
}

SDL_GameController* Handle(void* controller)
{
    return static_cast<SDL_GameController*>(controller);
}

float Axis(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    // SDL's range is lopsided: -32768 / 32767 is slightly below -1, so the result is clamped.
    const float value = float(SDL_GameControllerGetAxis(controller, axis)) / 32767.0f;
    return std::clamp(value, -1.0f, 1.0f);
}

bool Button(SDL_GameController* controller, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(controller, button) != 0;
}

// A trigger counts as pressed past a tenth of its travel.
bool Trigger(SDL_GameController* controller, SDL_GameControllerAxis axis)
{
    return Axis(controller, axis) > 0.1f;
}
} // namespace

// Takes over an already opened SDL handle, which the destructor closes. The instance id is what
// later recognises the same device.
ShellGameController::ShellGameController(void* controller, int32_t instance)
    : m_Controller(controller), m_Instance(instance)
{
    SDL_GameController* handle = Handle(controller);
    const char* name = SDL_GameControllerName(handle);
    // SDL may have no name for a device, and a std::string cannot be built from null.
    m_Name = name != nullptr ? name : "";
    // One missing axis is enough to withhold the extended profile; Read then leaves sticks and
    // triggers at their zero defaults.
    m_Extended = SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_LEFTX) &&
                 SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_RIGHTX) &&
                 SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERLEFT) &&
                 SDL_GameControllerHasAxis(handle, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
}

ShellGameController::~ShellGameController()
{
    SDL_GameControllerClose(Handle(m_Controller));
}

ShellGamepadElements ShellGameController::Read() const
{
    SDL_GameController* c = Handle(m_Controller);
    ShellGamepadElements e;
    e.dpadUp = Button(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
    e.dpadDown = Button(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    e.dpadLeft = Button(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    e.dpadRight = Button(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // The d-pad axes are derived from the buttons: right alone gives 1, left alone -1, and both
    // together cancel to 0.
    e.dpadX = float(int(e.dpadRight) - int(e.dpadLeft));
    e.dpadY = float(int(e.dpadUp) - int(e.dpadDown));
    e.buttonA = Button(c, SDL_CONTROLLER_BUTTON_A);
    e.buttonB = Button(c, SDL_CONTROLLER_BUTTON_B);
    e.buttonX = Button(c, SDL_CONTROLLER_BUTTON_X);
    e.buttonY = Button(c, SDL_CONTROLLER_BUTTON_Y);
    e.leftShoulder = Button(c, SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    e.rightShoulder = Button(c, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    if (m_Extended)
    {
        // SDL's y grows downward.
        e.leftThumbstickX = Axis(c, SDL_CONTROLLER_AXIS_LEFTX);
        e.leftThumbstickY = -Axis(c, SDL_CONTROLLER_AXIS_LEFTY);
        e.rightThumbstickX = Axis(c, SDL_CONTROLLER_AXIS_RIGHTX);
        e.rightThumbstickY = -Axis(c, SDL_CONTROLLER_AXIS_RIGHTY);
        e.leftTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        e.rightTrigger = Trigger(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    }
    return e;
}

bool ShellGameControllers::Load()
{
    ControllerList& list = List();
    if (list.loaded)
        return true;
    // The hint is set before the subsystem starts, so that controller input also arrives while no
    // window of the program has focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    // Set only after SDL has started, so a failed Load can be tried again and Unload never quits a
    // subsystem that was not started here.
    list.loaded = true;
    return true;
}

void ShellGameControllers::Unload()
{
    ControllerList& list = List();
    if (!list.loaded)
        return;
    // The order matters: the borrowed pointers go first, then the controllers close their handles
    // while SDL's subsystem is still running.
    list.view.clear();
    list.owned.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    list.loaded = false;
}

bool ShellGameControllers::IsLoaded()
{
    return List().loaded;
}

const std::vector<ShellGameController*>& ShellGameControllers::controllers()
{
    ControllerList& list = List();
    // Before Load and after Unload the view is empty. During a refresh, returning it untouched
    // keeps the loop over it below valid when a pause handler calls back in here.
    if (!list.loaded || list.refreshing)
        return list.view;
    list.refreshing = true;
    SDL_GameControllerUpdate();

    // Detached controllers leave.
    list.owned.erase(std::remove_if(list.owned.begin(), list.owned.end(),
                                    [](const std::unique_ptr<ShellGameController>& controller)
                                    { return !SDL_GameControllerGetAttached(Handle(controller->m_Controller)); }),
                     list.owned.end());
    // New ones join at the end.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
    {
        if (!SDL_IsGameController(index))
            continue;
        // Device indices shift as devices come and go, while an instance id stays with one
        // connection. A controller plugged in again therefore counts as new.
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(index);
        const bool known = std::any_of(list.owned.begin(), list.owned.end(),
                                       [instance](const std::unique_ptr<ShellGameController>& controller)
                                       { return controller->m_Instance == instance; });
        if (known)
            continue;
        // A device that fails to open is left out and tried again on the next call.
        if (SDL_GameController* opened = SDL_GameControllerOpen(index))
            list.owned.emplace_back(new ShellGameController(opened, instance));
    }
    // Rebuilt before any handler runs, so handlers already see the new list.
    list.view.clear();
    for (const std::unique_ptr<ShellGameController>& controller : list.owned)
        list.view.push_back(controller.get());

    for (ShellGameController* controller : list.view)
    {
        const bool startDown = Button(Handle(controller->m_Controller), SDL_CONTROLLER_BUTTON_START);
        // Only the change from up to down counts: Start held over three calls reports once, in the
        // first. A press and release between two calls goes unseen.
        const bool pressed = startDown && !controller->m_StartWasDown;
        controller->m_StartWasDown = startDown;
        if (pressed && controller->controllerPausedHandler)
            controller->controllerPausedHandler(*controller);
    }
    list.refreshing = false;
    return list.view;
}
