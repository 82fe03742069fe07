// The per-frame work of an Animation component: advancing its states,
// starting queued clones, keeping synced layers in step, binding the clips'
// curves, and writing the layer-weighted blend of all states into the bound
// properties.

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// A state whose own weight is at or below this is not picked for blending, and a weight sum at or
// below it is not divided by.
const float kWeightThreshold = 0.0001f;

// Scratch memory of one call: on the stack below 2,000 bytes, else from the
// temporary allocator.
template <class T>
class TempBuffer
{
public:
    // The size is rounded up to 16 bytes before the comparison, so 496 floats (1984 bytes) stay on
    // the stack while 497 floats (1988, rounded to 2000) go to the allocator. Elements are
    // value-initialised: ints and floats start at 0, which ComputeWeights relies on for its sums.
    explicit TempBuffer(size_t count) : m_Data(reinterpret_cast<T*>(m_Inline))
    {
        if (((count * sizeof(T) + 15) & ~size_t(15)) >= sizeof(m_Inline))
            m_Data = static_cast<T*>(ARDYN_MALLOC(kMemTempAllocId, count * sizeof(T)));
        for (size_t i = 0; i < count; ++i)
            new (&m_Data[i]) T();
    }
    // No element destructors run, so T must be a type that needs none.
    ~TempBuffer()
    {
        if (m_Data != reinterpret_cast<T*>(m_Inline))
            ARDYN_FREE(kMemTempAllocId, m_Data);
    }
    // A copied m_Data would point into the source's inline buffer, or at an allocated block that
    // both objects would free.
    TempBuffer(const TempBuffer&) = delete;
    TempBuffer& operator=(const TempBuffer&) = delete;
    T& operator[](size_t i) { return m_Data[i]; }
    T* data() { return m_Data; }

private:
    alignas(16) unsigned char m_Inline[2000];
    T* m_Data;
};

// Picks the states of the normal blend. UpdateActiveStates and BlendGeneric share it so that both
// blend paths choose by the same test; states of blend mode 1 are left to BlendAdditive.
bool Qualifies(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kWeightThreshold &&
           state.GetBlendMode() == 0;
}

// The index is a position in m_CurveTargets, and a state's curve table is laid out in the same
// order. The table is null until RebuildBoundCurves has allocated it, and a slot is null when the
// clip adds nothing to that target.
bool HasCurve(const AnimationState& state, size_t target)
{
    return state.GetCurves() != nullptr && state.GetCurves()[target] != nullptr;
}

// Layer-normalised weights: the higher layer takes its share first, lower
// layers share what is left, and the results add up to 1 (or are all 0).
// selected(k) says whether candidate k contributes.
template <class Selected>
void ComputeWeights(AnimationState* const* candidates, int count, Selected selected, float* weights)
{
    // Expects the candidates in the order SortAnimationStates leaves them, higher layers first and
    // equal layers side by side, because layers are told apart only by comparing neighbours.
    TempBuffer<int> groupOf(size_t(count) + 1);
    TempBuffer<float> sums(size_t(count) + 1);
    int group = 0;
    for (int k = 0; k < count; ++k)
    {
        weights[k] = 0.0f;
        if (!selected(k))
            continue;
        if (k > 0 && candidates[k]->GetLayer() != candidates[k - 1]->GetLayer())
            ++group;
        groupOf[k] = group;
        weights[k] = candidates[k]->GetWeight();
        sums[group] += weights[k];
    }
    // With an upper layer at weight 0.25 over a lower one at 1, the upper group gets scale 1 and
    // leaves 0.75, so the lower group gets 0.75 and the total is 1. If the upper weights added up
    // to 2, its scale would be 0.5 and nothing would be left for the lower layer.
    TempBuffer<float> scales(size_t(group) + 1);
    float remaining = 1.0f;
    for (int g = 0; g <= group; ++g)
    {
        scales[g] = remaining / std::max(sums[g], 1.0f);
        remaining = std::max(0.0f, remaining - remaining * sums[g]);
    }
    float total = 0.0f;
    for (int k = 0; k < count; ++k)
    {
        // A weight other than zero shows that the candidate was selected, so the predicate is
        // asked a second time only for zeros.
        if (weights[k] == 0.0f && !selected(k))
            continue;
        weights[k] *= scales[groupOf[k]];
        total += weights[k];
    }
    // Fills up what the layers left open: a lone state at weight 0.3 ends at 1, so it shows its
    // full pose instead of one shrunk towards zero. With nothing selected the total is 0 and the
    // weights stay 0.
    const float normalize = total > kWeightThreshold ? 1.0f / total : 0.0f;
    for (int k = 0; k < count; ++k)
        weights[k] *= normalize;
}

