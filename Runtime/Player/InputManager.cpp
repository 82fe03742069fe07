/*
 * Holds the input state that the host pushes in and turns it into axis values. Key transitions,
 * joystick positions and mouse movement arrive through the setters; ProcessInput then merges the
 * joysticks into row 0 and updates the axes against this manager, and GetAxis reads the results.
 * InputEndFrame clears the per-frame part, so it belongs after the frame's readers and before the
 * next frame's transitions. Held keys and joystick positions survive it.
 */
#include "Runtime/Player/InputManager.h"

#include "Runtime/Objects/ImplementObjectClass.h"

#include <algorithm>
#include <cmath>

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_KeysHeld(kKeyCodeCount, false), m_KeysDown(kKeyCodeCount, false), m_KeysUp(kKeyCodeCount, false),
      m_MouseDelta(0.0f, 0.0f, 0.0f), m_MousePosition(0.0f, 0.0f),
      m_JoystickPositions(kJoystickRows, std::vector<float>(kJoystickAxes, 0.0f)),
      m_CompositionCursorPos(0.0f, 0.0f), m_TextFieldInput(false), m_QuitRequested(false),
      m_SimulateMouseWithTouches(true)
{
    InstallDefaultAxes();
}

InputManager::~InputManager() = default;

void InputManager::InitializeClass()
{
    InitKeyNameTables();
}

void InputManager::CleanupClass()
{
    CleanupKeyNameTables();
}

void InputManager::Reset()
{
    // InstallDefaultAxes only appends, so without this clear a reset would leave a second set of
    // defaults behind the first. Key, mouse and joystick state is not touched here.
    m_Axes.clear();
    m_CompositionString.clear();
    InstallDefaultAxes();
}

// Several names occur twice on purpose: "Horizontal" is both a key axis and a joystick axis, and
// GetAxis returns whichever is deflected further.
void InputManager::InstallDefaultAxes()
{
    m_Axes.push_back(InputAxis::MakeKeyAxis("Horizontal", "right", "left", "d", "a"));
    m_Axes.push_back(InputAxis::MakeKeyAxis("Vertical", "up", "down", "w", "s"));
    m_Axes.push_back(InputAxis::MakeButton("Fire1", "left ctrl", "mouse 0"));
    m_Axes.push_back(InputAxis::MakeButton("Fire2", "left alt", "mouse 1"));
    m_Axes.push_back(InputAxis::MakeButton("Fire3", "left cmd", "mouse 2"));
    m_Axes.push_back(InputAxis::MakeButton("Jump", "space", ""));
    m_Axes.push_back(InputAxis::MakeMouseAxis("Mouse X", 0));
    m_Axes.push_back(InputAxis::MakeMouseAxis("Mouse Y", 1));
    m_Axes.push_back(InputAxis::MakeMouseAxis("Mouse ScrollWheel", 2));
    m_Axes.push_back(InputAxis::MakeJoystickAxis("Horizontal", 0));
    InputAxis vertical = InputAxis::MakeJoystickAxis("Vertical", 1);
    vertical.invert = true;
    m_Axes.push_back(vertical);
    m_Axes.push_back(InputAxis::MakeButton("Fire1", "joystick button 0", ""));
    m_Axes.push_back(InputAxis::MakeButton("Fire2", "joystick button 1", ""));
    m_Axes.push_back(InputAxis::MakeButton("Fire3", "joystick button 2", ""));
    m_Axes.push_back(InputAxis::MakeButton("Jump", "joystick button 3", ""));
}

void InputManager::SetKeyState(int keyCode, bool down)
{
    // The vectors are indexed without a range check below, so the code has to be tested first.
    if (!IsValidKeyCode(keyCode))
        return;
    // A repeated "down" for a held key records no second transition.
    if (down && !m_KeysHeld[keyCode])
        m_KeysDown[keyCode] = true;
    else if (!down && m_KeysHeld[keyCode])
        m_KeysUp[keyCode] = true;
    // Written last, because the tests above compare the new state with the previous one.
    m_KeysHeld[keyCode] = down;
}

