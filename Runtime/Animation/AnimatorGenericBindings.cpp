/*
 * Binds the curves of a clip set to transforms, fields and object references, and copies evaluated
 * value arrays back to them. Creation hashes the hierarchy under a root into a path table,
 * resolves the bindings against it, trims constant ones that already match and lays out the value
 * arrays with their defaults. The bulk transform writers send no change notice, so a Notify call
 * has to follow them. Destroy callbacks tie a bindings object to its targets, so it must be
 * released through the matching Destroy function. Avatar bindings do the same job for human bones
 * and for exposed transforms of a flattened hierarchy.
 */
#include "Runtime/Animation/AnimatorGenericBindings.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animator/movanta/ClipMuscleConstant.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
// One transform of the hierarchy under the root; skeletonIndex is -1 when the avatar has no
// matching node. The pointers hold just while the hierarchy stays unchanged, so the tables are
// locals of the Create functions.
struct PathEntry
{
    uint32_t hash;
    Transform* transform;
    int32_t skeletonIndex;
};

// Pre-order, the root first with hash 0. With a hierarchy the skeleton
// index is the node at the path; flattened, the node of the name's hash.
void BuildTransformPathTable(Transform& transform, uint32_t state, std::vector<PathEntry>& table,
                             const AvatarConstant* avatar, bool withHierarchy)
{
    // state is the running CRC before its final inversion, so ~state is the finished path hash.
    // Children continue from state itself, which hashes a path one component at a time without
    // building strings.
    int32_t index = -1;
    const skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    if (skeleton != nullptr && withHierarchy)
        index = skeleton::FindValueIndex(*skeleton, ~state);
    else if (avatar != nullptr && !withHierarchy)
    {
        const char* name = transform.GetName();
        const uint32_t hash = NameToID(name, std::strlen(name));
        // Stops at the first equal name hash, so of two skeleton nodes with one name the lower
        // index is taken. The position in this array serves as the skeleton node index, so both
        // have to be in the same order.
        for (uint32_t i = 0; i < avatar->m_SkeletonNameIDCount && index == -1; ++i)
            if (avatar->m_SkeletonNameIDArray[i] == hash)
                index = int32_t(i);
    }
    // The entry goes in before its children and lookups take the first match, so when siblings
    // share a name the earlier one wins for each path that both have.
    table.push_back({~state, &transform, index});
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        BuildTransformPathTable(*child, Crc32AppendPathComponent(state, child->GetName()), table, avatar,
                                withHierarchy);
    }
}

// Linear scan; null when no transform has the path, which callers treat as an unbound curve and
// not as an error.
Transform* FindPath(const std::vector<PathEntry>& table, uint32_t hash)
{
    for (const PathEntry& entry : table)
        if (entry.hash == hash)
            return entry.transform;
    return nullptr;
}

// The transform's local value of one kind, as the clips store it.
void ReadLocal(const Transform& transform, int attribute, float out[4])
{
    // Attribute 1 is position, 2 rotation, anything else scale; KindValues and WriteTransform use
    // the same numbering. All four floats are filled, with 0 as the fourth for vectors, so the
    // result can go straight into a float4.
    if (attribute == 1)
    {
        const Vector3f& p = transform.GetLocalPosition();
        out[0] = p.x, out[1] = p.y, out[2] = p.z, out[3] = 0;
    }
    else if (attribute == 2)
    {
        const Quaternionf& q = transform.GetLocalRotation();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    }
    else
    {
        const Vector3f& s = transform.GetLocalScale();
        out[0] = s.x, out[1] = s.y, out[2] = s.z, out[3] = 0;
    }
}

// Positions, rotations and scales live in separate arrays, so an index means something just
// together with its attribute: the third binding of a clip may well be rotation 0.
float4* KindValues(const ValueArray& values, int attribute)
{
    if (attribute == 1)
        return values.m_PositionValues.Get();
    if (attribute == 2)
        return values.m_QuaternionValues.Get();
    return values.m_ScaleValues.Get();
}

Quaternionf NormalizedRotation(const float4& q)
{
    const float lengthSquared = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // The negated test sends a NaN length to identity as well as a zero one. Otherwise (0, 0, 0,
    // 2) has squared length 4 and inverse 0.5, and becomes (0, 0, 0, 1).
    if (!(lengthSquared > 0))
        return Quaternionf(0, 0, 0, 1);
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    return Quaternionf(q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse);
}

// Stores straight into the transform's local fields without a change notice; the notice is due
// once the batch is written. Rotations are normalized here because evaluated values need not have
// unit length.
void WriteTransform(Transform& transform, int attribute, const float4& value)
{
    if (attribute == 1)
        transform.GetLocalPositionInternal() = Vector3f(value.x, value.y, value.z);
    else if (attribute == 2)
        transform.GetLocalRotationInternal() = NormalizedRotation(value);
    else
    {
        transform.GetLocalScaleInternal() = Vector3f(value.x, value.y, value.z);
        transform.UpdateScaleType();
    }
}

