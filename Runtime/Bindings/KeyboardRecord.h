#pragma once

#include <string>

typedef struct _MonoObject MonoObject;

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
// Frees the record a managed keyboard object owns and clears its pointer, so
// that it is never freed twice; nothing for null or an object without one.
void DestroyOwnedKeyboardRecord(MonoObject* self);
