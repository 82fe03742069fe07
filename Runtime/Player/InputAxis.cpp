/*
 * Turns key, mouse and joystick state into one smoothed or scaled number per axis, and stores the
 * axis settings. The Make functions fill in settings for the common shapes, Update reads the input
 * manager once per frame and rewrites m_Value, and Transfer moves the settings, but not m_Value,
 * through a serializer. Only key axes build on the previous frame's value; mouse and joystick axes
 * compute theirs afresh.
 */
#include "Runtime/Player/InputAxis.h"

#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyCodes.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>

InputAxis::InputAxis()
    : positiveButton(0), negativeButton(0), altPositiveButton(0), altNegativeButton(0), joyNum(0),
      type(kKeyOrMouseButton), axis(0), gravity(0.0f), dead(0.001f), sensitivity(0.1f), snap(false),
      invert(false), m_Value(0.0f)
{
}

InputAxis::InputAxis(const char* name) : InputAxis()
{
    m_Name = name;
}

InputAxis InputAxis::MakeKeyAxis(const char* name, const char* positive, const char* negative,
                                 const char* altPositive, const char* altNegative)
{
    InputAxis result(name);
    result.positiveButton = KeyCodeFromString(positive);
    result.negativeButton = KeyCodeFromString(negative);
    result.altPositiveButton = KeyCodeFromString(altPositive);
    result.altNegativeButton = KeyCodeFromString(altNegative);
    result.type = kKeyOrMouseButton;
    result.gravity = 3.0f;
    result.sensitivity = 3.0f;
    result.snap = true;
    return result;
}

InputAxis InputAxis::MakeButton(const char* name, const char* positive, const char* altPositive)
{
    InputAxis result(name);
    result.positiveButton = KeyCodeFromString(positive);
    result.altPositiveButton = KeyCodeFromString(altPositive);
    result.type = kKeyOrMouseButton;
    // Large rates make the axis act like a switch: at a 0.02 s frame the step is 20, which the
    // limits in Update cut to a full 1 or back to 0.
    result.gravity = 1000.0f;
    result.sensitivity = 1000.0f;
    return result;
}

InputAxis InputAxis::MakeMouseAxis(const char* name, int mouseAxis)
{
    InputAxis result(name);
    result.type = kMouseMovement;
    result.axis = mouseAxis;
    result.dead = 0.0f;
    result.sensitivity = 0.1f;
    return result;
}

InputAxis InputAxis::MakeJoystickAxis(const char* name, int joystickAxis)
{
    InputAxis result(name);
    result.type = kJoystickAxis;
    result.axis = joystickAxis;
    result.gravity = 0.0f;
    result.dead = 0.19f;
    result.sensitivity = 1.0f;
    return result;
}

void InputAxis::Update(const InputManager& input, float deltaTime)
{
    // An inverted axis keeps its value negated; work on the plain one.
    float value = invert ? -m_Value : m_Value;

    switch (type)
    {
    case kJoystickAxis:
    {
        // Sensitivity is applied before the dead zone, so dead is compared with the scaled
        // position, not the raw one.
        value = input.GetJoystickPosition(joyNum, axis) * sensitivity;
        // Outside the dead zone the rest is stretched to start at 0, which avoids a jump at its
        // edge: with dead 0.19, 0.595 becomes 0.405 / 0.81 = 0.5. Full deflection returns exactly
        // 1 or -1 without reaching the division.
        if (value > 1.0f)
            value = 1.0f;
        else if (value < -1.0f)
            value = -1.0f;
        else if (-dead < value && value < dead)
            value = 0.0f;
        else if (value > 0.0f)
            value = (value - dead) / (1.0f - dead);
        else
            value = -((-value - dead) / (1.0f - dead));
        break;
    }
    case kMouseMovement:
    {
        // Movement is already a per-frame amount, so it is neither multiplied by deltaTime nor
        // limited to -1..1; dead and gravity play no part.
        const Vector3f& delta = input.GetMouseDelta();
        float movement = axis == 0 ? delta.x : axis == 1 ? delta.y : delta.z;
        value = movement * sensitivity;
        break;
    }
    case kKeyOrMouseButton:
    {
        bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
        bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
        // Opposite keys held together freeze the value where it is; gravity does not pull it back
        // either.
        if (positive && negative)
            break;
        if (positive)
        {
            // With snap, a reversal spends this frame at 0 and starts climbing on the next one.
            if (snap && value < 0.0f)
                value = 0.0f;
            else
            {
                // Without snap, gravity speeds up the way back to 0: with both rates 3 and a 0.02
                // s frame, -0.5 goes to -0.44, then to -0.38. From 0.5 only sensitivity counts,
                // giving 0.56.
                value += deltaTime * sensitivity;
                if (value < 0.0f)
                    value += deltaTime * gravity;
            }
            value = std::min(value, 1.0f);
        }
        else if (negative)
        {
            if (snap && value > 0.0f)
                value = 0.0f;
            else
            {
                value -= deltaTime * sensitivity;
                if (value > 0.0f)
                    value -= deltaTime * gravity;
            }
            value = std::max(value, -1.0f);
        }
        else if (gravity != 0.0f)
        {
            // With no key held the value falls back towards 0 and stops there; without the sign
            // check a large step would overshoot and swing around 0. A gravity of 0 keeps the last
            // value.
            if (value > 0.0f)
            {
                value -= deltaTime * gravity;
                if (value < 0.0f)
                    value = 0.0f;
            }
            else if (value < 0.0f)
            {
                value += deltaTime * gravity;
                if (value > 0.0f)
                    value = 0.0f;
            }
        }
        break;
    }
    default:
        break;
    }

    // Undoes the negation made on entry, so the limits, snap and gravity above work the same for
    // inverted axes.
    m_Value = invert ? -value : value;
}

namespace
{
const TransferMetaFlags kInputAxisMetaFlag = 2048;
}

template <class TransferFunction>
void InputAxis::TransferKey(TransferFunction& transfer, int& keyCode, const char* name)
{
    std::string keyName;
    // The name has to be filled before the transfer when writing, and can be turned into a code
    // only after it when reading.
    if constexpr (!TransferFunction::IsReading())
        keyName = KeyCodeToString(keyCode);
    transfer.Transfer(keyName, name, kInputAxisMetaFlag);
    if constexpr (TransferFunction::IsReading())
        keyCode = KeyCodeFromString(keyName);
}

template <class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the fields in the binary data, with each negative
    // key before its positive one, so moving a line changes the layout.
    transfer.SetVersion(3);
    transfer.Transfer(m_Name, "m_Name");
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferKey(transfer, negativeButton, "negativeButton");
    TransferKey(transfer, positiveButton, "positiveButton");
    TransferKey(transfer, altNegativeButton, "altNegativeButton");
    TransferKey(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity", kInputAxisMetaFlag);
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    // Pads after the two bools so that the integers that follow start aligned.
    transfer.Align();
    transfer.Transfer(type, "type", kInputAxisMetaFlag);
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

// The template bodies are in this source file, so each transfer type used elsewhere needs an
// instantiation here.
template void InputAxis::Transfer<BinaryWriteTransfer>(BinaryWriteTransfer&);
template void InputAxis::Transfer<BinaryReadTransfer>(BinaryReadTransfer&);
template void InputAxis::Transfer<ReferenceRemapTransfer>(ReferenceRemapTransfer&);
template void InputAxis::Transfer<TypeTreeTransfer>(TypeTreeTransfer&);