// A destroyed target is forgotten, so later writes skip it.
void OnTargetDestroyed(void* userData, void* sender, int eventCode)
{
    if (eventCode != 2)
        return;
    // userData is the bindings object given at registration. A transform slot stays in the array
    // with a null pointer, since later slots find their value by counting the ones before them;
    // removing it would shift the following indices of that kind.
    AnimatorGenericBindings& bindings = *static_cast<AnimatorGenericBindings*>(userData);
    for (uint32_t i = 0; i < bindings.transformTargetCount; ++i)
        if (bindings.transformTargets[i].transform == sender)
            bindings.transformTargets[i].transform = nullptr;
    for (GenericBindingTarget* targets : {bindings.floatTargets, bindings.objectTargets})
    {
        const uint32_t count = targets == bindings.floatTargets ? bindings.floatTargetCount : bindings.objectTargetCount;
        // No early exit, because one object can be the target of several bindings, for example two
        // animated fields of one component.
        for (uint32_t i = 0; i < count; ++i)
            if (targets[i].object == sender)
                targets[i] = GenericBindingTarget();
    }
}

// Visits per binding, not per object: an object bound three times is visited three times, so a
// visitor has to tolerate repeats.
void ForEachTargetObject(AnimatorGenericBindings& bindings, void (*visit)(Object&, AnimatorGenericBindings&))
{
    for (uint32_t i = 0; i < bindings.transformTargetCount; ++i)
        if (bindings.transformTargets[i].transform != nullptr)
            visit(*bindings.transformTargets[i].transform, bindings);
    for (uint32_t i = 0; i < bindings.floatTargetCount; ++i)
        if (bindings.floatTargets[i].object != nullptr)
            visit(*bindings.floatTargets[i].object, bindings);
    for (uint32_t i = 0; i < bindings.objectTargetCount; ++i)
        if (bindings.objectTargets[i].object != nullptr)
            visit(*bindings.objectTargets[i].object, bindings);
}

// The check keeps one callback per object, however many bindings target it. The bindings address
// is the user data, so two bindings objects on the same hierarchy register independently.
void RegisterCallback(Object& object, AnimatorGenericBindings& bindings)
{
    if (!object.HasEventCallback(OnTargetDestroyed, &bindings))
        object.AddEventCallback(OnTargetDestroyed, &bindings);
}

// On a second visit to the same object the callback is already gone, hence the check before
// removing.
void UnregisterCallback(Object& object, AnimatorGenericBindings& bindings)
{
    if (object.HasEventCallback(OnTargetDestroyed, &bindings))
        object.RemoveEventCallback(OnTargetDestroyed, &bindings);
}
} // namespace

