#pragma once

#include <string>

// What a script's on-screen keyboard object owns: the settings it was opened
// with, so that it can be shown again.
struct KeyboardRecord
{
    int keyboardType = 0;
    std::string placeholder;
    bool autocorrection = false;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
};

KeyboardRecord* CreateKeyboardRecord();
void DestroyKeyboardRecord(KeyboardRecord* record);
