#pragma once

// The on-screen keyboard that scripts open to ask for text: one controller
// with a one-line field, a multi-line view and a toolbar with Done and
// Cancel, placed above the system keyboard; and the engine object behind
// each managed touch-screen keyboard. Main thread only.

#include <string>

#include "Platform/Shell/TextInput.h"

struct KeyboardShowParam
{
    const char* text;
    const char* placeholder;
    int keyboardType;
    int autocorrectionType;
    int keyboardAppearance;
    bool multiline;
    bool secure;
};

class KeyboardDelegate : public ShellTextInputDelegate, public ShellKeyboardObserver
{
public:
    // Creates the instance (a second call is reported as an assertion).
    static void Initialize();
    // The instance, made on first use.
    static KeyboardDelegate& Instance();
    // Null when none was made.
    static KeyboardDelegate* InstanceIfAny();
    // Around a forced orientation change.
    static void StartReorientation();
    static void FinishReorientation();
    // Gone again (tests, and the end of the process).
    static void Destroy();

    void show(const KeyboardShowParam& param);
    void showUI();
    void hide();
    void updateInputHidden();
    void positionInput(const ShellRect& keyboard, float x, float y);
    ShellRect queryArea() const;
    std::string getText() const;
    void setText(const std::string& text);
    void shouldHideInput(bool flag);
    bool active() const { return m_Active; }
    bool done() const { return m_Done; }
    bool canceled() const { return m_Canceled; }
    bool inputHidden() const { return m_InputHidden; }

    void textInputDone();
    bool textFieldShouldReturn(ShellTextInput& input) override;
    void textInputCancel(ShellTextInput& input) override;
    void keyboardDidShow(const ShellRect& endFrame) override;
    void keyboardWillHide() override;
    void keyboardDidChangeFrame(const ShellRect& endFrame) override;

    // For the toolbar's placement and the tests.
    const ShellToolbar& toolbar() const { return m_Toolbar; }
    const ShellTextInput& textField() const { return m_TextField; }
    const ShellTextInput& textView() const { return m_TextView; }
    ShellTextInput* inputView() const { return m_InputView; }

private:
    KeyboardDelegate();
    ~KeyboardDelegate() override;

    ShellTextInput m_TextView;
    ShellTextInput m_TextField;
    ShellTextInput* m_InputView = nullptr;
    ShellToolbar m_Toolbar;
    ShellRect m_Area;
    std::string m_InitialText;
    int m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
};

// Engine side.
void ShowKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const std::string& text, const std::string& placeholder);
void HideKeyboard();
void GetKeyboardText(std::string& text);
bool IsKeyboardActive();
bool IsKeyboardDone();
void SetKeyboardInputHidden(bool hidden);
void HideKeyboardOnLevelLoad();
// Hands the engine's keyboard calls (Runtime/Player/OnScreenKeyboard.h) to
// this keyboard, or takes them back (no keyboard for the engine then).
void InstallEngineKeyboard();
void RemoveEngineKeyboard();

// What stands behind a managed touch-screen keyboard.
class NativeTouchKeyboard
{
public:
    void Create(const std::string& text, int keyboardType, bool autocorrection, bool multiline, bool secure,
                bool alert, const std::string& placeholder);
    // The keyboard stays as it is.
    void Destroy();
    bool IsActive() const { return IsKeyboardActive(); }
    bool IsDone() const { return IsKeyboardDone(); }
    void SetInputHidden(bool hidden) { SetKeyboardInputHidden(hidden); }
    std::string GetText() const;
    // True opens the keyboard again, empty, with the stored options.
    void SetActive(bool active);

private:
    int m_KeyboardType = 0;
    std::string m_Placeholder;
    bool m_Autocorrection = false;
    bool m_Multiline = false;
    bool m_Secure = false;
    bool m_Alert = false;
};
