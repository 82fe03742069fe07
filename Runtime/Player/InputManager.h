#pragma once

// The project-wide input state of the current frame: keys, mouse buttons and
// joystick axes as the host pushed them, turned into the named virtual axes
// that scripts read. Also carries the quit request and the GUI's text-field
// flag.

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/InputAxis.h"
#include "Runtime/Player/KeyCodes.h"

#include <string>
#include <string_view>
#include <vector>

class InputManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(InputManager, GlobalGameManager)

public:
    enum
    {
        kJoystickRows = 12, // row 0 combines all joysticks, 1 to 11 one each
        kJoystickAxes = 20,
    };

    InputManager(MemoryLabel label, ObjectCreationMode mode);

    // The key-name tables exist from class initialisation to class clean-up,
    // so the default axes of every input manager can name their keys.
    static void InitializeClass();
    static void CleanupClass();

    // Empties the axes, clears the composition text and installs the defaults.
    void Reset() override;
    // Run after loading: forgets all input state.
    void CheckConsistency() override { ResetInput(); }

    // Stores m_Axes only.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Host entry for every key, mouse-button and joystick-button transition.
    // Code 0 (no key) and codes outside the key table are ignored, so that an
    // unnamed button the host reports never presses the "none" key of an axis.
    void SetKeyState(int keyCode, bool down);
    void SetJoystickPosition(int row, int axis, float value);
    float GetJoystickPosition(int row, int axis) const;

    // The per-frame input step: combines the joysticks and updates every axis.
    void ProcessInput(float deltaTime);
    // The end-of-frame step: forgets this frame's transitions, movement and text.
    void InputEndFrame();
    void ResetInput();

    // The largest-magnitude value of the axes of that exact name; 0 for none.
    float GetAxis(std::string_view name) const;

    // Held now (held or went down this frame), went down, went up.
    bool GetKey(int keyCode) const;
    bool GetKeyDown(int keyCode) const;
    bool GetKeyUp(int keyCode) const;
    bool GetMouseButton(int button) const { return GetKey(kFirstMouseButtonKeyCode + button); }
    bool GetMouseButtonDown(int button) const { return GetKeyDown(kFirstMouseButtonKeyCode + button); }
    bool GetMouseButtonUp(int button) const { return GetKeyUp(kFirstMouseButtonKeyCode + button); }

    // Screen pixels, origin at the lower-left corner.
    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    void SetMousePosition(const Vector2f& position) { m_MousePosition = position; }
    // (x, y, scroll) movement of this frame.
    const Vector3f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const Vector3f& delta) { m_MouseDelta = delta; }

    const std::string& GetInputString() const { return m_InputString; }
    void SetInputString(const std::string& text) { m_InputString = text; }
    const std::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const std::string& text) { m_CompositionString = text; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }

    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool textFieldInput) { m_TextFieldInput = textFieldInput; }
    bool GetQuitRequested() const { return m_QuitRequested; }
    void SetQuitRequested(bool quit) { m_QuitRequested = quit; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }

    std::vector<InputAxis>& GetAxes() { return m_Axes; }
    const std::vector<InputAxis>& GetAxes() const { return m_Axes; }

protected:
    ~InputManager() override;

private:
    void InstallDefaultAxes();
    static bool IsValidKeyCode(int keyCode) { return keyCode > 0 && keyCode < kKeyCodeCount; }

    std::vector<InputAxis> m_Axes;
    std::vector<bool> m_KeysHeld;
    std::vector<bool> m_KeysDown;
    std::vector<bool> m_KeysUp;
    Vector3f m_MouseDelta;
    Vector2f m_MousePosition;
    std::vector<std::vector<float>> m_JoystickPositions;
    // Set when a joystick position was written since row 0 was last
    // combined; a frame without joystick input skips the combination.
    bool m_JoystickPositionsChanged = true;
    std::string m_InputString;
    std::string m_CompositionString;
    Vector2f m_CompositionCursorPos;
    bool m_TextFieldInput;
    bool m_QuitRequested;
    bool m_SimulateMouseWithTouches;
};

inline InputManager& GetInputManager()
{
    return static_cast<InputManager&>(GetManagerByIndex(kInputManagerSlot));
}
inline InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerPtrByIndex(kInputManagerSlot));
}