namespace
{
// readCurrent (binding index, out values) gives the value a constant binding
// is compared with; false when the binding has nothing to compare.
template <class ReadCurrent>
uint32_t CountBindingsToBind(const ClipSetBindings& bindings, ReadCurrent readCurrent)
{
    // Varying bindings come first and all count. Constant ones are needed up to the last that
    // differs, as the bound set must stay a prefix of the list. With 2 varying bindings, then
    // constant position, rotation and scale of which the rotation alone differs, n goes from 2 to
    // 4: the equal position stays in and the scale is dropped.
    uint32_t n = bindings.varyingTransformCount;
    uint32_t constantOffset = 0;
    for (uint32_t i = bindings.varyingTransformCount; i < bindings.transformBindingCount; ++i)
    {
        const int attribute = int(bindings.transformBindings[i].attribute);
        // Constant values are packed without padding, so a position, a rotation and a scale in a
        // row start at offsets 0, 3 and 7.
        const uint32_t count = attribute == 2 ? 4 : 3;
        float current[4];
        // The range check keeps a short constant array from being read past its end. A binding
        // that cannot be compared does not raise n.
        if (constantOffset + count <= bindings.constantValueCount && readCurrent(i, current))
        {
            for (uint32_t c = 0; c < count; ++c)
                if (std::fabs(current[c] - bindings.constantValues[constantOffset + c]) >= 1e-5f)
                {
                    n = i + 1;
                    break;
                }
        }
        // Advances for bindings that were not compared too, or the later ones would read from the
        // wrong offset.
        constantOffset += count;
    }
    return n;
}

// Pose counterpart of ReadLocal, with the same attribute numbers and the same zero fourth
// component, so either can feed the comparison and the defaults.
void ReadPoseNode(const xform& x, int attribute, float out[4])
{
    const float4& v = attribute == 1 ? x.t : attribute == 2 ? x.q : x.s;
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = attribute == 2 ? v.w : 0;
}

// Looks a path up in the avatar's own pose instead of the scene. Null when the avatar, skeleton or
// pose is absent, the path is unknown, or the pose has too few nodes.
const xform* PoseNode(const AvatarConstant* avatar, uint32_t pathHash)
{
    const skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    const skeleton::SkeletonPose* pose = avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
    if (skeleton == nullptr || pose == nullptr)
        return nullptr;
    const int node = skeleton::FindValueIndex(*skeleton, pathHash);
    return node >= 0 && uint32_t(node) < pose->m_Count ? &pose->m_X[node] : nullptr;
}

// In a flattened table names decide the index, so several transforms can share a node; the first
// in pre-order is returned.
Transform* FindSkeletonEntry(const std::vector<PathEntry>& table, int32_t node)
{
    for (const PathEntry& entry : table)
        if (entry.skeletonIndex == node)
            return entry.transform;
    return nullptr;
}

// The value layout, skeleton indices, root-motion flags, targets' destroy
// callbacks and defaults shared by both variants; transformDefault (binding
// index, out values) gives a transform binding's default.
template <class TransformDefault>
void FinishGenericBindings(AnimatorGenericBindings& bindings, const ClipSetBindings& clipSet, uint32_t n,
                           const AvatarConstant* avatar, const ControllerConstant& controller,
                           memory::Allocator& allocator, TransformDefault transformDefault)
{
    const AnimationSet& set = *clipSet.animationSet;
    AnimatorValueBindings& values = bindings.values;
    // Transform bindings past n were dropped, so their values leave the total: 10 values with 6
    // transform bindings and n = 4 give 4 + 10 - 6 = 8.
    const uint32_t valueCount = n + set.m_ValuesConstant->m_Count - clipSet.transformBindingCount;
    values.valueConstant = CloneValueArrayConstant(*set.m_ValuesConstant, valueCount, allocator);
    values.defaultValues = MakeValueArray(*values.valueConstant, allocator);
    // Avatar, controller and animation set are referenced, not copied, so they have to outlive the
    // bindings; DestroyAnimatorGenericBindings does not free them.
    values.avatar = avatar;
    values.controller = &controller;
    values.animationSet = &set;
    const skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    values.skeletonNodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    values.skeletonIndices = memory::NewBlobArray<SkeletonValueIndices>(allocator, values.skeletonNodeCount);
    values.rootMotionFlags = memory::NewBlobArray<uint8_t>(allocator, controller.m_LayerCount);
    if (skeleton != nullptr && avatar->m_RootMotionBoneIndex >= 0 &&
        uint32_t(avatar->m_RootMotionBoneIndex) < skeleton->m_Count)
    {
        const uint32_t boneID = skeleton->m_ID[avatar->m_RootMotionBoneIndex];
        // A layer is flagged when its mask lists the root motion bone with a weight above 0. A
        // layer without a mask is not flagged here.
        for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
        {
            const skeleton::SkeletonMask* mask = controller.m_LayerArray[l]->m_SkeletonMask.Get();
            for (uint32_t e = 0; mask != nullptr && e < mask->m_Count; ++e)
                if (mask->m_Data[e].m_PathHash == boneID && mask->m_Data[e].m_Weight > 0)
                    values.rootMotionFlags[l] = 1;
        }
    }
    // Counts bindings per attribute, since each kind has its own value array: position, rotation,
    // position get the indices 0, 0, 1. The counter moves for each binding, with or without a
    // node, and WriteTransformValues repeats the same count to find the values.
    int32_t kind[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < n; ++i)
    {
        const int attribute = int(clipSet.transformBindings[i].attribute);
        const int32_t index = kind[attribute]++;
        const int node = skeleton != nullptr ? skeleton::FindValueIndex(*skeleton, clipSet.transformBindings[i].path) : -1;
        // Records where the node's value sits, for the conversions between values and poses. A
        // path outside the skeleton gets no record but still uses up its value slot.
        if (node >= 0)
        {
            SkeletonValueIndices& record = values.skeletonIndices[node];
            (attribute == 1 ? record.position : attribute == 2 ? record.rotation : record.scale) = index;
        }
        float value[4];
        // Without a default the slot keeps what MakeValueArray put there.
        if (transformDefault(i, value))
            KindValues(*values.defaultValues, attribute)[index] = float4(value[0], value[1], value[2], value[3]);
    }

    // The target arrays must be filled by now, as the walk registers on the objects they point to.
    // The flattened variant fills no transform targets, so there the callbacks go on float and
    // object targets.
    ForEachTargetObject(bindings, RegisterCallback);

    // The default is the value the object holds now; a target of kind 0 is unbound and has nothing
    // to read. Target i and float value i share their index, which WriteFloatValues relies on.
    for (uint32_t i = 0; i < bindings.floatTargetCount; ++i)
        if (bindings.floatTargets[i].kind != 0)
            values.defaultValues->m_FloatValues[i] = ReadGenericFloat(bindings.floatTargets[i]);
    for (uint32_t i = 0; i < bindings.objectTargetCount; ++i)
        if (bindings.objectTargets[i].kind != 0)
            values.defaultValues->m_IntValues[i] = ReadGenericObjectReference(bindings.objectTargets[i]);
    const ValueArrayConstant* parameters = controller.m_Values.Get();
    const ValueArray* parameterDefaults = controller.m_DefaultValues.Get();
    // m_ParameterMap[p] is the float value that controller parameter p maps to, negative for none.
    // This runs after the object defaults, so where both address one float the controller's
    // default wins. Parameters of other types and indices out of range are passed over.
    for (uint32_t p = 0; parameters != nullptr && parameterDefaults != nullptr && p < set.m_ParameterCount; ++p)
    {
        const int32_t f = set.m_ParameterMap[p];
        const ValueConstant& parameter = parameters->m_ValueArray[p];
        if (f < 0 || uint32_t(f) >= values.defaultValues->m_FloatCount || parameter.m_Type != kFloatType ||
            parameter.m_Index >= parameterDefaults->m_FloatCount)
            continue;
        values.defaultValues->m_FloatValues[f] = parameterDefaults->m_FloatValues[parameter.m_Index];
    }
}
} // namespace