bool InputManager::GetKey(int keyCode) const
{
    // A key pressed and released within one frame is no longer held, but its down flag still makes
    // it count as pressed until InputEndFrame.
    return IsValidKeyCode(keyCode) && (m_KeysHeld[keyCode] || m_KeysDown[keyCode]);
}

bool InputManager::GetKeyDown(int keyCode) const
{
    return IsValidKeyCode(keyCode) && m_KeysDown[keyCode];
}

bool InputManager::GetKeyUp(int keyCode) const
{
    return IsValidKeyCode(keyCode) && m_KeysUp[keyCode];
}

void InputManager::SetJoystickPosition(int row, int axis, float value)
{
    if (row < 0 || row >= (int)m_JoystickPositions.size())
        return;
    std::vector<float>& positions = m_JoystickPositions[row];
    if (axis < 0 || axis >= (int)positions.size())
        return;
    positions[axis] = value;
    // A value written to row 0 lasts only until the next ProcessInput, which rebuilds that row
    // from the others.
    m_JoystickPositionsChanged = true;
}

float InputManager::GetJoystickPosition(int row, int axis) const
{
    if (row < 0 || row >= (int)m_JoystickPositions.size())
        return 0.0f;
    const std::vector<float>& positions = m_JoystickPositions[row];
    if (axis < 0 || axis >= (int)positions.size())
        return 0.0f;
    return positions[axis];
}

void InputManager::ProcessInput(float deltaTime)
{
    // Row 0 holds, per axis, the largest magnitude over all joysticks; on a
    // tie the earlier joystick wins.
    if (m_JoystickPositionsChanged)
    {
        m_JoystickPositionsChanged = false;
        std::vector<float>& combined = m_JoystickPositions[0];
        // Without zeroing, an old maximum would stay after every stick had returned to the centre.
        for (float& value : combined)
            value = 0.0f;
        for (size_t row = 1; row < m_JoystickPositions.size(); ++row)
        {
            const std::vector<float>& single = m_JoystickPositions[row];
            size_t count = std::min(single.size(), combined.size());
            for (size_t i = 0; i < count; ++i)
            {
                // The comparison uses magnitudes but the signed value is stored: 0.5, -0.8 and 0.8
                // on rows 1 to 3 combine to -0.8.
                if (std::fabs(single[i]) > std::fabs(combined[i]))
                    combined[i] = single[i];
            }
        }
    }

    for (InputAxis& axis : m_Axes)
        axis.Update(*this, deltaTime);
}

float InputManager::GetAxis(std::string_view name) const
{
    float result = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        // The first axis wins a tie. A result of 0 can mean an unknown name or axes at rest.
        if (std::string_view(axis.m_Name) == name && std::fabs(axis.GetValue()) > std::fabs(result))
            result = axis.GetValue();
    }
    return result;
}

void InputManager::InputEndFrame()
{
    // Assigning over the current size keeps one flag per key code; an emptied vector would break
    // the indexing in SetKeyState.
    m_KeysDown.assign(m_KeysDown.size(), false);
    m_KeysUp.assign(m_KeysUp.size(), false);
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
    m_InputString.clear();
}

void InputManager::ResetInput()
{
    for (InputAxis& axis : m_Axes)
        axis.SetValue(0.0f);
    // Held keys are dropped without an up transition. If the host reports such a key down again,
    // that counts as a new press.
    m_KeysHeld.assign(m_KeysHeld.size(), false);
    m_KeysDown.assign(m_KeysDown.size(), false);
    m_KeysUp.assign(m_KeysUp.size(), false);
    for (std::vector<float>& row : m_JoystickPositions)
        row.assign(row.size(), 0.0f);
    m_JoystickPositionsChanged = true;
    m_MouseDelta = Vector3f(0.0f, 0.0f, 0.0f);
}

template <class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Axes, "m_Axes", 2048);
}

IMPLEMENT_OBJECT_CLASS(InputManager, &InputManager::InitializeClass, nullptr, &InputManager::CleanupClass)
