/*
 * Forwards the keyboard calls to one delegate and answers with neutral values while there is none.
 * The pointer itself is kept, so the delegate must outlive its installation. Only that pointer is
 * tested before a call, so a delegate has to fill each function it is asked for.
 */
#include "Runtime/Player/OnScreenKeyboard.h"

namespace
{
const OnScreenKeyboardDelegate* gKeyboard = nullptr;
}

void SetOnScreenKeyboardDelegate(const OnScreenKeyboardDelegate* keyboard)
{
    gKeyboard = keyboard;
}

void ShowOnScreenKeyboard(const OnScreenKeyboardSettings& settings, const char* initialText, const std::string& placeholder)
{
    if (gKeyboard != nullptr)
        gKeyboard->show(settings, initialText, placeholder);
}

void HideOnScreenKeyboardInput()
{
    if (gKeyboard != nullptr)
        gKeyboard->hide();
}

std::string GetOnScreenKeyboardText()
{
    return gKeyboard != nullptr ? gKeyboard->getText() : std::string();
}

bool IsOnScreenKeyboardActive()
{
    return gKeyboard != nullptr && gKeyboard->isActive();
}

bool IsOnScreenKeyboardDone()
{
    return gKeyboard != nullptr && gKeyboard->isDone();
}

void SetOnScreenKeyboardHideInput(bool hide)
{
    if (gKeyboard != nullptr)
        gKeyboard->setHideInput(hide);
}
