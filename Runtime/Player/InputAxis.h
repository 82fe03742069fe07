#pragma once

// One configured virtual axis of the input manager ("Horizontal", "Fire1"):
// keys, mouse movement or a joystick axis turned into a value in -1..1.

#include "Runtime/Core/EngineString.h"

#include <string>

class InputManager;

class InputAxis
{
public:
    enum Type
    {
        kKeyOrMouseButton = 0,
        kMouseMovement = 1,
        kJoystickAxis = 2,
    };

    InputAxis();
    explicit InputAxis(const char* name);
    virtual ~InputAxis() {}

    // Advances the value by one frame of deltaTime seconds.
    virtual void Update(const InputManager& input, float deltaTime);

    float GetValue() const { return m_Value; }
    void SetValue(float value) { m_Value = value; }

    // The shapes of the default axes; keys are given by name.
    static InputAxis MakeKeyAxis(const char* name, const char* positive, const char* negative,
                                 const char* altPositive, const char* altNegative);
    static InputAxis MakeButton(const char* name, const char* positive, const char* altPositive);
    static InputAxis MakeMouseAxis(const char* name, int axis);
    static InputAxis MakeJoystickAxis(const char* name, int axis);

    static const char* GetTypeString() { return "InputAxis"; }
    // Keys are stored by name: a code without a name is written as "", and a
    // stored name that is not in the key table reads as 0 (no key).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Stored fields, named as in the stored format.
    EngineString m_Name; // several axes may share one name
    EngineString descriptiveName;
    EngineString descriptiveNegativeName;
    int positiveButton;
    int negativeButton;
    int altPositiveButton;
    int altNegativeButton;
    int joyNum; // 0 all joysticks, 1 to 11 one joystick
    int type;
    int axis; // mouse: 0 x, 1 y, other scroll; joystick: axis index
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;

private:
    template <class TransferFunction>
    static void TransferKey(TransferFunction& transfer, int& keyCode, const char* name);

    float m_Value; // run-time state only; stored negated for an inverted axis
};
