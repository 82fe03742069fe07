/*
 * Routes typing to the one input that is first responder and tells an observer where the
 * keyboard's strip lies. Inputs keep no focus state of their own: they ask the shared keyboard,
 * whose responder pointer also decides whether the keyboard counts as visible. Edits change the
 * responder's text directly, while Return and Escape go through its delegate.
 */
#include "Platform/Shell/TextInput.h"

#include <SDL.h>

#include "Platform/Shell/ShellView.h"

ShellTextInput::~ShellTextInput()
{
    // Clears the keyboard's pointer to this input before it dangles; nothing happens when another
    // input has the focus.
    ResignFirstResponder();
}

void ShellTextInput::BecomeFirstResponder()
{
    ShellKeyboard::Shared().OnBecomeFirstResponder(*this);
}

void ShellTextInput::ResignFirstResponder()
{
    ShellKeyboard::Shared().OnResignFirstResponder(*this);
}

bool ShellTextInput::IsFirstResponder() const
{
    return ShellKeyboard::Shared().GetFirstResponder() == this;
}

ShellKeyboard& ShellKeyboard::Shared()
{
    static ShellKeyboard keyboard;
    return keyboard;
}

ShellRect ShellKeyboard::GetFrame() const
{
    ShellRect frame;
    if (m_MainView == nullptr)
        return frame;
    const float width = m_MainView->GetBoundsWidth();
    const float height = m_MainView->GetBoundsHeight();
    frame.width = width;
    frame.height = width > height ? kLandscapeHeight : kPortraitHeight;
    // A hidden keyboard sits just below the view. In a 320 x 480 view y is 264 when shown and 480
    // when hidden; a square view takes the portrait height.
    frame.y = m_FirstResponder != nullptr ? height - frame.height : height;
    return frame;
}

void ShellKeyboard::OnBecomeFirstResponder(ShellTextInput& input)
{
    if (m_FirstResponder == &input)
        return;
    // Taken before the pointer changes: when focus passes from one input to another, text input
    // keeps running and the observer hears a frame change, not a second show.
    const bool wasVisible = m_FirstResponder != nullptr;
    m_FirstResponder = &input;
    if (m_WindowTextInput && !wasVisible)
        SDL_StartTextInput();
    if (m_Observer != nullptr)
    {
        if (wasVisible)
            m_Observer->keyboardDidChangeFrame(GetFrame());
        else
            m_Observer->keyboardDidShow(GetFrame());
    }
}

void ShellKeyboard::OnResignFirstResponder(ShellTextInput& input)
{
    if (m_FirstResponder != &input)
        return;
    // Told while the responder is still set, so GetFrame gives the shown frame here and the hidden
    // one in the call below.
    if (m_Observer != nullptr)
        m_Observer->keyboardWillHide();
    m_FirstResponder = nullptr;
    if (m_WindowTextInput)
        SDL_StopTextInput();
    if (m_Observer != nullptr)
        m_Observer->keyboardDidChangeFrame(GetFrame());
}

void ShellKeyboard::InsertText(const std::string& utf8)
{
    if (m_FirstResponder == nullptr)
        return;
    std::string text = utf8;
    // A one-line field takes no line breaks.
    if (m_FirstResponder->kind == ShellTextInput::kTextField)
    {
        for (char& c : text)
        {
            // Replacing single bytes cannot split a character, since UTF-8 uses no byte below 0x80
            // inside a longer one. "\r\n" becomes two spaces.
            if (c == '\n' || c == '\r')
                c = ' ';
        }
    }
    m_FirstResponder->text += text;
}

void ShellKeyboard::DeleteBackward()
{
    if (m_FirstResponder == nullptr || m_FirstResponder->text.empty())
        return;
    std::string& text = m_FirstResponder->text;
    // One whole UTF-8 character.
    size_t end = text.size() - 1;
    // Bytes of the form 10xxxxxx continue a character, so the loop steps back to its lead byte:
    // for C3 A9, end goes from 1 to 0 and both bytes go.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

void ShellKeyboard::PressReturn(bool shifted)
{
    ShellTextInput* input = m_FirstResponder;
    if (input == nullptr)
        return;
    if (input->kind == ShellTextInput::kTextView && shifted)
    {
        input->text += '\n';
        return;
    }
    // Without a delegate the keyboard stays up. If the delegate moved the focus to another input,
    // the resign does nothing.
    if (input->delegate != nullptr && input->delegate->textFieldShouldReturn(*input))
        input->ResignFirstResponder();
}

void ShellKeyboard::PressEscape()
{
    ShellTextInput* input = m_FirstResponder;
    if (input != nullptr && input->delegate != nullptr)
        input->delegate->textInputCancel(*input);
}

void ShellKeyboard::Relayout()
{
    if (m_FirstResponder != nullptr && m_Observer != nullptr)
        m_Observer->keyboardDidChangeFrame(GetFrame());
}