// Opposing rotations can add up to almost zero length, where the division would give huge or
// invalid numbers; identity stands in for them.
Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = Magnitude(q);
    return length < 0.00001f ? Quaternionf(0, 0, 0, 1) : q * (1.0f / length);
}

// Blends the curves of the listed states (weights by index) into one target.
class TargetBlender
{
public:
    explicit TargetBlender(const CurveTarget& target) : m_Target(target), m_Kind(GetCurveTargetKind(target.kind)) {}

    // The target's kind alone decides the type the untyped curve pointer is cast to, so the slot
    // must hold a vector curve for position and scale, a quaternion curve for rotation and a float
    // curve for the rest.
    void Add(const AnimationState& state, size_t index, float weight)
    {
        void* curve = state.GetCurves()[index];
        const float time = state.GetWrappedTime();
        switch (m_Kind)
        {
        case kCurveTargetTransformPosition:
        case kCurveTargetTransformScale:
        {
            const AnimationCurveVec3& vector = *static_cast<AnimationCurveVec3*>(curve);
            m_Vector += vector.EvaluateClamp(time) * weight;
            break;
        }
        case kCurveTargetTransformRotation:
        {
            const Quaternionf q = static_cast<AnimationCurveQuat*>(curve)->EvaluateClamp(time);
            // q and -q are the same rotation, so a sample pointing away from the running sum is
            // negated first; otherwise the two would cancel out. The sum starts at zero, which
            // makes the first dot product 0 and takes the first sample as it is.
            const float sign = Dot(m_Rotation, q) < 0.0f ? -1.0f : 1.0f;
            m_Rotation = m_Rotation + q * (weight * sign);
            break;
        }
        default:
            m_Float += static_cast<AnimationCurve*>(curve)->EvaluateClamp(time) * weight;
            break;
        }
        m_Contributed = true;
    }

    bool Contributed() const { return m_Contributed; }

    // Writes the blend; field targets return their object for the wake-up.
    void Write()
    {
        Transform* transform = static_cast<Transform*>(m_Target.object);
        switch (m_Kind)
        {
        case kCurveTargetTransformPosition:
            // Assigned straight to the stored value. The transforms are told about the change
            // later, by SendTransformChanged, once the blends are done.
            transform->GetLocalPositionInternal() = m_Vector;
            break;
        case kCurveTargetTransformScale:
            transform->GetLocalScaleInternal() = m_Vector;
            // The scale was assigned directly, so the type kept alongside it has to be brought up
            // to date here.
            transform->UpdateScaleType();
            break;
        case kCurveTargetTransformRotation:
            transform->GetLocalRotationInternal() = NormalizeOrIdentity(m_Rotation);
            break;
        default:
            SetCurveTargetFloat(m_Target, m_Float);
            break;
        }
    }

private:
    // Held by reference: a blender must not outlive the target or a change of m_CurveTargets.
    const CurveTarget& m_Target;
    CurveTargetKind m_Kind;
    Vector3f m_Vector = Vector3f(0, 0, 0);
    Quaternionf m_Rotation = Quaternionf(0, 0, 0, 0);
    float m_Float = 0.0f;
    bool m_Contributed = false;
};

bool IsFieldKind(CurveTargetKind kind)
{
    return kind == kCurveTargetFloatField || kind == kCurveTargetBoolField;
}

// Field targets of one object are written together; the object hears of it
// once, when the walk moves on to another object and at the end.
class FieldWakeUps
{
public:
    // For targets of objects A, A, B in that order, A is notified when B is written and B by the
    // destructor. An object whose targets are not adjacent is notified once per run of them.
    void Written(const CurveTarget& target)
    {
        if (!IsFieldKind(GetCurveTargetKind(target.kind)))
            return;
        if (m_Object != nullptr && m_Object != target.object)
            m_Object->OnLoaded(0);
        m_Object = target.object;
    }
    ~FieldWakeUps()
    {
        if (m_Object != nullptr)
            m_Object->OnLoaded(0);
    }

private:
    Object* m_Object = nullptr;
};

} // namespace

void Animation::UpdateAnimation(double time)
{
    UpdateAnimationInternal(time);
}

