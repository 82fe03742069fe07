/*
 * Stores animation values as one array per kind and copies, masks and blends them. A
 * ValueArrayConstant is the layout: each entry gives a kind and a slot in that kind's array, and
 * MakeValueArray and MakeValueMask size their arrays by counting its entries. ArrayOf, CountOf and
 * FlagsOf turn a kind into an array, so the copy and mask code can loop over kinds, while the
 * blend functions treat each kind with its own arithmetic. Bools and triggers are copied but never
 * blended, and the masks made here carry no flags for them. Slots line up by position, so arrays
 * that are blended together must share a layout.
 */
#include "Runtime/Animator/movanta/ValueArray.h"

#include <cmath>
#include <cstring>

namespace movanta
{
namespace
{
// The arrays of a value array or mask, by kind, in storage order.
enum ArrayKind
{
    // Must stay first: the mask functions skip the bools by starting their loops at kIntArray.
    kBoolArray,
    kIntArray,
    kFloatArray,
    kPositionArray,
    kQuaternionArray,
    kScaleArray,
    // Sizes the per-kind counters, so a new kind belongs above it.
    kArrayKindCount,
    kNoArray = -1
};

int ArrayOf(uint32_t type)
{
    switch (type)
    {
    case kFloatType:
        return kFloatArray;
    case kInt32Type:
        return kIntArray;
    // Triggers are stored among the bools. Code that has to tell them apart must compare the
    // types, as CopyMappedEntry does.
    case kBoolType:
    case kTriggerType:
        return kBoolArray;
    case kPositionType:
        return kPositionArray;
    case kQuaternionType:
        return kQuaternionArray;
    case kScaleType:
        return kScaleArray;
    default:
        return kNoArray;
    }
}

// The default case stands for the scales, so kNoArray would quietly select them too; callers with
// a type from a constant rule that out first. The returned reference lets MakeValueMask count in
// place.
template <class Arrays>
uint32_t& CountOf(Arrays& arrays, int kind)
{
    switch (kind)
    {
    case kBoolArray:
        return arrays.m_BoolCount;
    case kIntArray:
        return arrays.m_IntCount;
    case kFloatArray:
        return arrays.m_FloatCount;
    case kPositionArray:
        return arrays.m_PositionCount;
    case kQuaternionArray:
        return arrays.m_QuaternionCount;
    default:
        return arrays.m_ScaleCount;
    }
}

// Chosen for const arguments as the more specialised overload. The cast only reaches the switch
// above; the count is returned by value and nothing is written.
template <class Arrays>
uint32_t CountOf(const Arrays& arrays, int kind)
{
    return CountOf(const_cast<Arrays&>(arrays), kind);
}

const uint8_t* FlagsOf(const ValueArrayMask& mask, int kind)
{
    switch (kind)
    {
    case kBoolArray:
        return mask.m_BoolValues.Get();
    case kIntArray:
        return mask.m_IntValues.Get();
    case kFloatArray:
        return mask.m_FloatValues.Get();
    case kPositionArray:
        return mask.m_PositionValues.Get();
    case kQuaternionArray:
        return mask.m_QuaternionValues.Get();
    default:
        return mask.m_ScaleValues.Get();
    }
}

// The cast only gives back the write access that the mask argument already had, so the switch
// exists once.
uint8_t* FlagsOf(ValueArrayMask& mask, int kind)
{
    return const_cast<uint8_t*>(FlagsOf(static_cast<const ValueArrayMask&>(mask), kind));
}

// Meant for the three float4 kinds only, as every other kind falls through to the scales. The
// pointer is writable even though the array is passed as const.
float4* VectorsOf(const ValueArray& values, int kind)
{
    switch (kind)
    {
    case kPositionArray:
        return values.m_PositionValues.Get();
    case kQuaternionArray:
        return values.m_QuaternionValues.Get();
    default:
        return values.m_ScaleValues.Get();
    }
}

// A missing flag array counts as all clear, which is how masks without bool flags leave the bools
// alone.
bool IsSet(const uint8_t* flags, uint32_t i)
{
    return flags != nullptr && flags[i] != 0;
}

void CopyValue(int kind, const ValueArray& source, uint32_t from, ValueArray& target, uint32_t to)
{
    // Indices come from constants read from files, which are checked at load;
    // one that still lies outside either array is skipped.
    if (from >= CountOf(source, kind) || to >= CountOf(target, kind))
        return;
    switch (kind)
    {
    case kBoolArray:
        target.m_BoolValues[to] = source.m_BoolValues[from];
        break;
    case kIntArray:
        target.m_IntValues[to] = source.m_IntValues[from];
        break;
    case kFloatArray:
        target.m_FloatValues[to] = source.m_FloatValues[from];
        break;
    default:
        VectorsOf(target, kind)[to] = VectorsOf(source, kind)[from];
        break;
    }
}

// Quaternion and vector arithmetic, four lanes at a time.
float4 Add(const float4& a, const float4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
float4 Sub(const float4& a, const float4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
float4 Scale(const float4& a, float s)
{
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
float Dot(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
float4 Conjugate(const float4& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}
// Quaternion product: the vector part is a.w·b + b.w·a + a × b. The order matters, and as a
// rotation the result applies b first, then a.
float4 Multiply(const float4& a, const float4& b)
{
    return {a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y), a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
            a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x), a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z)};
}
// A zero-length sum (every weight 0) normalises to the identity, never NaN.
float4 Normalize(const float4& q)
{
    const float lengthSquared = Dot(q, q);
    // Written as a negated comparison so that a NaN length also takes the identity branch.
    if (!(lengthSquared > 0.0f))
        return {0, 0, 0, 1};
    return Scale(q, 1.0f / std::sqrt(lengthSquared));
}
float SignOf(float x)
{
    // Reads the sign bit, so -0.0 counts as negative, unlike with a comparison against zero.
    return std::signbit(x) ? -1.0f : 1.0f;
}
// sign(x)·|x|^w per lane.
float SignedPower(float x, float w)
{
    // Taking the power of the magnitude avoids the NaN that pow gives for a negative base with a
    // fractional exponent. For example, x = -4 and w = 0.5 give -2.
    return SignOf(x) * std::pow(std::fabs(x), w);
}
// a / b per lane, keeping a where b is zero.
float SafeDivide(float a, float b)
{
    return b != 0.0f ? a / b : a;
}

// The slot count comes from the written array, not from the mask, so a mask with flags for this
// kind needs at least that many. With no flag array the function is never called.
template <class Function>
void ForEachMasked(const ValueArray& written, const ValueArrayMask& mask, int kind, Function&& function)
{
    const uint32_t count = CountOf(written, kind);
    const uint8_t* flags = FlagsOf(mask, kind);
    for (uint32_t i = 0; i < count; ++i)
    {
        if (IsSet(flags, i))
            function(i);
    }
}

// The memory is returned unfilled, so the caller has to write every element before reading it. A
// count of 0 allocates nothing and gives null, which the Free functions allow for.
template <class T>
T* AllocateArray(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    return count != 0 ? static_cast<T*>(allocator.Allocate(sizeof(T) * count, alignment)) : nullptr;
}

ValueArrayConstant* NewConstantHeader(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ValueArrayConstant), alignof(ValueArrayConstant));
    return new (memory) ValueArrayConstant();
}
} // namespace

