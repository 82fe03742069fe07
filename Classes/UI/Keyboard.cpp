/*
 * Runs one shared on-screen keyboard and offers it to the engine and to managed keyboard objects.
 * KeyboardDelegate::show fills in the chosen input and has showUI make it first responder; the
 * system keyboard's callbacks then place the toolbar and input, and hide ends the session. Callers
 * poll the active and done flags and fetch the text, which outlives the hiding. The free functions
 * wrap that instance, and a table of them is handed to the engine. Each NativeTouchKeyboard stores
 * its options but drives the same shared keyboard, so the last one to open it decides what is
 * shown.
 */
#include "Classes/UI/Keyboard.h"

#include "Classes/ArdynAppController.h"
#include "Classes/UI/ArdynView.h"
#include "Classes/Ardyn/ScreenMetrics.h"
#include "Platform/Shell/ShellView.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/OnScreenKeyboard.h"

namespace
{
KeyboardDelegate* gInstance = nullptr;

// Kept outside the delegate, so a request made before any keyboard exists still counts when one is
// shown. "changed" marks a request that updateInputHidden has not yet taken in.
struct HideInputRequest
{
    bool requested = false;
    bool changed = false;
};
HideInputRequest gHideInput;

ShellView* MainView()
{
    return GetArdynView();
}

// The smallest rectangle around both: a toolbar at y 216, 48 high, and a keyboard at y 264, 216
// high, give y 216 and height 264.
ShellRect Union(const ShellRect& a, const ShellRect& b)
{
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}
} // namespace

KeyboardDelegate::KeyboardDelegate()
    : m_TextView(ShellTextInput::kTextView, {0, 0, 480, 30}), m_TextField(ShellTextInput::kTextField, {0, 0, 120, 30})
{
    if (gInstance != nullptr)
        AssertString("You can have only one instance of KeyboardDelegate");
    m_TextView.fontSize = 18.0f;
    m_TextView.hidden = true;
    m_TextView.delegate = this;
    m_TextField.fontSize = 20.0f;
    m_TextField.borderStyle = 3;
    m_TextField.clearButtonMode = 1;
    m_TextField.delegate = this;
    m_Toolbar.frame = {0, 160, 320, 64};
    m_Toolbar.hidden = true;
    ShellKeyboard::Shared().SetObserver(this);
}

KeyboardDelegate::~KeyboardDelegate()
{
    // The observer goes first, so that resigning below cannot send keyboard events to an object
    // being destroyed.
    ShellKeyboard::Shared().SetObserver(nullptr);
    m_TextView.ResignFirstResponder();
    m_TextField.ResignFirstResponder();
}