void Animation::UpdateAnimationInternal(double time)
{
    // Synced layers are aligned before the states advance, so the UpdateTime calls below already
    // work with the shared time and effective speed.
    for (int layer : m_SyncedLayers)
        SyncLayerTime(layer);
    bool sample = false;
    dynamic_array<AnimationState*> stopped(kMemTempAllocId);
    ++m_WalkDepth;
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled() && !state->HasFlag(AnimationState::kDestroyPending))
        {
            // A true result puts the state on the stopped list. The flag is tested again after the
            // call because UpdateTime is handed this component, and the state may have been marked
            // for destruction meanwhile.
            if (state->UpdateTime(time, *this) && !state->HasFlag(AnimationState::kDestroyPending))
                stopped.push_back(state);
        }
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kWeightThreshold)
            sample = true;
        // Collected before the state can be deleted below, so a rebuild or resort it asked for
        // still reaches SampleInternal in this update.
        m_DirtyFlags |= state->GetDirtyBits();
        state->SetDirtyBits(0);
        // States marked for destruction are deleted here, in the walk itself; the index then stays
        // put because the next state has moved into the slot.
        if (state->HasFlag(AnimationState::kDestroyPending))
        {
            // The queue holds plain state pointers, so entries for this state must go before it is
            // deleted. Erasing at index 0 wraps q around, and the loop's increment brings it back
            // to 0.
            for (size_t q = 0; q < m_Queue.size(); ++q)
                if (m_Queue[q].state == state)
                    m_Queue.erase(m_Queue.begin() + q--);
            // The entries of this list are dereferenced after the loop, so a deleted state must
            // not remain in it.
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            m_States.erase(m_States.begin() + i);
            state->Cleanup();
            ARDYN_DELETE(state, kMemAnimationId);
            m_DirtyFlags |= kResortStates;
            // A count of 0 keeps SampleInternal from using the old active list, which may still
            // point at the deleted state, until UpdateActiveStates has filled it again.
            m_ActiveStateCount = 0;
            continue;
        }
        ++i;
    }
    --m_WalkDepth;
    // Read after the walk, so entries dropped along with deleted states are not mistaken for
    // clones that ProcessQueue started.
    const size_t queued = m_Queue.size();
    ProcessQueue();
    if (m_Queue.size() != queued)
        sample = true;
    if (!stopped.empty())
    {
        // Stopped states are put on their last frame for a single sample and restored straight
        // after it, so these three steps must keep their order. This happens even when no other
        // state asks for a sample.
        for (AnimationState* state : stopped)
            state->ShowLastFrame();
        SampleInternal();
        for (AnimationState* state : stopped)
            state->RestoreAfterLastFrame();
    }
    else if (sample)
        SampleInternal();
}

void Animation::GetQueuedTimeLeft(int layer, float& allLayers, float& onLayer) const
{
    const float infinity = std::numeric_limits<float>::infinity();
    allLayers = 0.0f;
    onLayer = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        // A state in loop mode or above never runs out, so a queued clip waits for as long as that
        // state is enabled. A state past its end gives a negative value, which the starting value
        // of 0 absorbs.
        const float left =
            state->GetWrapMode() >= AnimationState::kWrapLoop ? infinity : state->GetRange().second - float(state->GetTime());
        allLayers = std::max(allLayers, left);
        if (state->GetLayer() == layer)
            onLayer = std::max(onLayer, left);
    }
}

void Animation::ProcessQueue()
{
    bool cached = false;
    int cachedLayer = 0;
    float allLayers = 0.0f, onLayer = 0.0f;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because the entry is erased from the queue further down.
        const QueuedAnimation entry = m_Queue[i];
        const int layer = entry.state->GetLayer();
        if (!cached || cachedLayer != layer)
        {
            GetQueuedTimeLeft(layer, allLayers, onLayer);
            cached = true;
            cachedLayer = layer;
        }
        const float left = (entry.playMode & kStopAll) != 0 ? allLayers : onLayer;
        // The entry starts once its fade covers the time left: a fade of 0.3 waits while 0.5 is
        // left and starts at 0.3 or less. With nothing playing the time left is 0, so even a fade
        // of 0 starts at once.
        if (entry.fadeLength < left)
        {
            ++i;
            continue;
        }
        CrossFadeState(*entry.state, entry.fadeLength, entry.playMode, false);
        m_Queue.erase(m_Queue.begin() + i);
        // Starting a state changes what is playing, so the time left is measured again for the
        // next entry, even on the same layer.
        cached = false;
    }
}