ValueConstant* NewValueConstantArray(uint32_t count, memory::Allocator& allocator)
{
    return memory::NewBlobArray<ValueConstant>(allocator, count);
}

// Slots are handed out per kind in entry order. Kinds float, position, float get slots 0, 0, 1,
// while a bool followed by a trigger gets 0 and 1 because both draw on the same counter. A type
// with no array gets slot 0, which is never used, since the copies check the type first.
ValueArrayConstant* MakeValueArrayConstant(const uint32_t* kinds, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = NewConstantHeader(allocator);
    constant->m_Count = count;
    constant->m_ValueArray.Set(NewValueConstantArray(count, allocator));
    uint32_t next[kArrayKindCount] = {};
    for (uint32_t i = 0; i < count; ++i)
    {
        ValueConstant& entry = constant->m_ValueArray[i];
        entry.m_Type = kinds[i];
        const int array = ArrayOf(kinds[i]);
        entry.m_Index = array != kNoArray ? next[array]++ : 0;
    }
    return constant;
}

void InitUniformValueArrayConstant(ValueArrayConstant& constant, uint32_t kind)
{
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        constant.m_ValueArray[i].m_Type = kind;
        // With a single kind, an entry's position and its slot are the same number.
        constant.m_ValueArray[i].m_Index = i;
    }
}

