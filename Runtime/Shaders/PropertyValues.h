#pragma once

#include <cstdint>

#include "Runtime/Shaders/FastPropertyName.h"

class TexEnv;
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
// The environment a program binds for a texture property of the wanted
// dimension (5: any): the first that holds a texture of that dimension of the
// device's built-in one, the sheet's, its default property's and the global
// sheet's; else the default environment of the dimension. Never null.
TexEnv* FindTexEnvForProgram(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                             int wantedDimension, ValueSource& source);
// -1 for both when no environment has the property.
void GetTexEnvDimensionAndTexGen(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                                 int& outDimension, int& outTexGen);
// The device's built-in texture environment at the index as a TexEnv.
TexEnv* GetBuiltinTexEnv(int index);