void Animation::SyncLayerTime(int layer)
{
    // Averages position and speed as fractions of each clip's end, weighted by state. Two states
    // of equal weight and speed 1, with ends 1 and 2 and both at time 0.5, stand at 0.5 and 0.25;
    // the average 0.375 puts them at 0.375 and 0.75, with effective speeds 0.75 and 1.5.
    float weightSum = 0.0f, time = 0.0f, speed = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float weight = std::max(state->GetWeight(), 0.0f);
        const float end = state->GetRange().second;
        weightSum += weight;
        time += weight * float(state->GetTime() / end);
        // Uses the state's own speed, not the effective speed set below, so the result does not
        // feed back into the next update.
        speed += weight * (state->GetSpeed() / end);
    }
    if (weightSum <= kWeightThreshold)
        return;
    time /= weightSum;
    speed /= weightSum;
    // Enabled states of zero weight had no say in the average but are moved along too, so they are
    // in step when they fade in.
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float end = state->GetRange().second;
        state->SetEffectiveSpeed(speed * end);
        state->SetTime(time * end);
    }
}

// Compares pointers without following them, because a bound object may be gone. One mismatch drops
// the whole table and sets kRebuildCurves, which SampleInternal acts on right afterwards.
bool Animation::ValidateBoundCurves()
{
    for (const CurveTarget& target : m_CurveTargets)
    {
        if (target.instanceID == 0 && target.object == nullptr)
            continue;
        if (FindObjectForInstanceID(target.instanceID) != target.object)
        {
            m_CurveTargets.clear();
            m_DirtyFlags |= kRebuildCurves;
            return false;
        }
    }
    return true;
}

namespace
{
// Zero means not yet computed. The hash is stored in the clip's curve record, so later rebuilds,
// also those of other components using the clip, need not hash the strings again.
void CacheHash(uint32_t& cached, CurveKey& key)
{
    if (cached == 0)
    {
        key.ComputeHash();
        cached = key.hash;
    }
    key.hash = cached;
}

// Calls visit(record curve, key) for every curve of the clip, in the order
// rotation, position, scale, float.
template <class Visit>
void ForEachClipCurve(AnimationClip& clip, Visit&& visit)
{
    for (QuaternionCurve& record : clip.GetRotationCurves())
    {
        // The key borrows the record's strings, so it is good only while the clip's curve lists
        // stay unchanged.
        CurveKey key;
        key.path = record.path.c_str();
        key.classID = ClassID::Transform;
        key.attribute = "m_LocalRotation";
        CacheHash(record.hash, key);
        visit(static_cast<void*>(&record.curve), record.curve.GetKeyCount(), key);
    }
    for (Vector3Curve& record : clip.GetPositionCurves())
    {
        CurveKey key;
        key.path = record.path.c_str();
        key.classID = ClassID::Transform;
        key.attribute = "m_LocalPosition";
        CacheHash(record.hash, key);
        visit(static_cast<void*>(&record.curve), record.curve.GetKeyCount(), key);
    }
    for (Vector3Curve& record : clip.GetScaleCurves())
    {
        CurveKey key;
        key.path = record.path.c_str();
        key.classID = ClassID::Transform;
        key.attribute = "m_LocalScale";
        CacheHash(record.hash, key);
        visit(static_cast<void*>(&record.curve), record.curve.GetKeyCount(), key);
    }
    for (FloatCurve& record : clip.GetFloatCurves())
    {
        CurveKey key;
        key.path = record.path.c_str();
        key.classID = record.classID;
        key.attribute = record.attribute.c_str();
        key.script = record.script.Resolve();
        CacheHash(record.hash, key);
        visit(static_cast<void*>(&record.curve), record.curve.GetKeyCount(), key);
    }
}
} // namespace