ValueArrayConstant* MakeUniformValueArrayConstant(uint32_t kind, uint32_t count, memory::Allocator& allocator)
{
    ValueArrayConstant* constant = NewConstantHeader(allocator);
    constant->m_Count = count;
    constant->m_ValueArray.Set(NewValueConstantArray(count, allocator));
    InitUniformValueArrayConstant(*constant, kind);
    return constant;
}

// Copies the first count entries, so count may be smaller than the source's own count but must not
// exceed it.
ValueArrayConstant* CloneValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                            memory::Allocator& allocator)
{
    ValueArrayConstant* constant = NewConstantHeader(allocator);
    constant->m_Count = count;
    if (count != 0)
    {
        ValueConstant* entries = NewValueConstantArray(count, allocator);
        std::memcpy(entries, source.m_ValueArray.Get(), sizeof(ValueConstant) * count);
        constant->m_ValueArray.Set(entries);
    }
    return constant;
}

void FreeValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The entries go first, because the pointer to them lives in the header that is freed next.
    if (!constant->m_ValueArray.IsNull())
        allocator.Deallocate(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

// Linear search in entry order, so a duplicated ID finds its first entry. A null constant gives
// -1, just like an ID that is not there.
int FindValueConstantIndex(const ValueArrayConstant* constant, uint32_t id)
{
    if (constant == nullptr)
        return -1;
    for (uint32_t i = 0; i < constant->m_Count; ++i)
    {
        if (constant->m_ValueArray[i].m_ID == id)
            return int(i);
    }
    return -1;
}

// Sizes each array by the number of entries of its kind, not by the largest slot. That fits
// layouts whose slots run from 0 without gaps, as MakeValueArrayConstant produces; a slot beyond
// the count is skipped by CopyValue.
ValueArray* MakeValueArray(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    uint32_t counts[kArrayKindCount] = {};
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const int array = ArrayOf(constant.m_ValueArray[i].m_Type);
        if (array != kNoArray)
            ++counts[array];
    }
    ValueArray* values = new (allocator.Allocate(sizeof(ValueArray), alignof(ValueArray))) ValueArray();
    values->m_BoolCount = counts[kBoolArray];
    values->m_BoolValues.Set(AllocateArray<bool>(allocator, counts[kBoolArray], 1));
    values->m_IntCount = counts[kIntArray];
    values->m_IntValues.Set(AllocateArray<int32_t>(allocator, counts[kIntArray], 4));
    values->m_FloatCount = counts[kFloatArray];
    values->m_FloatValues.Set(AllocateArray<float>(allocator, counts[kFloatArray], 4));
    values->m_PositionCount = counts[kPositionArray];
    values->m_PositionValues.Set(AllocateArray<float4>(allocator, counts[kPositionArray], 16));
    values->m_QuaternionCount = counts[kQuaternionArray];
    values->m_QuaternionValues.Set(AllocateArray<float4>(allocator, counts[kQuaternionArray], 16));
    values->m_ScaleCount = counts[kScaleArray];
    values->m_ScaleValues.Set(AllocateArray<float4>(allocator, counts[kScaleArray], 16));

    // The arrays come back unfilled, so each gets its kind's neutral value: false, zero, the
    // identity rotation or a scale of one.
    for (uint32_t i = 0; i < values->m_BoolCount; ++i)
        values->m_BoolValues[i] = false;
    for (uint32_t i = 0; i < values->m_IntCount; ++i)
        values->m_IntValues[i] = 0;
    for (uint32_t i = 0; i < values->m_FloatCount; ++i)
        values->m_FloatValues[i] = 0.0f;
    for (uint32_t i = 0; i < values->m_PositionCount; ++i)
        values->m_PositionValues[i] = float4(0, 0, 0, 0);
    for (uint32_t i = 0; i < values->m_QuaternionCount; ++i)
        values->m_QuaternionValues[i] = float4(0, 0, 0, 1);
    for (uint32_t i = 0; i < values->m_ScaleCount; ++i)
        values->m_ScaleValues[i] = float4(1, 1, 1, 1);
    return values;
}

