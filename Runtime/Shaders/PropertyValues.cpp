/*
 * Resolves a property name to the value a draw should use. Tagged names go to the device's
 * built-ins; others try the given sheet, then the global sheet, then a constant default. The value
 * lookups return a usable pointer even when nothing was found, so callers must test the reported
 * source to detect absence. Texture lookup also requires each candidate to fit the wanted
 * dimension and goes on searching when it does not. Results point into the sheets, the device's
 * values or statics here, so use them before that storage changes.
 */
#include "Runtime/Shaders/PropertyValues.h"

#include <algorithm>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
const float kZeroValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
const uint32_t kZeroBuffer = 0;
// Has sixteen elements, which is why the callers that hand it out limit their count to 16.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Tagged IDs are 0x40000000 and above as unsigned; -1 is tested first.
bool IsTagged(const FastPropertyName& name)
{
    // As unsigned, -1 is 0xFFFFFFFF and passes this test, so every caller has to rule it out
    // separately.
    return uint32_t(name.index) >= 0x40000000u;
}

// An index past the device's vectors yields zeros. The result has four floats, so it serves a
// float lookup too, which reads just the first.
const float* BuiltinVector(const FastPropertyName& name)
{
    const int index = name.BuiltinIndex();
    if (index >= kShaderVecCount)
        return kZeroValue;
    return &GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index).x;
}

const float* SheetArray(const Quorvane::PropertySheet* sheet, const FastPropertyName& name, int wantedCount,
                        int& outCount)
{
    if (sheet == nullptr)
        return nullptr;
    int count = 0;
    const float* values = sheet->GetArray(name, count);
    // Up to 16 wanted floats must all be present, so a matrix is never partly filled: 12 stored
    // for 16 wanted counts as absent. Above 16 a shorter array is accepted, so 20 stored for 64
    // wanted gives a count of 20.
    if (values == nullptr || (wantedCount <= 16 && count < wantedCount))
        return nullptr;
    outCount = std::min(count, wantedCount);
    return values;
}
} // namespace

const float* FindFloatValue(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                            ValueSource& source)
{
    if (name.index == -1)
    {
        source = kValueNoProperty;
        return kZeroValue;
    }
    // Tagged names never reach the sheets, so a value stored in a sheet under such a name is not
    // seen here.
    if (IsTagged(name))
    {
        source = kValueFromBuiltin;
        return BuiltinVector(name);
    }
    if (const float* value = sheet.FindFloat(name))
    {
        source = kValueFromSheet;
        return value;
    }
    const Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    if (const float* value = global != nullptr ? global->FindFloat(name) : nullptr)
    {
        source = kValueFromGlobalSheet;
        return value;
    }
    source = kValueNotFound;
    return kZeroValue;
}

// Same order as FindFloatValue, but searches the vector maps; a plain float of the same name is
// not found, which is why GetFloats asks for both.
const float* FindVectorValue(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                             ValueSource& source)
{
    if (name.index == -1)
    {
        source = kValueNoProperty;
        return kZeroValue;
    }
    if (IsTagged(name))
    {
        source = kValueFromBuiltin;
        return BuiltinVector(name);
    }
    if (const Vector4f* value = sheet.FindVector(name))
    {
        source = kValueFromSheet;
        return &value->x;
    }
    const Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    if (const Vector4f* value = global != nullptr ? global->FindVector(name) : nullptr)
    {
        source = kValueFromGlobalSheet;
        return &value->x;
    }
    source = kValueNotFound;
    return kZeroValue;
}

// Every path sets outCount, and it never exceeds wantedCount. The default is the identity, cut to
// the wanted length: 12 wanted gives its first 12 floats.
const float* FindArrayValue(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                            int wantedCount, int& outCount, ValueSource& source)
{
    if (name.index == -1)
    {
        source = kValueNoProperty;
        outCount = std::min(wantedCount, 16);
        return kIdentity;
    }
    if (IsTagged(name))
    {
        source = kValueFromBuiltin;
        outCount = std::min(wantedCount, 16);
        const int index = name.BuiltinIndex();
        if (index >= kShaderMatCount)
            return kIdentity;
        return GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(index).GetPtr();
    }
    if (const float* values = SheetArray(&sheet, name, wantedCount, outCount))
    {
        source = kValueFromSheet;
        return values;
    }
    // Also reached when the sheet has the array but too few values for the request, so a longer
    // global array can take its place.
    if (const float* values = SheetArray(Quorvane::GetGlobalProperties(), name, wantedCount, outCount))
    {
        source = kValueFromGlobalSheet;
        return values;
    }
    source = kValueNotFound;
    outCount = std::min(wantedCount, 16);
    return kIdentity;
}

