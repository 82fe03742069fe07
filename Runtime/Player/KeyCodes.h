#pragma once

// Numeric codes of keys, mouse buttons and joystick buttons, and the two
// process-wide tables that translate them to and from the names used by
// stored input settings and by the host's game-controller reports.

#include <string>

enum
{
    kFirstMouseButtonKeyCode = 323,    // "mouse 0"; button b is 323 + b
    kFirstJoystickButtonKeyCode = 330, // "joystick button 0"
    kJoystickButtonGroups = 12,        // group 0 = any joystick, 1 to 11 = one joystick each
    kJoystickButtonsPerGroup = 20,
    // One past the highest code ("joystick 11 button 19" = 569): the size of
    // the input manager's key bit sets.
    kKeyCodeCount = kFirstJoystickButtonKeyCode + kJoystickButtonGroups * kJoystickButtonsPerGroup,
};

// Builds both tables; a second call returns at once. Run by the input
// manager's class initialisation, before any input manager exists.
void InitKeyNameTables();
// Destroys both tables (the input manager's class clean-up).
void CleanupKeyNameTables();

// Exact, case-sensitive lookup; 0 (no key) for a name that is not in the table.
int KeyCodeFromString(const std::string& name);
// The name of a code, or "" when the code has none.
std::string KeyCodeToString(int keyCode);