void FreeValueArray(ValueArray* values, memory::Allocator& allocator)
{
    if (values == nullptr)
        return;
    // The pointers are collected while the header still exists; kinds with no entries are null and
    // are passed over.
    void* arrays[] = {values->m_BoolValues.Get(),     values->m_IntValues.Get(),
                      values->m_FloatValues.Get(),    values->m_PositionValues.Get(),
                      values->m_QuaternionValues.Get(), values->m_ScaleValues.Get()};
    for (void* array : arrays)
    {
        if (array != nullptr)
            allocator.Deallocate(array);
    }
    allocator.Deallocate(values);
}

void CopyValues(const ValueArray& source, ValueArray& destination)
{
    for (int kind = 0; kind < kArrayKindCount; ++kind)
    {
        // Slots beyond the shorter array are left alone, so a longer destination keeps its old
        // values there.
        const uint32_t count = std::min(CountOf(source, kind), CountOf(destination, kind));
        for (uint32_t i = 0; i < count; ++i)
            CopyValue(kind, source, i, destination, i);
    }
}

void CopyValuesMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    for (int kind = 0; kind < kArrayKindCount; ++kind)
    {
        const uint8_t* flags = FlagsOf(mask, kind);
        // The source's length is not part of this bound; CopyValue skips slots the source lacks.
        const uint32_t count = std::min(CountOf(destination, kind), CountOf(mask, kind));
        for (uint32_t i = 0; i < count; ++i)
        {
            if (IsSet(flags, i))
                CopyValue(kind, source, i, destination, i);
        }
    }
}

namespace
{
void CopyMappedEntry(const ValueArrayConstant& sourceConstant, const ValueArray& source, uint32_t sourceEntry,
                     const ValueArrayConstant& targetConstant, ValueArray& target, uint32_t targetEntry)
{
    // This also catches negative map values other than -1: -2 becomes 4294967294 as unsigned and
    // fails the range test.
    if (sourceEntry >= sourceConstant.m_Count || targetEntry >= targetConstant.m_Count)
        return;
    const ValueConstant& from = sourceConstant.m_ValueArray[sourceEntry];
    const ValueConstant& to = targetConstant.m_ValueArray[targetEntry];
    // Bools and triggers share an array but are different kinds.
    if (from.m_Type != to.m_Type)
        return;
    const int kind = ArrayOf(from.m_Type);
    if (kind != kNoArray)
        CopyValue(kind, source, from.m_Index, target, to.m_Index);
}
} // namespace

// The map has one element per target entry and names the source entry to read, so one source may
// feed several targets. Targets mapped to -1, or to an entry of another type, keep their value.
void CopyValuesByTargetMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& targetConstant, ValueArray& target, const int32_t* map)
{
    for (uint32_t i = 0; i < targetConstant.m_Count; ++i)
    {
        if (map[i] != -1)
            CopyMappedEntry(sourceConstant, source, uint32_t(map[i]), targetConstant, target, i);
    }
}