// Compares the constants with the current local values in the scene, so the result depends on the
// moment of the call. transforms needs one entry per transform binding, null where the path was
// not found; a null entry does not extend the count.
uint32_t CountTransformBindingsToBind(const ClipSetBindings& bindings, Transform* const* transforms)
{
    return CountBindingsToBind(bindings, [&](uint32_t i, float out[4]) {
        if (transforms[i] == nullptr)
            return false;
        ReadLocal(*transforms[i], int(bindings.transformBindings[i].attribute), out);
        return true;
    });
}

// Binds by path against the live hierarchy. Paths are resolved first, because the number of
// bindings to keep depends on the transforms found; the first n then become targets. Matching
// constants at the end of the list are therefore neither stored nor written later.
AnimatorGenericBindings* CreateAnimatorGenericBindings(const ClipSetBindings& clipSet, Transform& root,
                                                       const AvatarConstant* avatar,
                                                       const ControllerConstant& controller,
                                                       memory::Allocator& allocator)
{
    AnimatorGenericBindings* bindings = memory::NewBlob<AnimatorGenericBindings>(allocator);
    bindings->allocator = &allocator;
    std::vector<PathEntry> table;
    BuildTransformPathTable(root, Crc32Init(), table, avatar, true);

    std::vector<Transform*> found(clipSet.transformBindingCount, nullptr);
    for (uint32_t i = 0; i < clipSet.transformBindingCount; ++i)
        found[i] = FindPath(table, clipSet.transformBindings[i].path);
    const uint32_t n = CountTransformBindingsToBind(clipSet, found.data());
    bindings->transformTargetCount = n;
    bindings->transformTargets = memory::NewBlobArray<TransformBindingTarget>(allocator, n);
    int32_t running[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < n; ++i)
    {
        const int attribute = int(clipSet.transformBindings[i].attribute);
        TransformBindingTarget& target = bindings->transformTargets[i];
        target.attribute = attribute;
        target.transform = found[i];
        // Taken before the null check: a missing transform still uses up a value slot, and
        // skipping it would shift the rest of its kind.
        const int32_t index = running[attribute]++;
        if (found[i] == nullptr)
            continue;
        // The bits are those WriteRootTransformValues sends: 1 position, 2 rotation, 8 scale.
        // Position or rotation adds 3, scale adds 11 (8 + 2 + 1).
        bindings->changeMask |= attribute == 3 ? 11 : 3;
        // The root's value indices are kept so that it can be written apart from the rest:
        // WriteTransformValues can skip the root and WriteRootTransformValues finds its values by
        // index.
        if (found[i] == &root)
        {
            if (attribute == 1)
                bindings->rootPositionIndex = index;
            else if (attribute == 2)
                bindings->rootRotationIndex = index;
            else
                bindings->rootScaleIndex = index;
        }
    }
    // True when no constant binding had to be bound, that is, each constant that could be compared
    // matched its transform to within 1e-5.
    bindings->constantPose = n == clipSet.varyingTransformCount;
    bindings->useBoundCurveCount = bindings->constantPose ? 1 : 0;

    AnimationBindingCache& cache = GetAnimationBindingCache();
    bindings->floatTargetCount = clipSet.floatBindingCount;
    bindings->floatTargets = memory::NewBlobArray<GenericBindingTarget>(allocator, clipSet.floatBindingCount);
    // A path without a transform leaves its target unbound in place. The array keeps its full size
    // so that target i still matches value i.
    for (uint32_t i = 0; i < clipSet.floatBindingCount; ++i)
        if (Transform* transform = FindPath(table, clipSet.floatBindings[i].path))
            cache.BindGeneric(clipSet.floatBindings[i], *transform, bindings->floatTargets[i]);
    bindings->objectTargetCount = clipSet.objectBindingCount;
    bindings->objectTargets = memory::NewBlobArray<GenericBindingTarget>(allocator, clipSet.objectBindingCount);
    for (uint32_t i = 0; i < clipSet.objectBindingCount; ++i)
        if (Transform* transform = FindPath(table, clipSet.objectBindings[i].path))
            cache.BindObjectReference(clipSet.objectBindings[i], *transform, bindings->objectTargets[i]);

    // Defaults are the local values at creation, so bindings made while the hierarchy is already
    // posed take that pose as their default.
    FinishGenericBindings(*bindings, clipSet, n, avatar, controller, allocator, [&](uint32_t i, float out[4]) {
        if (bindings->transformTargets[i].transform == nullptr)
            return false;
        ReadLocal(*bindings->transformTargets[i].transform, bindings->transformTargets[i].attribute, out);
        return true;
    });
    return bindings;
}

