/*
 * Merges the bindings of all clips in a set into one list of values that the clips share, and
 * gives each clip tables from those values back to its own curves. CreateClipSetBindings walks
 * each clip's bindings twice: first to collect distinct bindings and learn which hold one
 * constant, then, once every value has its index, to fill the curve tables. Both walks find a
 * curve by summing GetTransformBindingValueCount over the bindings before it, so they must step
 * alike. The value list, layer masks and parameter map follow from the same order.
 * DestroyClipSetBindings releases the result.
 */
#include "Runtime/Animation/ClipSetBindings.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animator/movanta/ClipMuscleConstant.h"
#include "Runtime/Animator/movanta/ClipRuntime.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Objects/ClassIDs.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
// A binding moves from new to constant to varying and never back. One clip that animates it, or
// holds a different constant, settles it as varying for the whole set.
enum BindingState
{
    kStateNew = 0,
    kStateConstant = 2,
    kStateVarying = 3
};

// What the merge knows of one distinct binding. State and constants are filled while the clips are
// scanned; type, index and count only after the order is fixed.
struct BindingValueInfo
{
    // kLastType marks a binding that gets no value slot and so no curve table entry.
    uint32_t type = kLastType;
    // Counts within the value type, not over all values: the first position and the first rotation
    // both have index 0.
    int32_t index = -1;
    int32_t count = -1;
    int state = kStateNew;
    float constants[4] = {};
};

// Puts Transform ahead of the other classes, and lets the comparison below spot it by the key -1.
int ClassKey(const GenericBinding& binding)
{
    return binding.classID == ClassID::Transform ? -1 : int(binding.classID);
}

// Serves as both sort order and identity: two bindings that tie on every compared field are one
// map entry, and so share one value across clips.
struct BindingOrder
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const
    {
        const int ka = ClassKey(a), kb = ClassKey(b);
        if (ka != kb)
            return ka < kb;
        // Transform bindings are grouped by attribute, then path; script, custom type and the
        // object curve flag play no part in their identity.
        if (ka == -1)
        {
            if (a.attribute != b.attribute)
                return a.attribute < b.attribute;
            return a.path < b.path;
        }
        if (a.isPPtrCurve != b.isPPtrCurve)
            return a.isPPtrCurve < b.isPPtrCurve;
        if (a.customType != b.customType)
            return a.customType < b.customType;
        if (a.path != b.path)
            return a.path < b.path;
        // Instance IDs are compared rather than subtracted, as a difference of two int32_t values
        // could overflow.
        const int32_t sa = a.script.GetInstanceID(), sb = b.script.GetInstanceID();
        if (sa != sb)
            return sa < sb;
        return a.attribute < b.attribute;
    }
};

typedef std::map<GenericBinding, BindingValueInfo, BindingOrder> BindingValueMap;

// Only attributes 1 to 3 count as position, rotation and scale. A Transform binding with another
// attribute is treated as a single curve and is marked varying.
bool IsTransformBinding(const GenericBinding& binding)
{
    return binding.classID == ClassID::Transform && binding.attribute >= 1 && binding.attribute <= 3;
}

// Copies element by element into allocator memory that the caller owns. DestroyClipSetBindings
// frees these arrays as raw memory, so T must not rely on its destructor running.
template <class T>
T* CopyArray(const std::vector<T>& source, memory::Allocator& allocator)
{
    T* array = memory::NewBlobArray<T>(allocator, source.size());
    for (size_t i = 0; i < source.size(); ++i)
        array[i] = source[i];
    return array;
}

// Has one entry per value of a type across the whole set; -1 stays where this clip has no curve
// for the value.
int16_t* NewCurveTable(uint32_t count, memory::Allocator& allocator)
{
    int16_t* table = memory::NewBlobArray<int16_t>(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        table[i] = -1;
    return table;
}
} // namespace

// The number of consecutive curves a binding takes up in a clip. Bindings of a position, a
// rotation and a float start at curves 0, 3 and 7, and the next would start at 8.
int GetTransformBindingValueCount(const GenericBinding& binding)
{
    if (binding.classID == ClassID::Transform)
    {
        if (binding.attribute == 2)
            return 4;
        if (binding.attribute == 1 || binding.attribute == 3)
            return 3;
    }
    return 1;
}