// The same copy with the map turned round: one element per source entry, naming the target. When
// two sources name the same target, the later one wins.
void CopyValuesBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& targetConstant, ValueArray& target, const int32_t* map)
{
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
    {
        if (map[i] != -1)
            CopyMappedEntry(sourceConstant, source, i, targetConstant, target, uint32_t(map[i]));
    }
}

ValueArrayMask* MakeValueMask(const ValueArrayConstant& constant, memory::Allocator& allocator)
{
    ValueArrayMask* mask = new (allocator.Allocate(sizeof(ValueArrayMask), alignof(ValueArrayMask))) ValueArrayMask();
    for (uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const int kind = ArrayOf(constant.m_ValueArray[i].m_Type);
        // Bool entries are left out here, so their flag array is never allocated and the loops
        // that start at kIntArray never miss it.
        if (kind != kNoArray && kind != kBoolArray)
            ++CountOf(*mask, kind);
    }
    mask->m_IntValues.Set(AllocateArray<uint8_t>(allocator, mask->m_IntCount, 1));
    mask->m_FloatValues.Set(AllocateArray<uint8_t>(allocator, mask->m_FloatCount, 1));
    mask->m_PositionValues.Set(AllocateArray<uint8_t>(allocator, mask->m_PositionCount, 1));
    mask->m_QuaternionValues.Set(AllocateArray<uint8_t>(allocator, mask->m_QuaternionCount, 1));
    mask->m_ScaleValues.Set(AllocateArray<uint8_t>(allocator, mask->m_ScaleCount, 1));
    // The flag arrays hold arbitrary bytes until this call; a new mask therefore starts with
    // nothing selected.
    FillValueMask(*mask, false);
    return mask;
}

void FreeValueMask(ValueArrayMask* mask, memory::Allocator& allocator)
{
    if (mask == nullptr)
        return;
    for (int kind = kIntArray; kind < kArrayKindCount; ++kind)
    {
        if (uint8_t* flags = FlagsOf(*mask, kind))
            allocator.Deallocate(flags);
    }
    allocator.Deallocate(mask);
}

namespace
{
// Runs operation (destination flag, source flag) → flag over every flag but
// the bools'.
template <class Operation>
void CombineMasks(ValueArrayMask& destination, const ValueArrayMask* source, Operation&& operation)
{
    for (int kind = kIntArray; kind < kArrayKindCount; ++kind)
    {
        uint8_t* flags = FlagsOf(destination, kind);
        // Without a source, every source flag reads as false. The loop runs over the destination's
        // count, so a source that has flags must have at least as many.
        const uint8_t* other = source != nullptr ? FlagsOf(*source, kind) : nullptr;
        const uint32_t count = CountOf(destination, kind);
        // The flags are rewritten as exactly 0 or 1, whatever non-zero value stood there before.
        for (uint32_t i = 0; i < count; ++i)
            flags[i] = operation(flags[i] != 0, other != nullptr && other[i] != 0) ? 1 : 0;
    }
}
} // namespace

void FillValueMask(ValueArrayMask& mask, bool flag)
{
    CombineMasks(mask, nullptr, [flag](bool, bool) { return flag; });
}

void CopyValueMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, &source, [](bool, bool from) { return from; });
}

void UniteValueMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, &source, [](bool to, bool from) { return to || from; });
}

void IntersectValueMask(ValueArrayMask& destination, const ValueArrayMask& source)
{
    CombineMasks(destination, &source, [](bool to, bool from) { return to && from; });
}

void FlipValueMask(ValueArrayMask& mask)
{
    CombineMasks(mask, nullptr, [](bool flag, bool) { return !flag; });
}

