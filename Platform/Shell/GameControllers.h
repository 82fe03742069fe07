#pragma once

// Game controllers over SDL's game-controller layer, shaped like the
// platform's controller objects: each has a basic gamepad profile (d-pad,
// four face buttons, two shoulders) and, when it has thumbsticks and
// triggers, the extended profile; pressing Start calls its pause handler.
// Axes are scaled from SDL's 32767 to -1..1 with y up positive.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ShellGamepadElements
{
    float dpadX = 0, dpadY = 0;
    bool dpadUp = false, dpadRight = false, dpadDown = false, dpadLeft = false;
    bool buttonA = false, buttonB = false, buttonX = false, buttonY = false;
    bool leftShoulder = false, rightShoulder = false;
    // Extended profile only.
    float leftThumbstickX = 0, leftThumbstickY = 0, rightThumbstickX = 0, rightThumbstickY = 0;
    bool leftTrigger = false, rightTrigger = false;
};

class ShellGameController
{
public:
    ~ShellGameController();

    const std::string& vendorName() const { return m_Name; }
    bool hasExtendedGamepad() const { return m_Extended; }
    ShellGamepadElements Read() const;

    // Called when Start goes down; empty until someone installs one.
    std::function<void(ShellGameController&)> controllerPausedHandler;

private:
    friend class ShellGameControllers;
    ShellGameController(void* controller, int32_t instance);

    void* m_Controller;
    int32_t m_Instance;
    std::string m_Name;
    bool m_Extended;
    bool m_StartWasDown = false;
};

class ShellGameControllers
{
public:
    // Starts SDL's game-controller layer; false when it cannot start (the
    // platform has no controller support then).
    static bool Load();
    static void Unload();
    static bool IsLoaded();

    // The connected controllers in the order they connected: newly attached
    // devices join, detached ones leave, and Start presses since the last
    // call reach the pause handlers.
    static const std::vector<ShellGameController*>& controllers();
};
