#pragma once

#include <cstdint>

#include "Runtime/Shaders/FastPropertyName.h"

namespace Quorvane
{
class PropertySheet;
}

// Where the value of a property for one draw came from.
enum ValueSource : unsigned
{
    kValueFromSheet = 0,
    kValueFromGlobalSheet = 1,
    kValueFromBuiltin = 2,
    kValueNoProperty = 3,
    kValueNotFound = 4
};

// Built-in parameters of the device first (tagged IDs), then the draw's sheet,
// then the global sheet, else a shared default.
const float* FindFloatValue(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                            ValueSource& source);
const float* FindVectorValue(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                             ValueSource& source);
// A sheet's array answers when it holds at least wantedCount floats (or more
// than a matrix is wanted); the default is the identity matrix.
const float* FindArrayValue(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                            int wantedCount, int& outCount, ValueSource& source);
const uint32_t* FindBufferValue(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                                ValueSource& source);