// Blends count inputs into the masked slots of output. Weights are not rescaled; when they add up
// to less than 1, the defaults fill the gap, so weights 0.3 and 0.5 leave 0.2 for the defaults.
// Without defaults the floats and positions simply come out smaller. Slots outside the mask are
// not written, and every input, and the defaults if given, needs as many slots as output.
void BlendValues(const ValueArray* defaults, ValueArray& output, const ValueArray* const* inputs,
                 const float* weights, uint32_t count, const ValueArrayMask& mask)
{
    float totalWeight = 0.0f;
    for (uint32_t k = 0; k < count; ++k)
        totalWeight += weights[k];
    const bool addDefaults = defaults != nullptr && totalWeight < 1.0f;
    const float defaultWeight = 1.0f - totalWeight;

    ForEachMasked(output, mask, kFloatArray, [&](uint32_t i) {
        float sum = 0.0f;
        for (uint32_t k = 0; k < count; ++k)
            sum += weights[k] * inputs[k]->m_FloatValues[i];
        if (addDefaults)
            sum += defaultWeight * defaults->m_FloatValues[i];
        output.m_FloatValues[i] = sum;
    });
    ForEachMasked(output, mask, kPositionArray, [&](uint32_t i) {
        float4 sum(0, 0, 0, 0);
        for (uint32_t k = 0; k < count; ++k)
            sum = Add(sum, Scale(inputs[k]->m_PositionValues[i], weights[k]));
        if (addDefaults)
            sum = Add(sum, Scale(defaults->m_PositionValues[i], defaultWeight));
        output.m_PositionValues[i] = sum;
    });
    ForEachMasked(output, mask, kQuaternionArray, [&](uint32_t i) {
        // Each rotation joins the hemisphere of the running sum.
        float4 sum(0, 0, 0, 0);
        // A rotation on the far side of the sum is subtracted, which equals adding its negative,
        // the same rotation; otherwise two nearly equal rotations with opposite signs would cancel
        // out. The first one meets a zero sum, so its dot product is 0 and it is added unchanged.
        auto join = [&sum](const float4& q, float weight) {
            const float4 weighted = Scale(q, weight);
            sum = Dot(sum, q) < 0.0f ? Sub(sum, weighted) : Add(sum, weighted);
        };
        for (uint32_t k = 0; k < count; ++k)
            join(inputs[k]->m_QuaternionValues[i], weights[k]);
        if (addDefaults)
            join(defaults->m_QuaternionValues[i], defaultWeight);
        output.m_QuaternionValues[i] = Normalize(sum);
    });
    ForEachMasked(output, mask, kScaleArray, [&](uint32_t i) {
        // Scales combine by multiplication, as a weighted geometric mean, so the start value is 1
        // rather than 0. Scales 4 and 1 at weight 0.5 each give 2, not 2.5.
        float4 product(1, 1, 1, 1);
        auto join = [&product](const float4& s, float weight) {
            for (int lane = 0; lane < 4; ++lane)
                product[lane] = SignOf(s[lane]) * std::fabs(product[lane]) * std::pow(std::fabs(s[lane]), weight);
        };
        for (uint32_t k = 0; k < count; ++k)
            join(inputs[k]->m_ScaleValues[i], weights[k]);
        if (addDefaults)
            join(defaults->m_ScaleValues[i], defaultWeight);
        output.m_ScaleValues[i] = product;
    });
    ForEachMasked(output, mask, kIntArray, [&](uint32_t i) {
        uint32_t best = 0;
        for (uint32_t k = 1; k < count; ++k)
        {
            // Integers cannot be mixed, so the heaviest input wins outright. The strict comparison
            // lets the earliest input win a tie, and the defaults take no part, however small the
            // weights are.
            if (weights[k] > weights[best])
                best = k;
        }
        // With no inputs the slot keeps what it held, since there is nothing to index.
        if (count > 0)
            output.m_IntValues[i] = inputs[best]->m_IntValues[i];
    });
}