// Creates no transform targets: constants are compared with the avatar's pose, which also gives
// the defaults, and WriteTransformValues has nothing to write for the result. Bone values get out
// through skeletonIndices and the pose conversions instead.
AnimatorGenericBindings* CreateFlattenedGenericBindings(const ClipSetBindings& clipSet, Transform& root,
                                                        const AvatarConstant* avatar,
                                                        const ControllerConstant& controller,
                                                        memory::Allocator& allocator)
{
    AnimatorGenericBindings* bindings = memory::NewBlob<AnimatorGenericBindings>(allocator);
    bindings->allocator = &allocator;
    std::vector<PathEntry> table;
    BuildTransformPathTable(root, Crc32Init(), table, avatar, false);
    auto poseValue = [&](uint32_t i, float out[4]) {
        const xform* x = PoseNode(avatar, clipSet.transformBindings[i].path);
        if (x == nullptr)
            return false;
        ReadPoseNode(*x, int(clipSet.transformBindings[i].attribute), out);
        return true;
    };
    const uint32_t n = CountBindingsToBind(clipSet, poseValue);
    bindings->constantPose = n == clipSet.varyingTransformCount;
    bindings->useBoundCurveCount = bindings->constantPose ? 1 : 0;

    const skeleton::Skeleton* skeleton = avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
    // A flattened hierarchy no longer has the clip's paths, so the path is turned into a skeleton
    // node and the node into the transform whose name matched it. A node of -1 is stopped first,
    // since the table uses -1 for transforms without a node and the search would return one of
    // those.
    auto nodeTransform = [&](uint32_t path) -> Transform* {
        const int node = skeleton != nullptr ? skeleton::FindValueIndex(*skeleton, path) : -1;
        return node >= 0 ? FindSkeletonEntry(table, node) : nullptr;
    };
    AnimationBindingCache& cache = GetAnimationBindingCache();
    bindings->floatTargetCount = clipSet.floatBindingCount;
    bindings->floatTargets = memory::NewBlobArray<GenericBindingTarget>(allocator, clipSet.floatBindingCount);
    for (uint32_t i = 0; i < clipSet.floatBindingCount; ++i)
        if (Transform* transform = nodeTransform(clipSet.floatBindings[i].path))
            cache.BindGeneric(clipSet.floatBindings[i], *transform, bindings->floatTargets[i]);
    bindings->objectTargetCount = clipSet.objectBindingCount;
    bindings->objectTargets = memory::NewBlobArray<GenericBindingTarget>(allocator, clipSet.objectBindingCount);
    for (uint32_t i = 0; i < clipSet.objectBindingCount; ++i)
        if (Transform* transform = nodeTransform(clipSet.objectBindings[i].path))
            cache.BindObjectReference(clipSet.objectBindings[i], *transform, bindings->objectTargets[i]);
    FinishGenericBindings(*bindings, clipSet, n, avatar, controller, allocator, poseValue);
    return bindings;
}

// Needs the allocator used at creation. The callbacks come off first, while the target arrays
// still exist; one left behind would receive a freed bindings pointer when its object is
// destroyed.
void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    ForEachTargetObject(*bindings, UnregisterCallback);
    AnimatorValueBindings& values = bindings->values;
    if (values.defaultValues != nullptr)
        FreeValueArray(values.defaultValues, allocator);
    if (values.valueConstant != nullptr)
        FreeValueArrayConstant(values.valueConstant, allocator);
    for (void* array : {static_cast<void*>(values.skeletonIndices), static_cast<void*>(values.rootMotionFlags),
                        static_cast<void*>(bindings->transformTargets), static_cast<void*>(bindings->floatTargets),
                        static_cast<void*>(bindings->objectTargets)})
        if (array != nullptr)
            allocator.Deallocate(array);
    allocator.Deallocate(bindings);
}

