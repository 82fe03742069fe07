/*
 * Holds the table that ties a clip's values to what they drive: one GenericBinding per bound
 * property, beside a separate list of object references. Each struct hands its members to a
 * templated Transfer under fixed names and in a fixed order, so one function serves every transfer
 * type it is instantiated with.
 */
#pragma once

// How the values of a clip's muscle data bind to properties: hashed paths
// and attributes, and the object references of its reference curves.

#include <cstdint>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/PPtr.h"

struct GenericBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
    PPtr<Object> script;
    uint16_t classID = 0;
    uint8_t customType = 0;
    uint8_t isPPtrCurve = 0;

    static const char* GetTypeString() { return "GenericBinding"; }
    // Without script the fields come to 4 + 4 + 2 + 1 + 1 = 12 bytes, which leaves 8 of the 20 for
    // the reference.
    static constexpr size_t kMinimumStoredSize = 20;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};

struct AnimationClipBindingConstant
{
    dynamic_array<GenericBinding> genericBindings = dynamic_array<GenericBinding>(kMemDynamicArrayId);
    dynamic_array<PPtr<Object>> pptrCurveMapping = dynamic_array<PPtr<Object>>(kMemDynamicArrayId);

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};