// Lays one layer over the result of the layers before it. A flag set in remaining means no layer
// has written that slot yet, so the base comes from defaults; afterwards the flag is cleared and
// later layers build on output. The caller must set the flags before the first layer, and those
// still set after the last mark slots that output never received. Blending mode 1 adds the layer
// to the base; any other mode replaces the base by weight.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                      float weight, int blendingMode, ValueArray& output, ValueArrayMask& remaining)
{
    const bool additive = blendingMode == 1;
    const float w = weight;
    // Checked per slot and before done clears the flag, as the base has to be chosen first. A mask
    // without this array reads as clear, so the base is then taken from output.
    auto useDefault = [&remaining](int kind, uint32_t i) { return IsSet(FlagsOf(remaining, kind), i); };
    auto done = [&remaining](int kind, uint32_t i) {
        if (uint8_t* flags = FlagsOf(remaining, kind))
            flags[i] = 0;
    };

    ForEachMasked(layer, layerMask, kFloatArray, [&](uint32_t i) {
        const float base = useDefault(kFloatArray, i) ? defaults.m_FloatValues[i] : output.m_FloatValues[i];
        const float value = layer.m_FloatValues[i];
        if (additive)
            output.m_FloatValues[i] = base + w * value;
        else
            output.m_FloatValues[i] = w >= 1.0f ? value : w * value + (1.0f - w) * base;
        done(kFloatArray, i);
    });
    ForEachMasked(layer, layerMask, kPositionArray, [&](uint32_t i) {
        const float4 base = useDefault(kPositionArray, i) ? defaults.m_PositionValues[i] : output.m_PositionValues[i];
        const float4 value = layer.m_PositionValues[i];
        if (additive || w < 1.0f)
            output.m_PositionValues[i] = Add(base, Scale(additive ? value : Sub(value, base), w));
        else
            output.m_PositionValues[i] = value;
        done(kPositionArray, i);
    });
    ForEachMasked(layer, layerMask, kQuaternionArray, [&](uint32_t i) {
        const float4 base =
            useDefault(kQuaternionArray, i) ? defaults.m_QuaternionValues[i] : output.m_QuaternionValues[i];
        float4 value = layer.m_QuaternionValues[i];
        if (additive)
        {
            // Weights the delta by shrinking its vector part and normalising again, which scales
            // the tangent of the half angle rather than the angle. A 90 degree delta at weight 0.5
            // turns by about 53 degrees; weights 0 and 1 are exact. The delta goes on the right,
            // matching the order in SubtractReferenceValues.
            output.m_QuaternionValues[i] = Multiply(base, Normalize({w * value.x, w * value.y, w * value.z, value.w}));
        }
        else if (w >= 1.0f)
        {
            output.m_QuaternionValues[i] = value;
        }
        else
        {
            // Picks the sign of value that lies nearer to base, so the blend below takes the
            // shorter way round.
            if (std::signbit(Dot(value, base)))
                value = Scale(value, -1.0f);
            // A straight-line blend brought back to unit length: the path is right, though the
            // angle does not grow quite evenly with w.
            output.m_QuaternionValues[i] = Normalize(Add(base, Scale(Sub(value, base), w)));
        }
        done(kQuaternionArray, i);
    });
    ForEachMasked(layer, layerMask, kScaleArray, [&](uint32_t i) {
        const float4 base = useDefault(kScaleArray, i) ? defaults.m_ScaleValues[i] : output.m_ScaleValues[i];
        const float4 value = layer.m_ScaleValues[i];
        float4 result = value;
        if (additive)
        {
            for (int lane = 0; lane < 4; ++lane)
                result[lane] = base[lane] * SignedPower(value[lane], w);
        }
        else if (w < 1.0f)
        {
            for (int lane = 0; lane < 4; ++lane)
            {
                // Interpolates between the magnitudes by ratio: base 1 and value 4 at weight 0.5
                // give 2. The sign cannot be interpolated, so it comes from whichever side
                // dominates, and from the base at exactly 0.5.
                const float magnitude = std::pow(std::fabs(base[lane]), 1.0f - w) * std::pow(std::fabs(value[lane]), w);
                result[lane] = SignOf(w > 0.5f ? value[lane] : base[lane]) * magnitude;
            }
        }
        output.m_ScaleValues[i] = result;
        done(kScaleArray, i);
    });
    ForEachMasked(layer, layerMask, kIntArray, [&](uint32_t i) {
        const int32_t base = useDefault(kIntArray, i) ? defaults.m_IntValues[i] : output.m_IntValues[i];
        // Switches over only above half weight, in both modes. Below that the base is still
        // written, because done is about to clear the flag and output must hold a valid number by
        // then.
        output.m_IntValues[i] = w > 0.5f ? layer.m_IntValues[i] : base;
        done(kIntArray, i);
    });
}