void Animation::RebuildBoundCurves()
{
    // First gathers the keys of all clips into one set, so a property animated by several clips
    // becomes one target, then binds the set below the root transform, and last gives each state a
    // table of curve pointers indexed like the targets.
    CurveKeySet set;
    set.Prepare();
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* root = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (root != nullptr)
    {
        for (AnimationState* state : m_States)
            if (AnimationClip* clip = state->GetClip())
                ForEachClipCurve(*clip, [&](void*, int, const CurveKey& key) { set.Insert(key); });
        GetCurveBindingResolver().BindCurveSet(set, *root, m_CurveTargets, m_AnimatedTransforms,
                                               m_TransformChangeMask);
        // Must come before the tables are allocated and filled, because they are sized and indexed
        // by the compacted set.
        CurveBindingResolver::CompactCurveTargets(set, m_CurveTargets);
        // Every state, queued clones too, gets a table of its own from its
        // clip: a clone may outlive its source.
        for (AnimationState* state : m_States)
        {
            state->AllocateCurves(set.size());
            if (AnimationClip* clip = state->GetClip())
                ForEachClipCurve(*clip,
                                 [&](void* curve, int keyCount, const CurveKey& key)
                                 {
                                     // A curve with fewer than two keys gets no slot, so HasCurve
                                     // is false for it and it adds nothing to the blend.
                                     if (keyCount < 2)
                                         return;
                                     // A negative index means the key is not in the compacted set,
                                     // so the curve has no target to drive.
                                     const int index = set.Find(key);
                                     if (index >= 0)
                                         state->GetCurves()[index] = curve;
                                 });
        }
    }
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~kRebuildCurves;
}

void Animation::SortAnimationStates()
{
    // Layers 0, 2, 1 become 2, 1, 0, the order ComputeWeights needs; names settle the order within
    // a layer.
    std::stable_sort(m_States.begin(), m_States.end(),
                     [](const AnimationState* a, const AnimationState* b)
                     {
                         if (a->GetLayer() != b->GetLayer())
                             return a->GetLayer() > b->GetLayer();
                         return a->GetName() > b->GetName();
                     });
    // Bits in stateBits stand for places in the active list, so a new order makes them invalid;
    // the zero count forces them to be rebuilt.
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~kResortStates;
}

bool Animation::UpdateActiveStates()
{
    int count = 0;
    bool changed = false;
    size_t walked = 0;
    for (; walked < m_States.size() && count < kMaxActiveStates; ++walked)
    {
        AnimationState* state = m_States[walked];
        if (!Qualifies(*state))
            continue;
        changed = changed || m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
    }
    // The list filled up before all states were looked at, so the masks cannot stand for all of
    // them and SampleInternal falls back to BlendGeneric.
    if (walked < m_States.size())
        return false;
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (size_t i = 0; i < m_CurveTargets.size(); ++i)
    {
        uint32_t mask = 0;
        // Bit k stands for m_ActiveStates[k]: a target driven by the first and third active state
        // gets 1 | 4 = 5. This needs kMaxActiveStates to be at most 32.
        for (int k = 0; k < count; ++k)
            if (HasCurve(*m_ActiveStates[k], i))
                mask |= 1u << k;
        m_CurveTargets[i].stateBits = mask;
    }
    return true;
}

void Animation::BlendMasked()
{
    float weights[kMaxActiveStates];
    uint32_t weightsMask = 0;
    bool computed = false;
    FieldWakeUps wakeUps;
    for (size_t i = 0; i < m_CurveTargets.size(); ++i)
    {
        const CurveTarget& target = m_CurveTargets[i];
        const uint32_t mask = target.stateBits;
        if (mask == 0 || GetCurveTargetKind(target.kind) == kCurveTargetUnbound)
            continue;
        // Neighbouring targets are often driven by the same states, so the weights are kept until
        // a different mask comes up.
        if (!computed || mask != weightsMask)
        {
            ComputeWeights(m_ActiveStates, m_ActiveStateCount, [&](int k) { return (mask >> k) & 1u; }, weights);
            weightsMask = mask;
            computed = true;
        }
        TargetBlender blender(target);
        for (int k = 0; k < m_ActiveStateCount; ++k)
            if ((mask >> k) & 1u)
                blender.Add(*m_ActiveStates[k], i, weights[k]);
        blender.Write();
        wakeUps.Written(target);
    }
}

void Animation::BlendGeneric()
{
    const int count = int(m_States.size());
    TempBuffer<float> weights(size_t(count) + 1);
    FieldWakeUps wakeUps;
    for (size_t i = 0; i < m_CurveTargets.size(); ++i)
    {
        const CurveTarget& target = m_CurveTargets[i];
        if (GetCurveTargetKind(target.kind) == kCurveTargetUnbound)
            continue;
        // Without masks the weights are worked out afresh for each target, since the states that
        // have a curve for it can differ.
        ComputeWeights(m_States.data(), count,
                       [&](int k) { return Qualifies(*m_States[k]) && HasCurve(*m_States[k], i); }, weights.data());
        TargetBlender blender(target);
        for (int k = 0; k < count; ++k)
            if (HasCurve(*m_States[k], i) && weights[k] > kWeightThreshold)
                blender.Add(*m_States[k], i, weights[k]);
        // No state drives this target, so the property keeps its value instead of being set to
        // zero.
        if (!blender.Contributed())
            continue;
        blender.Write();
        wakeUps.Written(target);
    }
}