void KeyboardDelegate::Initialize()
{
    if (gInstance != nullptr)
    {
        AssertString("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    gInstance = new KeyboardDelegate;
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (gInstance == nullptr)
        gInstance = new KeyboardDelegate;
    return *gInstance;
}

KeyboardDelegate* KeyboardDelegate::InstanceIfAny()
{
    return gInstance;
}

void KeyboardDelegate::Destroy()
{
    delete gInstance;
    gInstance = nullptr;
    // The hide request lives outside the instance and has to be reset separately, or the next
    // keyboard would inherit it.
    gHideInput = HideInputRequest();
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = gInstance;
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    // The one-line field is an item of the toolbar and disappears with it; the multi-line view is
    // separate and needs hiding itself.
    if (keyboard->m_Multiline && keyboard->m_InputView != nullptr)
        keyboard->m_InputView->hidden = true;
    keyboard->m_Toolbar.hidden = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = gInstance;
    if (keyboard == nullptr || !keyboard->m_Active || keyboard->m_InputView == nullptr)
        return;
    if (keyboard->m_Multiline)
        keyboard->m_InputView->hidden = false;
    keyboard->m_Toolbar.hidden = keyboard->m_InputHidden;
    // Laid out anew for the new orientation.
    keyboard->m_InputView->ResignFirstResponder();
    keyboard->m_InputView->BecomeFirstResponder();
}

void KeyboardDelegate::show(const KeyboardShowParam& param)
{
    // Closes the earlier session so that its input resigns and is detached. hide sets m_Done,
    // which is why the flags are reset further down.
    if (m_Active)
        hide();
    // Copied because getText returns it after a cancel. The pointers in param need to live only as
    // long as this call.
    m_InitialText = param.text != nullptr ? param.text : "";
    m_Multiline = param.multiline;
    ShellTextInput& input = m_Multiline ? m_TextView : m_TextField;
    if (!m_Multiline)
        m_TextField.placeholder = param.placeholder != nullptr ? param.placeholder : "";
    input.text = m_InitialText;
    input.keyboardType = param.keyboardType;
    input.autocorrectionType = param.autocorrectionType;
    input.secureTextEntry = param.secure;
    input.keyboardAppearance = param.keyboardAppearance;
    m_KeyboardType = param.keyboardType;

    m_InputView = &input;
    if (m_Multiline)
        m_Toolbar.items = {ShellToolbar::kDoneItem, ShellToolbar::kCancelItem};
    else
        m_Toolbar.items = {ShellToolbar::kTextFieldItem, ShellToolbar::kDoneItem, ShellToolbar::kCancelItem};

    // Reads m_KeyboardType and m_Multiline, so both must be set by now.
    shouldHideInput(gHideInput.requested);
    // Stays hidden until the keyboard's frame is known; positionInput then places it and
    // updateInputHidden decides whether it shows.
    m_Toolbar.hidden = true;
    m_Done = false;
    m_Canceled = false;
    // Set before the keyboard is on screen, so a script that polls right after opening already
    // sees it as active.
    m_Active = true;

    ArdynAppController* controller = ArdynAppController::Get();
    // With an application the opening is left to its run loop; without one it happens right here.
    if (controller != nullptr && controller->application() != nullptr)
        controller->application()->GetRunLoop().PerformSoon([this] { showUI(); });
    else
        showUI();
}

void KeyboardDelegate::showUI()
{
    ShellView* view = MainView();
    ShellKeyboard::Shared().SetMainView(view);
    m_Toolbar.superview = view;
    // The one-line field gets no parent view of its own, as it is shown through the toolbar.
    if (m_Multiline && m_InputView != nullptr)
        m_InputView->superview = view;
    if (m_InputView != nullptr)
        m_InputView->BecomeFirstResponder();
}

void KeyboardDelegate::shouldHideInput(bool flag)
{
    // Stores the decision instead of answering it. A request takes effect for a one-line input of
    // a listed type: type 7 is hidden, type 4 stays visible, and a multi-line input is never
    // hidden.
    const bool hideableType = m_KeyboardType == 0 || m_KeyboardType == 1 || m_KeyboardType == 2 ||
                              m_KeyboardType == 3 || m_KeyboardType == 7;
    m_InputHidden = !m_Multiline && flag && hideableType;
}

void KeyboardDelegate::updateInputHidden()
{
    if (gHideInput.changed)
    {
        shouldHideInput(gHideInput.requested);
        gHideInput.changed = false;
    }
    // With the toolbar hidden its Done item is out of reach, and the return key, handled in
    // textFieldShouldReturn, still ends the input.
    m_TextField.returnKeyType = m_InputHidden ? 9 : 0;
    m_Toolbar.hidden = m_InputHidden;
}

void KeyboardDelegate::keyboardDidShow(const ShellRect& endFrame)
{
    // No input has been shown through this class yet, so there is nothing to place.
    if (m_InputView == nullptr)
        return;
    // The end frame is in the main view's coordinates already; without a
    // main view there is nothing to place against.
    const ShellRect converted = MainView() != nullptr ? endFrame : ShellRect();
    positionInput(converted, converted.x, converted.y);
    m_Active = true;
}

void KeyboardDelegate::keyboardDidChangeFrame(const ShellRect& endFrame)
{
    m_Active = true;
    ShellView* view = MainView();
    const ShellRect converted = view != nullptr ? endFrame : ShellRect();
    const float height = view != nullptr ? view->GetBoundsHeight() : 0.0f;
    // A keyboard whose top is at or below the view's bottom edge has left the screen: y 480 in a
    // view 480 high counts as gone, y 264 does not. Without a main view both values are 0, which
    // counts as gone too.
    if (converted.y >= height)
    {
        m_Active = false;
        m_Toolbar.hidden = true;
        m_TextView.hidden = true;
        return;
    }
    positionInput(converted, converted.x, converted.y);
}

void KeyboardDelegate::keyboardWillHide()
{
    // Cleared ahead of the early return, so queryArea stops reporting the old keyboard in either
    // case.
    m_Area = ShellRect();
    if (m_InputView == nullptr)
        return;
    m_Toolbar.hidden = true;
    m_TextView.hidden = true;
    m_Active = false;
}

void KeyboardDelegate::positionInput(const ShellRect& keyboard, float x, float y)
{
    if (m_Multiline)
    {
        m_Toolbar.frame = {0, y - 48, keyboard.width, 48};
        const float h = ScreenDPI() > 300.0f ? 75.0f : 100.0f;
        // Stacked upwards from the keyboard's top edge: with y 264 and a density of 300 or less,
        // the toolbar starts at 216 and the text view at 116 with height 100.
        m_TextView.frame = {0, y - 48 - h, keyboard.width, h};
        m_TextView.hidden = false;
    }
    else
    {
        // The status bar is never shown here.
        const float statusBar = float(int(GetStatusBarHeight()));
        m_Toolbar.frame = {0, y - 48 - statusBar, keyboard.width, 48};
        m_TextField.frame.width = keyboard.width - 154;
    }
    m_Area = {x, y, keyboard.width, keyboard.height};
    // Comes after the frames are set, because it may make the toolbar visible.
    updateInputHidden();
}

ShellRect KeyboardDelegate::queryArea() const
{
    return m_Toolbar.hidden ? m_Area : Union(m_Area, m_Toolbar.frame);
}

void KeyboardDelegate::hide()
{
    // Clears the area and the active flag before the input resigns. m_InputView and its text are
    // kept, so getText still works after hiding.
    keyboardWillHide();
    if (m_InputView != nullptr)
    {
        m_InputView->ResignFirstResponder();
        if (m_Multiline)
            m_InputView->superview = nullptr;
    }
    m_Toolbar.superview = nullptr;
    m_Done = true;
}

std::string KeyboardDelegate::getText() const
{
    // After a cancel the edits are dropped: opened with "abc" and changed to "abcd", it answers
    // "abc".
    if (m_Canceled)
        return m_InitialText;
    return m_Multiline ? m_TextView.text : m_TextField.text;
}

void KeyboardDelegate::setText(const std::string& text)
{
    (m_Multiline ? m_TextView : m_TextField).text = text;
}

void KeyboardDelegate::textInputDone()
{
    hide();
}

bool KeyboardDelegate::textFieldShouldReturn(ShellTextInput& input)
{
    hide();
    return true;
}

void KeyboardDelegate::textInputCancel(ShellTextInput& input)
{
    // hide also sets m_Done, so a cancelled input counts as done and differs by this flag and the
    // text returned.
    m_Canceled = true;
    hide();
}

void ShowKeyboard(int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
                  const std::string& text, const std::string& placeholder)
{
    KeyboardShowParam param;
    // Plain pointers into the caller's strings; show copies them before it returns.
    param.text = text.c_str();
    param.placeholder = placeholder.c_str();
    param.keyboardType = keyboardType;
    param.autocorrectionType = autocorrection ? 0 : 1;
    param.keyboardAppearance = alert ? 1 : 0;
    param.multiline = multiline;
    param.secure = secure;
    KeyboardDelegate::Instance().show(param);
}

void HideKeyboard()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny())
        keyboard->hide();
}