// Turns values into differences from reference, in place, in the form the additive mode of
// BlendLayerValues expects: adding them at weight 1 to a base equal to the reference gives the
// first values back, except where a reference scale is 0.
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    ForEachMasked(values, mask, kFloatArray, [&](uint32_t i) { values.m_FloatValues[i] -= reference.m_FloatValues[i]; });
    ForEachMasked(values, mask, kPositionArray, [&](uint32_t i) {
        values.m_PositionValues[i] = Sub(values.m_PositionValues[i], reference.m_PositionValues[i]);
    });
    ForEachMasked(values, mask, kQuaternionArray, [&](uint32_t i) {
        // With the reference's conjugate on the left, reference × delta = value, so the delta must
        // later be multiplied on the right of a base.
        values.m_QuaternionValues[i] =
            Normalize(Multiply(Conjugate(reference.m_QuaternionValues[i]), values.m_QuaternionValues[i]));
    });
    ForEachMasked(values, mask, kScaleArray, [&](uint32_t i) {
        float4& scale = values.m_ScaleValues[i];
        for (int lane = 0; lane < 4; ++lane)
            scale[lane] = SafeDivide(scale[lane], reference.m_ScaleValues[i][lane]);
    });
}

// Adds w times the change from second to first onto values. With values 5, first 3, second 1 and
// weight 0.5, a float becomes 6. Equal inputs change nothing beyond rounding.
void AddWeightedDelta(const ValueArray& first, const ValueArray& second, ValueArray& values, float weight,
                      const ValueArrayMask& mask)
{
    const float w = weight;
    ForEachMasked(values, mask, kFloatArray, [&](uint32_t i) {
        values.m_FloatValues[i] += w * (first.m_FloatValues[i] - second.m_FloatValues[i]);
    });
    ForEachMasked(values, mask, kPositionArray, [&](uint32_t i) {
        values.m_PositionValues[i] =
            Add(values.m_PositionValues[i], Scale(Sub(first.m_PositionValues[i], second.m_PositionValues[i]), w));
    });
    ForEachMasked(values, mask, kQuaternionArray, [&](uint32_t i) {
        // The rotation that leads from second to first, taken in second's own frame; it is then
        // weighted the same way as an additive layer and applied on the right.
        const float4 delta = Multiply(Conjugate(second.m_QuaternionValues[i]), first.m_QuaternionValues[i]);
        values.m_QuaternionValues[i] =
            Normalize(Multiply(values.m_QuaternionValues[i], Normalize({w * delta.x, w * delta.y, w * delta.z, delta.w})));
    });
    ForEachMasked(values, mask, kScaleArray, [&](uint32_t i) {
        float4& scale = values.m_ScaleValues[i];
        for (int lane = 0; lane < 4; ++lane)
        {
            // A zero divisor yields a ratio of 1, which leaves the scale unchanged. SafeDivide
            // would return the numerator here and so multiply the scale by it.
            const float ratio = second.m_ScaleValues[i][lane] != 0.0f
                                    ? first.m_ScaleValues[i][lane] / second.m_ScaleValues[i][lane]
                                    : 1.0f;
            scale[lane] *= SignedPower(ratio, w);
        }
    });
}
} // namespace movanta