// Sends no change notice; NotifyBoundTransformsChanged does that for the whole batch. skip leaves
// out one transform, such as a root that is written separately, and may be null.
void WriteTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values, const Transform* skip)
{
    int32_t kind[4] = {0, 0, 0, 0};
    for (uint32_t i = 0; i < bindings.transformTargetCount; ++i)
    {
        const TransformBindingTarget& target = bindings.transformTargets[i];
        // Counted before the skip test: with position targets A, null, C the value of C is at
        // index 2.
        const int32_t index = kind[target.attribute]++;
        if (target.transform == nullptr || target.transform == skip)
            continue;
        WriteTransform(*target.transform, target.attribute, KindValues(values, target.attribute)[index]);
    }
}

// One bound kind is enough. An index of -1 means the root has no binding of that kind, or it was
// dropped as a matching constant.
bool IsRootTransformBound(const AnimatorGenericBindings& bindings)
{
    return bindings.rootPositionIndex != -1 || bindings.rootRotationIndex != -1 || bindings.rootScaleIndex != -1;
}

// Unlike the bulk writer this one notifies, once for all kinds: position and scale together send 1
// | 8 = 9, and with nothing bound no notice goes out.
void WriteRootTransformValues(const AnimatorGenericBindings& bindings, const ValueArray& values, Transform& root)
{
    int flags = 0;
    if (bindings.rootPositionIndex != -1)
    {
        WriteTransform(root, 1, values.m_PositionValues[bindings.rootPositionIndex]);
        flags |= 1;
    }
    if (bindings.rootRotationIndex != -1)
    {
        WriteTransform(root, 2, values.m_QuaternionValues[bindings.rootRotationIndex]);
        flags |= 2;
    }
    if (bindings.rootScaleIndex != -1)
    {
        WriteTransform(root, 3, values.m_ScaleValues[bindings.rootScaleIndex]);
        flags |= 8;
    }
    if (flags != 0)
        root.SendTransformChanged(flags);
}

void WriteFloatValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    // Holds the notice back while consecutive targets belong to one object. For fields of A, A, B,
    // object A is notified when B's field has been written, and B after the loop. An interleaved
    // order such as A, B, A notifies A twice.
    Object* pending = nullptr;
    for (uint32_t i = 0; i < bindings.floatTargetCount; ++i)
    {
        const GenericBindingTarget& target = bindings.floatTargets[i];
        if (target.kind == 0)
            continue;
        WriteGenericFloat(target, values.m_FloatValues[i]);
        if (!NeedsNotifyAfterWrite(target))
            continue;
        // One notice per object written through its fields.
        if (pending != nullptr && pending != target.object)
            NotifyAnimatedObject(*pending);
        pending = target.object;
    }
    if (pending != nullptr)
        NotifyAnimatedObject(*pending);
}

// Object references travel as ints in the value array; target i reads int value i, the slot where
// FinishGenericBindings stored its default.
void WriteObjectReferenceValues(const AnimatorGenericBindings& bindings, const ValueArray& values)
{
    for (uint32_t i = 0; i < bindings.objectTargetCount; ++i)
        if (bindings.objectTargets[i].kind != 0)
            WriteGenericObjectReference(bindings.objectTargets[i], values.m_IntValues[i]);
}

namespace
{
// In mode 1 the direct children are notified in place of the root, which itself gets no notice;
// any other mode sends a single notice from the root.
void SendChanged(Transform& root, int mask, int mode)
{
    if (mode == 1)
    {
        for (int i = 0; i < root.GetChildrenCount(); ++i)
            if (Transform* child = root.GetChild(i))
                child->SendTransformChanged(mask);
    }
    else
        root.SendTransformChanged(mask);
}

// Slots are nulled in place, because the position in transforms is the skeleton node index.
void OnAvatarTargetDestroyed(void* userData, void* sender, int eventCode)
{
    if (eventCode != 2)
        return;
    AvatarTransformBindings& bindings = *static_cast<AvatarTransformBindings*>(userData);
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        if (bindings.transforms[i] == sender)
            bindings.transforms[i] = nullptr;
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        if (bindings.exposed[i].transform == sender)
            bindings.exposed[i].transform = nullptr;
}

// Adds or removes the destroy callback. The check per transform makes one that is listed more than
// once get a single callback, which is removed once.
void ForEachAvatarTarget(AvatarTransformBindings& bindings, bool add)
{
    auto visit = [&](Transform* transform) {
        if (transform == nullptr)
            return;
        const bool has = transform->HasEventCallback(OnAvatarTargetDestroyed, &bindings);
        if (add && !has)
            transform->AddEventCallback(OnAvatarTargetDestroyed, &bindings);
        else if (!add && has)
            transform->RemoveEventCallback(OnAvatarTargetDestroyed, &bindings);
    };
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        visit(bindings.transforms[i]);
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        visit(bindings.exposed[i].transform);
}

Quaternionf NormalizedQuaternion(const float4& q)
{
    return NormalizedRotation(q);
}

// Placeholder for a node that is wanted but has no transform yet. It is no valid address, so it
// must be replaced or nulled before anything dereferences the slots, ForEachAvatarTarget included.
Transform* const kMarked = reinterpret_cast<Transform*>(~uintptr_t(0));
} // namespace