void GetKeyboardText(std::string& text)
{
    // Creates the keyboard if there is none; TextForEngine checks first to avoid that.
    text = KeyboardDelegate::Instance().getText();
}

bool IsKeyboardActive()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny();
    return keyboard != nullptr && keyboard->active();
}

bool IsKeyboardDone()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfAny();
    return keyboard != nullptr && keyboard->done();
}

void SetKeyboardInputHidden(bool hidden)
{
    gHideInput.requested = hidden;
    // Recorded even with no keyboard open, in which case the next show picks it up; an active one
    // is updated at once.
    gHideInput.changed = true;
    if (IsKeyboardActive())
        KeyboardDelegate::Instance().updateInputHidden();
}

void HideKeyboardOnLevelLoad()
{
    HideKeyboard();
}

void NativeTouchKeyboard::Create(const std::string& text, int keyboardType, bool autocorrection, bool multiline,
                                 bool secure, bool alert, const std::string& placeholder)
{
    // The options are stored for SetActive, which reopens the keyboard with them; the text is not
    // among them.
    m_KeyboardType = keyboardType;
    m_Placeholder = placeholder;
    m_Autocorrection = autocorrection;
    m_Multiline = multiline;
    m_Secure = secure;
    m_Alert = alert;
    ShowKeyboard(keyboardType, autocorrection, multiline, secure, alert, text, placeholder);
}

void NativeTouchKeyboard::Destroy()
{
    m_Placeholder.clear();
    // clear alone may keep the memory allocated; this asks for it to be given back.
    m_Placeholder.shrink_to_fit();
}

std::string NativeTouchKeyboard::GetText() const
{
    std::string text;
    GetKeyboardText(text);
    return text;
}

void NativeTouchKeyboard::SetActive(bool active)
{
    if (active)
        ShowKeyboard(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, std::string(), m_Placeholder);
    else
        HideKeyboard();
}

namespace
{
void ShowForEngine(const OnScreenKeyboardSettings& settings, const char* initialText, const std::string& placeholder)
{
    ShowKeyboard(settings.keyboardType, settings.autocorrection, settings.multiline, settings.secure, settings.alert,
                 initialText != nullptr ? initialText : "", placeholder);
}

// Asking for the text makes no keyboard.
std::string TextForEngine()
{
    std::string text;
    if (KeyboardDelegate::InstanceIfAny() != nullptr)
        GetKeyboardText(text);
    return text;
}

// Handed over by address, so it needs static lifetime. The entries are matched by position and
// must follow the order of the struct's members.
const OnScreenKeyboardDelegate kEngineKeyboard = {ShowForEngine,    HideKeyboard,   TextForEngine,
                                                  IsKeyboardActive, IsKeyboardDone, SetKeyboardInputHidden};
} // namespace

void InstallEngineKeyboard()
{
    SetOnScreenKeyboardDelegate(&kEngineKeyboard);
}

void RemoveEngineKeyboard()
{
    SetOnScreenKeyboardDelegate(nullptr);
}
