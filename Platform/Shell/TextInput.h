#pragma once

// Text input: one-line fields and multi-line views that take typed text
// while they are the first responder, a toolbar to hold them, and the system
// keyboard, which comes up when an input becomes first responder and tells
// its observer where it is. The keyboard is drawn by nobody here: its frame
// is the strip at the bottom of the main view that a device keyboard covers
// (216 points high in portrait, 162 in landscape). Typed text comes from SDL
// text input in a window, or from scripted input.

#include <string>
#include <vector>

class ShellView;

struct ShellRect
{
    float x = 0, y = 0, width = 0, height = 0;
};

class ShellTextInput;

class ShellTextInputDelegate
{
public:
    virtual ~ShellTextInputDelegate() = default;
    // Return on a one-line field (and Done on a multi-line view); true lets
    // the keyboard go.
    virtual bool textFieldShouldReturn(ShellTextInput& input) = 0;
    // Escape.
    virtual void textInputCancel(ShellTextInput& input) = 0;
};

class ShellTextInput
{
public:
    enum Kind
    {
        kTextField,
        kTextView,
    };

    ShellTextInput(Kind kind, ShellRect frame) : kind(kind), frame(frame) {}
    ~ShellTextInput();

    const Kind kind;
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    int returnKeyType = 0;
    bool secureTextEntry = false;
    float fontSize = 17.0f;
    int borderStyle = 0;
    int clearButtonMode = 0;
    ShellRect frame;
    bool hidden = false;
    // The view it is shown in, or null.
    ShellView* superview = nullptr;
    ShellTextInputDelegate* delegate = nullptr;

    void BecomeFirstResponder();
    void ResignFirstResponder();
    bool IsFirstResponder() const;
};

struct ShellToolbar
{
    enum Item
    {
        kDoneItem = 0,
        kCancelItem = 1,
        // The one-line field as a custom item.
        kTextFieldItem = 100,
    };
    ShellRect frame;
    bool hidden = false;
    std::vector<int> items;
    ShellView* superview = nullptr;
};

class ShellKeyboardObserver
{
public:
    virtual ~ShellKeyboardObserver() = default;
    // Frames in the main view's coordinates.
    virtual void keyboardDidShow(const ShellRect& endFrame) = 0;
    virtual void keyboardWillHide() = 0;
    virtual void keyboardDidChangeFrame(const ShellRect& endFrame) = 0;
};

class ShellKeyboard
{
public:
    static constexpr float kPortraitHeight = 216.0f;
    static constexpr float kLandscapeHeight = 162.0f;

    static ShellKeyboard& Shared();

    // The view the keyboard covers the bottom of.
    void SetMainView(ShellView* view) { m_MainView = view; }
    void SetObserver(ShellKeyboardObserver* observer) { m_Observer = observer; }
    // SDL text input follows the keyboard when there is a window.
    void SetUsesWindowTextInput(bool uses) { m_WindowTextInput = uses; }

    bool IsVisible() const { return m_FirstResponder != nullptr; }
    ShellTextInput* GetFirstResponder() const { return m_FirstResponder; }
    ShellRect GetFrame() const;

    // Typing into the first responder.
    void InsertText(const std::string& utf8);
    void DeleteBackward();
    // Return: Done for a one-line field; a line break when shifted in a
    // multi-line view, Done otherwise.
    void PressReturn(bool shifted = false);
    void PressEscape();
    // The main view changed its size or orientation: the keyboard moves.
    void Relayout();

    // From ShellTextInput.
    void OnBecomeFirstResponder(ShellTextInput& input);
    void OnResignFirstResponder(ShellTextInput& input);

private:
    ShellView* m_MainView = nullptr;
    ShellKeyboardObserver* m_Observer = nullptr;
    ShellTextInput* m_FirstResponder = nullptr;
    bool m_WindowTextInput = false;
};