// Works in three passes: mark the wanted nodes, replace marks with transforms from the path table,
// null the marks that found none. Without a skeleton the result is a bindings object with no
// transforms, not null.
AvatarTransformBindings* CreateAvatarTransformBindings(Transform& root, const AvatarConstant& avatar,
                                                       memory::Allocator& allocator)
{
    AvatarTransformBindings* bindings = memory::NewBlob<AvatarTransformBindings>(allocator);
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton == nullptr)
        return bindings;
    std::vector<PathEntry> table;
    BuildTransformPathTable(root, Crc32Init(), table, &avatar, true);
    bindings->nodeCount = skeleton->m_Count;
    bindings->transforms = memory::NewBlobArray<Transform*>(allocator, skeleton->m_Count);
    // Only the human bones and the chain above the first of them are bound
    // here; every other bone moves through the generic transform bindings.
    const int32_t* humanBones = avatar.m_HumanSkeletonIndexArray.Get();
    const human::Human* human = avatar.m_Human.Get();
    if (human != nullptr && humanBones != nullptr && avatar.m_HumanSkeletonIndexCount > 0)
    {
        // Maps a human bone to its skeleton node and marks that node; an index outside the
        // avatar's table gives -1 and marks nothing.
        auto mark = [&](int32_t humanIndex) {
            if (humanIndex < 0 || uint32_t(humanIndex) >= avatar.m_HumanSkeletonIndexCount)
                return -1;
            const int32_t node = humanBones[humanIndex];
            if (node >= 0 && uint32_t(node) < skeleton->m_Count)
                bindings->transforms[node] = kMarked;
            return node;
        };
        int32_t node = mark(human->m_HumanBoneIndex[0]);
        uint32_t guard = 0;
        // Climbs parent by parent until node 0 or a missing parent. guard limits the climb to as
        // many steps as there are nodes, so a cycle in the parent links cannot hang it.
        while (node > 0 && guard++ < skeleton->m_Count)
        {
            node = skeleton->m_Node[node].m_ParentId;
            if (node >= 0 && uint32_t(node) < skeleton->m_Count)
                bindings->transforms[node] = kMarked;
        }
        for (int bone = 0; bone < human::kLastBone; ++bone)
            mark(human->m_HumanBoneIndex[bone]);
    }
    for (const PathEntry& entry : table)
    {
        if (entry.skeletonIndex < 0 || uint32_t(entry.skeletonIndex) >= skeleton->m_Count)
            continue;
        Transform*& slot = bindings->transforms[entry.skeletonIndex];
        // A filled slot is no longer marked, so the first transform found for a node stays. The
        // mask 3 stands for position and rotation, the two kinds WriteSkeletonPoseToTransforms
        // writes.
        if (slot == kMarked)
        {
            slot = entry.transform;
            bindings->changeMask = 3;
        }
    }
    for (uint32_t i = 0; i < skeleton->m_Count; ++i)
        if (bindings->transforms[i] == kMarked)
            bindings->transforms[i] = nullptr;
    ForEachAvatarTarget(*bindings, true);
    return bindings;
}

AvatarTransformBindings* CreateExposedTransformBindings(Transform& root, const AvatarConstant& avatar,
                                                        memory::Allocator& allocator)
{
    AvatarTransformBindings* bindings = memory::NewBlob<AvatarTransformBindings>(allocator);
    std::vector<PathEntry> table;
    BuildTransformPathTable(root, Crc32Init(), table, &avatar, false);
    std::vector<ExposedTransform> kept;
    const skeleton::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    for (const PathEntry& entry : table)
    {
        // Direct children of the root qualify, although the table covers the whole hierarchy; the
        // test also drops the root's own entry.
        if (entry.transform->GetParent() != &root)
            continue;
        // A skinned mesh on an exposed transform follows its root bone.
        int32_t driving = entry.skeletonIndex;
        Ardyn::GameObject* gameObject = entry.transform->GetGameObject();
        SkinnedMeshRenderer* skin = gameObject != nullptr ? gameObject->QueryComponent<SkinnedMeshRenderer>() : nullptr;
        Mesh* mesh = skin != nullptr ? skin->GetMesh() : nullptr;
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0 && skeleton != nullptr)
        {
            const int node = skeleton::FindValueIndex(*skeleton, mesh->GetRootBoneNameHash());
            if (node != -1)
                driving = node;
        }
        // Either route to a node is enough: a child whose name matches no node stays if its mesh's
        // root bone is found, for example with skeleton index -1 and driving index 5.
        if (driving != -1)
            kept.push_back({entry.transform, entry.skeletonIndex, driving});
    }
    bindings->exposedCount = uint32_t(kept.size());
    bindings->exposed = memory::NewBlobArray<ExposedTransform>(allocator, kept.size());
    std::copy(kept.begin(), kept.end(), bindings->exposed);
    ForEachAvatarTarget(*bindings, true);
    return bindings;
}

