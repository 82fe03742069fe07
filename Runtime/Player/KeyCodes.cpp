/*
 * Builds two maps, code to name and name to code, from a fixed list and several numbered runs, and
 * answers lookups from them. The code map is filled first and the name map is derived by walking
 * it, so the two agree. Both sit behind global pointers that are null before InitKeyNameTables and
 * after CleanupKeyNameTables; lookups at such times answer as for an unknown key.
 */
#include "Runtime/Player/KeyCodes.h"

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/MemoryManager.h"

#include <cstdio>
#include <functional>
#include <map>

namespace
{
typedef std::map<int, std::string, std::less<int>,
                 LabeledStlAllocator<std::pair<const int, std::string>, kMemResourceId>>
    CodeToNameMap;
typedef std::map<std::string, int, std::less<std::string>,
                 LabeledStlAllocator<std::pair<const std::string, int>, kMemResourceId>>
    NameToCodeMap;

CodeToNameMap* gCodeToName = nullptr;
NameToCodeMap* gNameToCode = nullptr;

struct FixedKeyName
{
    int code;
    const char* name;
};

// Named codes outside the generated runs (letters, digits, "world n",
// function keys and joystick buttons are filled in by loops).
const FixedKeyName kFixedNames[] = {
    {8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"}, {27, "escape"},
    {32, "space"}, {33, "!"}, {34, "\""}, {35, "#"}, {36, "$"},
    {38, "&"}, {39, "'"}, {40, "("}, {41, ")"}, {42, "*"}, {43, "+"}, {44, ","}, {45, "-"},
    {46, "."}, {47, "/"},
    {58, ":"}, {59, ";"}, {60, "<"}, {61, "="}, {62, ">"}, {63, "?"}, {64, "@"},
    {91, "["}, {92, "\\"}, {93, "]"}, {94, "^"}, {95, "_"}, {96, "`"},
    {127, "delete"},
    {266, "[.]"}, {267, "[/]"}, {268, "[*]"}, {269, "[-]"}, {270, "[+]"},
    {271, "enter"}, {272, "equals"},
    {273, "up"}, {274, "down"}, {275, "right"}, {276, "left"},
    {277, "insert"}, {278, "home"}, {279, "end"}, {280, "page up"}, {281, "page down"},
    {300, "numlock"}, {301, "caps lock"}, {302, "scroll lock"},
    {303, "right shift"}, {304, "left shift"}, {305, "right ctrl"}, {306, "left ctrl"},
    {307, "right alt"}, {308, "left alt"}, {309, "right cmd"}, {310, "left cmd"},
    {311, "left super"}, {312, "right super"}, {313, "alt gr"},
    {314, "compose"}, {315, "help"}, {316, "print screen"}, {317, "sys req"}, {318, "break"},
    {319, "menu"}, {320, "power"}, {321, "euro"}, {322, "undo"},
};

// A map insert does not overwrite, so the first name given to a code stays. The fixed list is
// inserted before the numbered runs.
void InsertName(int code, std::string name)
{
    gCodeToName->insert(CodeToNameMap::value_type(code, std::move(name)));
}

void InsertFormattedName(int code, const char* format, int first, int second = 0)
{
    // The longest generated name, "joystick 11 button 19", takes 21 characters and the terminator.
    // Formats with a single number ignore the second argument.
    char name[32];
    std::snprintf(name, sizeof(name), format, first, second);
    InsertName(code, name);
}
} // namespace

void InitKeyNameTables()
{
    if (gCodeToName != nullptr)
        return;
    gCodeToName = ARDYN_NEW(CodeToNameMap, kMemResource)();
    gNameToCode = ARDYN_NEW(NameToCodeMap, kMemResource)();

    for (const FixedKeyName& entry : kFixedNames)
        InsertName(entry.code, entry.name);
    for (int digit = 0; digit <= 9; ++digit)
    {
        InsertName('0' + digit, std::string(1, char('0' + digit)));
        // Digit 7 gets code 55 as "7" and code 263 as "[7]".
        InsertFormattedName(256 + digit, "[%d]", digit);
    }
    for (char letter = 'a'; letter <= 'z'; ++letter)
        InsertName(letter, std::string(1, letter));
    // Runs from 160 to 255 and ends right below "[0]" at 256.
    for (int n = 0; n <= 95; ++n)
        InsertFormattedName(160 + n, "world %d", n);
    // Counting starts at 1, so "f1" is 282, just after "page down" at 281, and "f15" is 296.
    for (int n = 1; n <= 15; ++n)
        InsertFormattedName(281 + n, "f%d", n);
    // Fills 323 to 329; the next code, 330, already belongs to the first joystick button.
    for (int button = 0; button <= 6; ++button)
        InsertFormattedName(kFirstMouseButtonKeyCode + button, "mouse %d", button);

    for (int group = 0; group < kJoystickButtonGroups; ++group)
    {
        for (int button = 0; button < kJoystickButtonsPerGroup; ++button)
        {
            // For example, group 2 and button 3 give 330 + 20 * 2 + 3 = 373, named "joystick 2
            // button 3".
            int code = kFirstJoystickButtonKeyCode + kJoystickButtonsPerGroup * group + button;
            if (group == 0)
                InsertFormattedName(code, "joystick button %d", button);
            else
                InsertFormattedName(code, "joystick %d button %d", group, button);
        }
    }

    // Every name occurs once, so each maps back to its single code.
    gNameToCode->clear();
    // The walk goes in ascending code order and assigns, so if a name were ever added twice, the
    // higher code would win.
    for (const CodeToNameMap::value_type& entry : *gCodeToName)
        (*gNameToCode)[entry.second] = entry.first;
}

void CleanupKeyNameTables()
{
    ARDYN_DELETE(gCodeToName, kMemResource);
    ARDYN_DELETE(gNameToCode, kMemResource);
    // Null pointers send the lookups back to their empty answers and let a later InitKeyNameTables
    // build the tables again.
    gCodeToName = nullptr;
    gNameToCode = nullptr;
}

int KeyCodeFromString(const std::string& name)
{
    if (gNameToCode == nullptr)
        return 0;
    NameToCodeMap::const_iterator found = gNameToCode->find(name);
    return found == gNameToCode->end() ? 0 : found->second;
}

std::string KeyCodeToString(int keyCode)
{
    if (gCodeToName == nullptr)
        return std::string();
    CodeToNameMap::const_iterator found = gCodeToName->find(keyCode);
    return found == gCodeToName->end() ? std::string() : found->second;
}
