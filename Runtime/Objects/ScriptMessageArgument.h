#pragma once

// The one value that native code sends with a message to a script method: an
// integer, a float, a text or an array of such values (copied deeply).

#include <cstdint>
#include <string>
#include <vector>

struct ScriptMessageArgument
{
    enum Type : int32_t
    {
        kNone = 0,
        kInteger = 2,
        kFloat = 3,
        kText = 4,
        kArray = 5
    };

    int32_t type = kNone;
    int32_t integerValue = -1;
    float floatValue = -1.0f;
    std::string textValue;
    std::vector<ScriptMessageArgument> elements;

    static ScriptMessageArgument Text(const char* text)
    {
        ScriptMessageArgument argument;
        argument.type = kText;
        argument.textValue = text != nullptr ? text : "";
        return argument;
    }
};