// Callbacks come off while the arrays that list their transforms still exist; the object itself is
// freed last.
void DestroyAvatarTransformBindings(AvatarTransformBindings* bindings, memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    ForEachAvatarTarget(*bindings, false);
    if (bindings->transforms != nullptr)
        allocator.Deallocate(bindings->transforms);
    if (bindings->exposed != nullptr)
        allocator.Deallocate(bindings->exposed);
    allocator.Deallocate(bindings);
}

// Writes position and rotation; the pose's scale is ignored. Starting at 1 leaves node 0 as it is.
// The notice is left to NotifyAvatarTransformsChanged.
void WriteSkeletonPoseToTransforms(const AvatarTransformBindings& bindings, const skeleton::SkeletonPose& localPose)
{
    for (uint32_t i = 1; i < bindings.nodeCount && i < localPose.m_Count; ++i)
    {
        Transform* transform = bindings.transforms[i];
        if (transform == nullptr)
            continue;
        const xform& x = localPose.m_X[i];
        transform->GetLocalPositionInternal() = Vector3f(x.t.x, x.t.y, x.t.z);
        transform->GetLocalRotationInternal() = NormalizedQuaternion(x.q);
    }
}

// Takes a global pose, because an exposed transform sits directly under the root and not under its
// bone's parents. Destroyed transforms and indices outside the pose are passed over.
void WriteExposedTransforms(const AvatarTransformBindings& bindings, const skeleton::SkeletonPose& globalPose)
{
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
    {
        const ExposedTransform& exposed = bindings.exposed[i];
        if (exposed.transform == nullptr || exposed.drivingIndex < 0 ||
            uint32_t(exposed.drivingIndex) >= globalPose.m_Count)
            continue;
        const xform& x = globalPose.m_X[exposed.drivingIndex];
        exposed.transform->SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), NormalizedQuaternion(x.q));
    }
}

// mask lets a caller hold back bits it has already sent; when none are left, no notice goes out.
void NotifyAvatarTransformsChanged(Transform& root, const AvatarTransformBindings& bindings, int mode, int mask)
{
    const int changed = bindings.changeMask & mask;
    if (changed != 0)
        SendChanged(root, changed, mode);
}

void NotifyBoundTransformsChanged(Transform& root, const AnimatorGenericBindings& bindings,
                                  const AvatarTransformBindings* avatar, int mode)
{
    if (bindings.changeMask != 0)
        SendChanged(root, bindings.changeMask, mode);
    // Adds just the bits not sent above. With a generic mask of 3 the avatar's 3 is covered, as 3
    // & ~3 is 0; with a generic mask of 0 the avatar's 3 is sent.
    if (avatar != nullptr)
        NotifyAvatarTransformsChanged(root, *avatar, mode, ~bindings.changeMask);
}

// Takes each bound kind from its value and the others from the default pose, so a node with a
// rotation curve alone keeps its default position and scale. indices, and filter when given, need
// an entry for each node visited.
void SkeletonPoseFromValues(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                            const ValueArray& values, const SkeletonValueIndices* indices,
                            skeleton::SkeletonPose& out, const int32_t* filter, uint32_t first)
{
    const uint32_t count = std::min(skeleton.m_Count, std::min(defaultPose.m_Count, out.m_Count));
    for (uint32_t i = first; i < count; ++i)
    {
        // A filter entry other than -1 leaves the node in out untouched, as do nodes below first,
        // so out must already hold usable transforms for them.
        if (filter != nullptr && filter[i] != -1)
            continue;
        const SkeletonValueIndices& index = indices[i];
        const xform& fallback = defaultPose.m_X[i];
        xform& x = out.m_X[i];
        x.t = index.position != -1 ? values.m_PositionValues[index.position] : fallback.t;
        x.q = index.rotation != -1 ? values.m_QuaternionValues[index.rotation] : fallback.q;
        x.s = index.scale != -1 ? values.m_ScaleValues[index.scale] : fallback.s;
    }
}

// Reverse of SkeletonPoseFromValues. Kinds without an index are dropped, and values that belong to
// no skeleton node keep their content.
void SkeletonPoseToValues(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& pose,
                          const SkeletonValueIndices* indices, ValueArray& values)
{
    const uint32_t count = std::min(skeleton.m_Count, pose.m_Count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const SkeletonValueIndices& index = indices[i];
        if (index.position != -1)
            values.m_PositionValues[index.position] = pose.m_X[i].t;
        if (index.rotation != -1)
            values.m_QuaternionValues[index.rotation] = pose.m_X[i].q;
        if (index.scale != -1)
            values.m_ScaleValues[index.scale] = pose.m_X[i].s;
    }
}