// Returns null without a controller, which DestroyClipSetBindings accepts. Otherwise the caller
// owns the result and must destroy it with the same allocator.
ClipSetBindings* CreateClipSetBindings(const ControllerConstant* controller, const AnimationClipVector& clips,
                                       memory::Allocator& allocator)
{
    if (controller == nullptr)
        return nullptr;
    const uint32_t clipCount = uint32_t(clips.size());
    AnimationSet* set = CreateAnimationSet(*controller, clipCount, allocator);
    set->m_IntegerStride = 4;

    // A null entry marks a clip without usable runtime data, which the later passes skip. The
    // pointers borrow from the clips and are used only within this call.
    std::vector<const AnimationClipBindingConstant*> clipBindings(clipCount, nullptr);
    std::vector<AnimationClip*> clipObjects(clipCount, nullptr);
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        PPtr<AnimationClip> reference = clips[c];
        AnimationClip* clip = reference.Resolve();
        clipObjects[c] = clip;
        AnimationSetClip& record = set->m_Clips[c];
        record.m_ClipIndex = int32_t(c);
        ClipMuscleConstant* muscle = clip != nullptr ? clip->GetRuntimeAsset() : nullptr;
        // A missing or empty clip keeps its record and clip index, so records still line up with
        // the clips passed in.
        if (muscle == nullptr || muscle->m_Clip.IsNull())
            continue;
        record.m_Clip = muscle;
        clipBindings[c] = &clip->GetBindingConstant();
        const auto& mapping = clip->GetBindingConstant().pptrCurveMapping;
        record.m_IntegerTableCount = uint32_t(mapping.size());
        // Turns the clip's object references into instance IDs in the same order, so entry i
        // stands for mapping entry i.
        record.m_IntegerTable = memory::NewBlobArray<int32_t>(allocator, mapping.size());
        for (size_t i = 0; i < mapping.size(); ++i)
            record.m_IntegerTable[i] = mapping[i].GetInstanceID();
    }

    // Every binding of every clip, with whether its value is one constant.
    BindingValueMap map;
    for (uint32_t c = 0; c < clipCount; ++c)
    {
        if (clipBindings[c] == nullptr)
            continue;
        const Clip& clip = *set->m_Clips[c].m_Clip->m_Clip;
        // Curves are numbered through the streamed block, then the dense block, then the
        // constants. With 10 streamed and 5 dense curves, the first constant is curve 15.
        const uint32_t firstConstant = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
        uint32_t curve = 0;
        for (const GenericBinding& binding : clipBindings[c]->genericBindings)
        {
            const int count = GetTransformBindingValueCount(binding);
            BindingValueInfo& info = map[binding];
            // All components must lie in the constant block. With the first constant at 15, a
            // rotation at curve 17 reads constants 2 to 5 and needs a dataSize of at least 6. The
            // 64-bit sum keeps a large curve number from wrapping past the test.
            const bool constantCurves = curve >= firstConstant &&
                                        uint64_t(curve - firstConstant) + count <= clip.m_ConstantClip.dataSize;
            if (!IsTransformBinding(binding) || !constantCurves)
                info.state = kStateVarying;
            else
            {
                const float* values = clip.m_ConstantClip.data.Get() + (curve - firstConstant);
                if (info.state == kStateNew)
                {
                    info.state = kStateConstant;
                    // The first clip's constants become the reference. Later ones are compared bit
                    // for bit, so 0.0 against -0.0 already makes the binding varying. A clip that
                    // lacks the binding has no say.
                    std::memcpy(info.constants, values, count * sizeof(float));
                }
                else if (info.state == kStateConstant && std::memcmp(info.constants, values, count * sizeof(float)))
                    info.state = kStateVarying;
            }
            curve += count;
        }
    }

    std::vector<BindingValueMap::iterator> ordered;
    // Varying bindings go first so that the constant transforms form the tail of the list. Within
    // each pass the map order holds: Transform positions, rotations, scales, then the rest. The
    // iterators stay valid because no new key is inserted later.
    for (int pass : {int(kStateVarying), int(kStateConstant)})
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it->second.state == pass)
                ordered.push_back(it);

    uint32_t positions = 0, rotations = 0, scales = 0, objects = 0, floats = 0;
    for (auto it : ordered)
    {
        const GenericBinding& binding = it->first;
        BindingValueInfo& info = it->second;
        // The braces build a complete new record before the assignment, so the state and constants
        // found earlier carry over while type, index and count are set.
        if (binding.classID == ClassID::Transform && binding.attribute == 3)
            info = {kScaleType, int32_t(scales++), 3, info.state, {info.constants[0], info.constants[1], info.constants[2], 0}};
        else if (binding.classID == ClassID::Transform && binding.attribute == 2)
            info = {kQuaternionType, int32_t(rotations++), 4, info.state,
                    {info.constants[0], info.constants[1], info.constants[2], info.constants[3]}};
        else if (binding.classID == ClassID::Transform && binding.attribute == 1)
            info = {kPositionType, int32_t(positions++), 3, info.state, {info.constants[0], info.constants[1], info.constants[2], 0}};
        else if (binding.isPPtrCurve)
        {
            info.type = kInt32Type;
            info.index = int32_t(objects++);
            info.count = 1;
        }
        else if (IsAnimatorInternalBinding(binding))
        {
            // Bindings internal to the animator get no value, but their curves still count when
            // later bindings are located.
            info.type = kLastType;
            info.index = -1;
            info.count = 1;
        }
        else
        {
            info.type = kFloatType;
            info.index = int32_t(floats++);
            info.count = 1;
        }
    }

    std::vector<GenericBinding> floatList, objectList;
    std::vector<ClipSetTransformBinding> transformList;
    std::vector<float> constantList;
    uint32_t varyingTransforms = 0;
    for (auto it : ordered)
    {
        const GenericBinding& binding = it->first;
        const BindingValueInfo& info = it->second;
        if (info.type == kFloatType)
            floatList.push_back(binding);
        else if (info.type == kInt32Type)
            objectList.push_back(binding);
        else if (info.type == kPositionType || info.type == kQuaternionType || info.type == kScaleType)
        {
            transformList.push_back({binding.path, binding.attribute});
            // Varying transforms all come first, so the last size stored here is their count.
            // Constants are packed without gaps in list order, 3 or 4 floats each: varying
            // position A, varying rotation B and constant position C give a count of 2 and three
            // floats.
            if (info.state == kStateVarying)
                varyingTransforms = uint32_t(transformList.size());
            else
                constantList.insert(constantList.end(), info.constants, info.constants + info.count);
        }
    }

    for (uint32_t c = 0; c < clipCount; ++c)
    {
        if (clipBindings[c] == nullptr)
            continue;
        AnimationSetClip& record = set->m_Clips[c];
        record.m_PositionBindings = NewCurveTable(positions, allocator);
        record.m_QuaternionBindings = NewCurveTable(rotations, allocator);
        record.m_ScaleBindings = NewCurveTable(scales, allocator);
        record.m_FloatBindings = NewCurveTable(floats, allocator);
        record.m_IntBindings = NewCurveTable(objects, allocator);
        uint32_t curve = 0;
        uint32_t lastVarying = 0;
        for (const GenericBinding& binding : clipBindings[c]->genericBindings)
        {
            // Finds the entry made by the first pass, since the same bindings are walked again.
            const BindingValueInfo& info = map[binding];
            int16_t* table = nullptr;
            switch (info.type)
            {
            case kFloatType: table = record.m_FloatBindings; break;
            case kInt32Type: table = record.m_IntBindings; break;
            case kPositionType: table = record.m_PositionBindings; break;
            case kQuaternionType: table = record.m_QuaternionBindings; break;
            case kScaleType: table = record.m_ScaleBindings; break;
            default: break;
            }
            // Table entries are 16-bit, so a curve beyond 32767 is left at -1, the same as no
            // curve.
            if (table != nullptr && curve <= 0x7FFF)
                table[info.index] = int16_t(curve);
            // Advances for bindings without a table too, otherwise every later curve number would
            // be off. After the step, curve is one past the binding, so lastVarying is an end and
            // not an index.
            curve += GetTransformBindingValueCount(binding);
            if (info.state == kStateVarying)
                lastVarying = curve;
        }
        // A muscle channel names one of the clip's curves; damaged data can
        // name any number, which would size the clip's evaluation memory.
        const uint32_t curveCount = GetClipCurveCount(*record.m_Clip->m_Clip);
        // Starting at 0 keeps the bound count at 1 or more; negative channel entries never raise
        // it.
        int32_t largestMuscle = 0;
        int outside = 0;
        for (int32_t index : record.m_Clip->m_IndexArray)
        {
            if (index >= 0 && uint32_t(index) >= curveCount)
                ++outside;
            else
                largestMuscle = std::max(largestMuscle, index);
        }
        if (outside > 0)
            ErrorStringWithContext(FormatString("The animation clip '%s' binds %d muscle channels to curves it does "
                                                "not have (it has %u): they read as missing",
                                                clipObjects[c]->GetName(), outside, curveCount)
                                       .c_str(),
                                   clipObjects[c]->GetInstanceID());
        // Covers the leading curves up to the last one needed. A last varying rotation at curves 6
        // to 9 gives 10; a muscle channel on curve 12 raises that to 13. Constant transforms after
        // that point are left out of the count.
        record.m_BoundCurveCount = std::max(lastVarying, uint32_t(largestMuscle) + 1);
    }

    // Floats, then object references, then transforms, each kind counting from 0.
    const uint32_t valueCount = floats + objects + uint32_t(transformList.size());
    ValueArrayConstant* values = memory::NewBlob<ValueArrayConstant>(allocator);
    values->m_Count = valueCount;
    values->m_ValueArray.Set(NewValueConstantArray(valueCount, allocator));
    uint32_t v = 0;
    for (uint32_t i = 0; i < floats; ++i, ++v)
        values->m_ValueArray[v] = {floatList[i].attribute, 0, kFloatType, i};
    // With 2 floats and 1 object reference, the object sits at entry 2 with index 0, and
    // transforms start at entry 3.
    for (uint32_t i = 0; i < objects; ++i, ++v)
        values->m_ValueArray[v] = {objectList[i].attribute, 0, kInt32Type, i};
    for (auto it : ordered)
    {
        const BindingValueInfo& info = it->second;
        // Transform values are identified by path, so position, rotation and scale of one
        // transform share an ID and differ by type.
        if (info.type == kPositionType || info.type == kQuaternionType || info.type == kScaleType)
            values->m_ValueArray[v++] = {it->first.path, 0, info.type, uint32_t(info.index)};
    }
    set->m_ValuesConstant = values;

    for (uint32_t l = 0; l < controller->m_LayerCount; ++l)
    {
        ValueArrayMask* mask = MakeValueMask(*values, allocator);
        const skeleton::SkeletonMask* skeletonMask = controller->m_LayerArray[l]->m_SkeletonMask.Get();
        // A layer with no skeleton mask, or an empty one, has every value on.
        const bool everything = skeletonMask == nullptr || skeletonMask->m_Count == 0;
        for (uint32_t i = 0; i < valueCount; ++i)
        {
            const ValueConstant& value = values->m_ValueArray[i];
            bool on = true;
            // Floats are not subject to the skeleton mask. A transform value is on only if its
            // path is listed with a weight above 0; an unlisted path is off.
            if (!everything && value.m_Type != kFloatType)
            {
                on = false;
                for (uint32_t e = 0; e < skeletonMask->m_Count; ++e)
                    if (skeletonMask->m_Data[e].m_PathHash == value.m_ID && skeletonMask->m_Data[e].m_Weight > 0)
                        on = true;
            }
            switch (value.m_Type)
            {
            case kFloatType: mask->m_FloatValues[value.m_Index] = on; break;
            case kInt32Type: mask->m_IntValues[value.m_Index] = on; break;
            case kPositionType: mask->m_PositionValues[value.m_Index] = on; break;
            case kQuaternionType: mask->m_QuaternionValues[value.m_Index] = on; break;
            case kScaleType: mask->m_ScaleValues[value.m_Index] = on; break;
            default: break;
            }
        }
        set->m_LayerMasks[l] = mask;
    }

    const ValueArrayConstant* parameters = controller->m_Values.Get();
    for (uint32_t f = 0; parameters != nullptr && f < floats; ++f)
    {
        // An Animator float whose attribute matches a controller parameter's ID is tied to that
        // parameter by its float index, which lets clips drive parameters.
        if (floatList[f].classID != ClassID::Animator)
            continue;
        const int parameter = FindValueConstantIndex(parameters, floatList[f].attribute);
        if (parameter >= 0)
            set->m_ParameterMap[parameter] = int32_t(f);
    }

    const int gravity = FindValueConstantIndex(values, NameTableID(kGravityWeightNameIndex));
    // The search yields a place in the whole value list; what is stored is the index within the
    // value's own type, or -1 if no clip binds it.
    set->m_GravityWeightIndex = gravity >= 0 ? int32_t(values->m_ValueArray[gravity].m_Index) : -1;

    ClipSetBindings* bindings = memory::NewBlob<ClipSetBindings>(allocator);
    bindings->floatBindingCount = floats;
    bindings->floatBindings = CopyArray(floatList, allocator);
    bindings->objectBindingCount = objects;
    bindings->objectBindings = CopyArray(objectList, allocator);
    bindings->varyingTransformCount = varyingTransforms;
    bindings->transformBindingCount = uint32_t(transformList.size());
    bindings->transformBindings = CopyArray(transformList, allocator);
    bindings->constantValueCount = uint32_t(constantList.size());
    bindings->constantValues = CopyArray(constantList, allocator);
    bindings->animationSet = set;
    return bindings;
}

void DestroyClipSetBindings(ClipSetBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // The arrays are released one by one, and the bindings block last, because the array and set
    // pointers are read from it.
    for (void* array : {static_cast<void*>(bindings->floatBindings), static_cast<void*>(bindings->objectBindings),
                        static_cast<void*>(bindings->transformBindings), static_cast<void*>(bindings->constantValues)})
        if (array != nullptr)
            allocator.Deallocate(array);
    DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}