void Animation::BlendAdditive()
{
    // Adds the movement of the additive clips to the local values the normal blend has just
    // written, so it must run after it. Only transform targets take part.
    dynamic_array<AnimationState*> additive(kMemTempAllocId);
    for (AnimationState* state : m_States)
        if (state->GetBlendMode() == 1 && state->GetClip() != nullptr && state->IsEnabled() &&
            state->GetWeight() > kWeightThreshold)
            additive.push_back(state);
    if (additive.empty() || m_CurveTargets.empty())
        return;
    for (size_t i = 0; i < m_CurveTargets.size(); ++i)
    {
        const CurveTarget& target = m_CurveTargets[i];
        const CurveTargetKind kind = GetCurveTargetKind(target.kind);
        if (kind != kCurveTargetTransformPosition && kind != kCurveTargetTransformRotation &&
            kind != kCurveTargetTransformScale)
            continue;
        Transform& transform = *static_cast<Transform*>(target.object);
        Vector3f vector = kind == kCurveTargetTransformScale ? transform.GetLocalScale() : transform.GetLocalPosition();
        Quaternionf rotation = transform.GetLocalRotation();
        bool contributed = false;
        for (AnimationState* state : additive)
        {
            if (!HasCurve(*state, i))
                continue;
            const float w = std::min(std::max(state->GetWeight(), 0.0f), 1.0f);
            const float time = state->GetWrappedTime();
            if (kind == kCurveTargetTransformRotation)
            {
                const AnimationCurveQuat& curve = *static_cast<AnimationCurveQuat*>(state->GetCurves()[i]);
                if (curve.GetKeyCount() == 0)
                    continue;
                // The change since the first key, which serves as the clip's reference pose. With
                // w negative, the negated quaternion gives the same rotation by the shorter way.
                Quaternionf delta = Conjugate(curve.GetKey(0).value) * curve.EvaluateClamp(time);
                if (delta.w < 0.0f)
                    delta = -delta;
                // Moves from identity towards the delta by w and normalises. A 90 degree turn
                // about z, (0, 0, 0.707, 0.707), at weight 0.5 becomes (0, 0, 0.354, 0.854), then
                // (0, 0, 0.383, 0.924), which is 45 degrees.
                const Quaternionf scaled =
                    NormalizeOrIdentity(Quaternionf(w * delta.x, w * delta.y, w * delta.z, 1.0f + w * (delta.w - 1.0f)));
                rotation = rotation * scaled;
            }
            else
            {
                const AnimationCurveVec3& curve = *static_cast<AnimationCurveVec3*>(state->GetCurves()[i]);
                if (curve.GetKeyCount() == 0)
                    continue;
                // With a first key of 1, a current value of 3 and weight 0.5, this adds 1. Scale
                // is added in the same way, not multiplied.
                vector += (curve.EvaluateClamp(time) - curve.GetKey(0).value) * w;
            }
            contributed = true;
        }
        if (!contributed)
            continue;
        if (kind == kCurveTargetTransformRotation)
            transform.GetLocalRotationInternal() = NormalizeOrIdentity(rotation);
        else if (kind == kCurveTargetTransformPosition)
            transform.GetLocalPositionInternal() = vector;
        else
        {
            transform.GetLocalScaleInternal() = vector;
            transform.UpdateScaleType();
        }
    }
}

// Sent once after both blends, because they assign the local values directly.
void Animation::SendTransformChanged()
{
    const int mask = m_TransformChangeMask | (m_AnimatePhysics ? 0x10 : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(mask);
}

// The order matters: validation may ask for a rebuild, and rebuilding and sorting both reset the
// active count, so the active list and its masks are worked out last, just before the blend.
void Animation::SampleInternal()
{
    ++m_WalkDepth;
    ValidateBoundCurves();
    if (m_DirtyFlags & kRebuildCurves)
        RebuildBoundCurves();
    if (m_DirtyFlags & kResortStates)
        SortAnimationStates();
    if (!m_CurveTargets.empty())
    {
        m_UsedMaskedBlend = UpdateActiveStates();
        if (m_UsedMaskedBlend)
        {
            if (m_ActiveStateCount != 0)
                BlendMasked();
        }
        else
            BlendGeneric();
        BlendAdditive();
        SendTransformChanged();
    }
    --m_WalkDepth;
}
