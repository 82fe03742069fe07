/*
 * Values are grouped by kind, so reaching one takes two steps: its ValueConstant gives the kind
 * and an index, and these pick the array and the slot. A ValueArrayConstant is also what
 * MakeValueArray and MakeValueMask work from, so arrays and masks made from the same constant line
 * up slot by slot, which the masked copy and the blending functions depend on. The constants and
 * the value arrays can be serialised through their Transfer methods; masks have none and exist at
 * run time only.
 */
#pragma once

// Typed arrays of animated values: the controller's parameters, each clip's
// sampled values, each layer's result and the output written to the scene.
// A ValueArrayConstant says which values an array holds (ID, kind, index in
// the array of its kind); a ValueArrayMask marks the values a clip or layer
// animated.

#include <cstdint>

#include "Runtime/Animator/movanta/BlobTransfer.h"

namespace movanta
{
// The numbers are fixed and have gaps because m_Type is transferred as a plain integer:
// renumbering a kind would change what already serialised constants mean.
enum ValueType : uint32_t
{
    kFloatType = 1,
    kInt32Type = 3,
    kBoolType = 4,
    kPositionType = 6,
    kQuaternionType = 7,
    kScaleType = 8,
    kTriggerType = 9,
    kLastType = 10
};

// m_Index counts within one kind, not over the whole list. Three values of kinds float, bool,
// float have the indices 0, 0 and 1.
struct ValueConstant
{
    uint32_t m_ID = 0;
    uint32_t m_TypeID = 0;
    // kLastType names no kind of value, so an entry that was never filled in doesn't pass for a
    // float or a bool.
    uint32_t m_Type = kLastType;
    uint32_t m_Index = 0;

    static const char* GetTypeString() { return "ValueConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_ID, "m_ID");
        transfer.Transfer(m_TypeID, "m_TypeID");
        transfer.Transfer(m_Type, "m_Type");
        transfer.Transfer(m_Index, "m_Index");
    }
};

// The list mixes kinds, so m_Count is the total over them, while a count in ValueArray covers a
// single kind.
struct ValueArrayConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;

    static const char* GetTypeString() { return "ValueArrayConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_Count, m_ValueArray, "m_ValueArray");
    }
};

// There are six arrays for seven kinds: kTriggerType has no array of its own. Positions, rotations
// and scales share the float4 element type, so the compiler won't catch a mix-up between them.
struct ValueArray
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<int32_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<float4> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<float4> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<float4> m_ScaleValues;

    static const char* GetTypeString() { return "ValueArray"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferBlobArray(transfer, m_BoolCount, m_BoolValues, "m_BoolValues");
        // Bools take one byte each, so three of them leave the stream one byte short of a
        // four-byte boundary. Aligning here puts the ints back on it; the later element types are
        // multiples of four bytes and need no further padding.
        transfer.Align();
        TransferBlobArray(transfer, m_IntCount, m_IntValues, "m_IntValues");
        TransferBlobArray(transfer, m_FloatCount, m_FloatValues, "m_FloatValues");
        TransferBlobArray(transfer, m_PositionCount, m_PositionValues, "m_PositionValues");
        TransferBlobArray(transfer, m_QuaternionCount, m_QuaternionValues, "m_QuaternionValues");
        TransferBlobArray(transfer, m_ScaleCount, m_ScaleValues, "m_ScaleValues");
    }
};

// One flag byte per value; no flags for bools.
struct ValueArrayMask
{
    uint32_t m_BoolCount = 0;
    OffsetPtr<uint8_t> m_BoolValues;
    uint32_t m_IntCount = 0;
    OffsetPtr<uint8_t> m_IntValues;
    uint32_t m_FloatCount = 0;
    OffsetPtr<uint8_t> m_FloatValues;
    uint32_t m_PositionCount = 0;
    OffsetPtr<uint8_t> m_PositionValues;
    uint32_t m_QuaternionCount = 0;
    OffsetPtr<uint8_t> m_QuaternionValues;
    uint32_t m_ScaleCount = 0;
    OffsetPtr<uint8_t> m_ScaleValues;
};

// Constants.
ValueConstant* NewValueConstantArray(uint32_t count, memory::Allocator& allocator);
ValueArrayConstant* MakeValueArrayConstant(const uint32_t* kinds, uint32_t count, memory::Allocator& allocator);
ValueArrayConstant* MakeUniformValueArrayConstant(uint32_t kind, uint32_t count, memory::Allocator& allocator);
void InitUniformValueArrayConstant(ValueArrayConstant& constant, uint32_t kind);
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                            memory::Allocator& allocator);
// Needs the allocator that the constant was made with.
void FreeValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
int FindValueConstantIndex(const ValueArrayConstant* constant, uint32_t id);

// Value arrays.
ValueArray* MakeValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator);
// Workspaces.cpp tests for null before it calls this or FreeValueMask; keep that test in new
// callers.
void FreeValueArray(ValueArray* values, memory::Allocator& allocator);
void CopyValues(const ValueArray& source, ValueArray& destination);
void CopyValuesMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
void CopyValuesByTargetMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& targetConstant, ValueArray& target, const int32_t* map);
void CopyValuesBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& targetConstant, ValueArray& target, const int32_t* map);

// Masks.
ValueArrayMask* MakeValueMask(const ValueArrayConstant& constant, memory::Allocator& allocator);
void FreeValueMask(ValueArrayMask* mask, memory::Allocator& allocator);
void FillValueMask(ValueArrayMask& mask, bool flag);
void CopyValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void UniteValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void IntersectValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void FlipValueMask(ValueArrayMask& mask);

// Blending. BlendValues needs at least one input; defaults may be null.
void BlendValues(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                 const float* weights, uint32_t count, const ValueArrayMask& mask);
// blendingMode 1 adds the layer; anything else overrides.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                      float weight, int blendingMode, ValueArray& output, ValueArrayMask& remaining);
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
void AddWeightedDelta(const ValueArray& first, const ValueArray& second, ValueArray& values, float weight,
                      const ValueArrayMask& mask);
} // namespace movanta