const uint32_t* FindBufferValue(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                                ValueSource& source)
{
    if (name.index == -1)
    {
        source = kValueNoProperty;
        return &kZeroBuffer;
    }
    const uint32_t* value = sheet.GetBufferValue(name);
    // A handle of 0 means no buffer, so a sheet that stores 0 does not hide a global buffer.
    if (*value != 0)
    {
        source = kValueFromSheet;
        return value;
    }
    const Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    value = global != nullptr ? global->GetBufferValue(name) : &kZeroBuffer;
    if (*value != 0)
    {
        source = kValueFromGlobalSheet;
        return value;
    }
    source = kValueNotFound;
    return &kZeroBuffer;
}

// Returns null for an index out of range. The result is shared: each call for the same index fills
// the same mirror again from the device's current state, so do not keep it as a snapshot.
TexEnv* GetBuiltinTexEnv(int index)
{
    if (index < 0 || index >= kBuiltinTexEnvCount)
        return nullptr;
    // The device keeps its built-in environments in its own record; the
    // lookups hand out environments, so each is mirrored on demand.
    static TexEnv mirrors[kBuiltinTexEnvCount];
    const BuiltinTexEnv& builtin = GetGfxDevice().GetBuiltinParamValues().GetTexEnvParam(index);
    TexEnv& mirror = mirrors[index];
    mirror.SetTexture(builtin.textureID, builtin.dimension, nullptr, nullptr);
    mirror.SetDeclaredDimension(builtin.dimension);
    mirror.SetTexGen(builtin.texGen);
    if (builtin.identityMatrix)
        mirror.SetIdentityMatrix();
    else
        mirror.SetMatrix(builtin.matrix.GetPtr());
    return &mirror;
}

namespace
{
// An environment without a texture does not fit, even when any dimension is wanted; that lets the
// search move on from a property that was declared but never assigned.
bool Fits(const TexEnv* texEnv, int wantedDimension)
{
    return texEnv != nullptr && texEnv->GetAssignedTextureID() != 0 &&
           (wantedDimension == kTexEnvDimAny || texEnv->GetDimension() == wantedDimension);
}

TexEnv* GlobalTexEnv(const FastPropertyName& name)
{
    const Quorvane::PropertySheet* global = Quorvane::GetGlobalProperties();
    return global != nullptr ? global->FindTexEnv(name) : nullptr;
}
} // namespace

// Never returns null. The source is set before each candidate is tested and overwritten by the
// next step, so on return it names the step that supplied the result.
TexEnv* FindTexEnvForProgram(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                             int wantedDimension, ValueSource& source)
{
    if (IsTagged(name) && name.index != -1)
    {
        source = kValueFromBuiltin;
        TexEnv* builtin = GetBuiltinTexEnv(name.BuiltinIndex());
        // A built-in that does not fit is not final: the search continues below with the same
        // name.
        if (Fits(builtin, wantedDimension))
            return builtin;
    }
    if (TexEnv* own = sheet.FindTexEnv(name))
    {
        source = kValueFromSheet;
        if (Fits(own, wantedDimension))
            return own;
        // The sheet's environment exists but does not fit, so the default property it names is
        // tried next, before the global sheet is asked for the original name.
        const FastPropertyName defaultName(own->GetDefaultPropertyID());
        if (defaultName.index != -1)
        {
            if (!IsTagged(defaultName))
            {
                source = kValueFromGlobalSheet;
                TexEnv* global = GlobalTexEnv(defaultName);
                if (Fits(global, wantedDimension))
                    return global;
            }
            else
            {
                source = kValueFromBuiltin;
                TexEnv* builtin = GetBuiltinTexEnv(defaultName.BuiltinIndex());
                if (Fits(builtin, wantedDimension))
                    return builtin;
            }
        }
    }
    source = kValueFromGlobalSheet;
    TexEnv* global = GlobalTexEnv(name);
    if (Fits(global, wantedDimension))
        return global;
    source = kValueNotFound;
    TexEnv* fallback = GetDefaultTexEnv(wantedDimension);
    // Outside the runtime's lifetime the defaults do not exist; an
    // environment of its own keeps the answer non-null.
    static TexEnv none;
    return fallback != nullptr ? fallback : &none;
}

// Describes the first environment found without a fit test, so one with no texture still answers,
// and default properties are not followed. Both outputs are -1 when there is none.
void GetTexEnvDimensionAndTexGen(const Quorvane::PropertySheet& sheet, const FastPropertyName& name,
                                 int& outDimension, int& outTexGen)
{
    const TexEnv* texEnv = nullptr;
    if (IsTagged(name) && name.index != -1)
        texEnv = GetBuiltinTexEnv(name.BuiltinIndex());
    else if ((texEnv = sheet.FindTexEnv(name)) == nullptr)
        texEnv = GlobalTexEnv(name);
    if (texEnv == nullptr)
    {
        outDimension = outTexGen = -1;
        return;
    }
    outDimension = texEnv->GetDimension();
    outTexGen = texEnv->GetTexGen();
}
