#pragma once

// One configured virtual axis of the input manager ("Horizontal", "Fire1"):
// keys, mouse movement or a joystick axis turned into a value in -1..1.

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
    explicit InputAxis(const std::string& name);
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

    // Stored fields, named as in the stored format.
    std::string m_Name; // several axes may share one name
    std::string descriptiveName;
    std::string descriptiveNegativeName;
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
    float m_Value; // run-time state only; stored negated for an inverted axis
};
