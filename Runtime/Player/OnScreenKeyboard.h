#pragma once

#include <string>

// The host's on-screen keyboard, as the keyboard calls drive it. The host
// installs its delegate at start-up; until it does there is no keyboard: show
// and hide do nothing, the text is empty and it is neither active nor done.
struct OnScreenKeyboardSettings
{
    int keyboardType;
    bool autocorrection;
    bool multiline;
    bool secure;
    bool alert;
};

struct OnScreenKeyboardDelegate
{
    // initialText null: none.
    void (*show)(const OnScreenKeyboardSettings& settings, const char* initialText, const std::string& placeholder);
    void (*hide)();
    std::string (*getText)();
    bool (*isActive)();
    bool (*isDone)();
    void (*setHideInput)(bool hide);
};

// Null restores "no keyboard".
void SetOnScreenKeyboardDelegate(const OnScreenKeyboardDelegate* keyboard);

void ShowOnScreenKeyboard(const OnScreenKeyboardSettings& settings, const char* initialText, const std::string& placeholder);
void HideOnScreenKeyboardInput();
std::string GetOnScreenKeyboardText();
bool IsOnScreenKeyboardActive();
bool IsOnScreenKeyboardDone();
void SetOnScreenKeyboardHideInput(bool hide);
