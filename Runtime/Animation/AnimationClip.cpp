/*
 * Stores a clip's curves, events and muscle data, and keeps whatever depends on them current.
 * SetCurve, ClearCurves and AddEvent end in ClipWasModified, which notifies the users, marks the
 * cached range as not computed and runs the global callback; curve edits also drop the muscle
 * data. GetRange then rebuilds the range on demand, and GetLength chooses between that range and
 * the muscle data's own times. Transfer reads and writes the clip, with rotation curves in plain
 * or compressed form, and the muscle data lives in an allocator owned by the clip.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <limits>

#include "Runtime/Animator/movanta/ClipMuscleConstant.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/CurveUtilities.h"
#include "Runtime/Animator/ConstantBlock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Serialize/RenameTables.h"

using movanta::animation::ClipMuscleConstant;

namespace
{
const float kInfinity = std::numeric_limits<float>::infinity();
// An inverted range, so folding in any real part yields exactly that part. It doubles as the mark
// for a cache that has to be filled.
const std::pair<float, float> kRangeNotComputed(kInfinity, -kInfinity);

// One callback for the whole process; null means none is set.
AnimationClip::DidModifyClipCallback* gDidModifyClip = nullptr;

bool StartsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The component a Transform attribute's last character names, or -1.
int ComponentIndex(const std::string& attribute, int componentCount)
{
    // "m_LocalRotation.w" with 4 components gives 3. With 3 components a trailing w gives -1, as
    // does a bare "m_LocalScale", which ends in e.
    if (attribute.empty())
        return -1;
    const char* const letters = "xyzw";
    for (int i = 0; i < componentCount; ++i)
        if (attribute.back() == letters[i])
            return i;
    return -1;
}

template <class Curves>
typename Curves::iterator FindByPath(Curves& curves, const std::string& path)
{
    return std::find_if(curves.begin(), curves.end(), [&](const auto& curve) { return curve.path == path; });
}

void FoldRange(std::pair<float, float>& range, std::pair<float, float> part)
{
    range.first = std::min(range.first, part.first);
    range.second = std::max(range.second, part.second);
}

// These two overloads let SetTransformCurve serve quaternion and vector curves alike; the curve
// type picks the right one at compile time.
void SetCurveComponent(AnimationCurveQuat& target, const AnimationCurve& source, int component)
{
    SetQuaternionCurveComponent(source, component, target);
}

void SetCurveComponent(AnimationCurveVec3& target, const AnimationCurve& source, int component)
{
    SetVector3CurveComponent(source, component, target);
}

// The rotation, position or scale branch of SetCurve; false when the call
// was refused without a change.
template <class Curves>
bool SetTransformCurve(Curves& curves, const std::string& path, const std::string& attribute,
                       const AnimationCurve* curve, int componentCount, const char* storedName,
                       const char* scriptName, const char* removalKind, bool& changed)
{
    // There is at most one record per path that this function creates, and it holds all components
    // together. That is why a null curve removes the record only under the full name:
    // "m_LocalRotation" is accepted, "m_LocalRotation.x" is refused.
    auto found = FindByPath(curves, path);
    if (curve == nullptr)
    {
        if (attribute != storedName && attribute != scriptName)
        {
            ErrorString(std::string("Can't remove individual ") + removalKind + " " + attribute +
                        " you must remove the entire animation curve with " + storedName + ".");
            return false;
        }
        // Nothing to remove: changed stays false, so SetCurve does not report a modification.
        if (found == curves.end())
            return false;
        curves.erase(found);
        changed = true;
        return true;
    }
    if (found == curves.end())
    {
        curves.emplace_back();
        curves.back().path = path;
        // Growing the list may move it and invalidate the iterator, so it is taken again.
        found = curves.end() - 1;
    }
    const int component = ComponentIndex(attribute, componentCount);
    if (component < 0)
        ErrorString("Can't assign curve because " + attribute + " is not a valid Transform property.");
    else
        SetCurveComponent(found->curve, *curve, component);
    changed = true;
    return true;
}
} // namespace

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MuscleClipAllocator(movanta::memory::ChainedAllocator::kDefaultBlockSize),
      m_SampleRate(60.0f), m_Compressed(false), m_UseHighQualityCurve(true), m_WrapMode(0),
      m_AnimationType(kLegacy), m_MuscleClip(nullptr), m_MuscleClipSize(0), m_CachedRange(0.0f, 0.0f),
      m_Bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
}

AnimationClip::~AnimationClip()
{
    // Runs first, while m_AnimationStates is still filled. The callback gets null in place of the
    // clip, since the clip is about to go away.
    CallDidModifyClip(nullptr);
    ClearAnimatorData();
    NotifyUsers(kDidModifyMotion);
    m_Events.clear();
    m_PPtrCurves.clear();
    m_FloatCurves.clear();
    m_ScaleCurves.clear();
    m_PositionCurves.clear();
    m_RotationCurves.clear();
    m_AnimationStates.clear();
    m_MuscleClipAllocator.Reset();
}

void AnimationClip::InitializeClass()
{
    // Data that names the field m_UseCompression is matched to m_Compressed, the name Transfer
    // uses.
    RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldRename("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::SetDidModifyClipCallback(DidModifyClipCallback* callback)
{
    gDidModifyClip = callback;
}

void AnimationClip::CallDidModifyClip(AnimationClip* clip)
{
    if (gDidModifyClip != nullptr)
        gDidModifyClip(clip, m_AnimationStates);
}

void AnimationClip::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    NotifyUsers(kDidModifyMotion);
    // The loaded curves and events may span other times, so the range is dropped before the
    // callback runs and can ask for it.
    m_CachedRange = kRangeNotComputed;
    CallDidModifyClip(this);
}

void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    // The type is read from data and may hold a number that is none of the three kinds. Such a
    // clip is treated as legacy, without muscle data.
    if (m_AnimationType != kLegacy && m_AnimationType != kGeneric && m_AnimationType != kHumanoid)
    {
        ClearAnimatorData();
        m_AnimationType = kLegacy;
    }
}

// The muscle clip lives inside the allocator's memory, so Reset ends its life. Pointer and size
// are cleared along with it, and references from GetOrCreateMuscleClip must not be used
// afterwards.
void AnimationClip::ClearAnimatorData()
{
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_MuscleClipAllocator.Reset();
    m_ClipBindingConstant = AnimationClipBindingConstant();
}

// Pass true when curves changed, because the muscle data no longer matches them. AddEvent passes
// false, as events leave the curves alone.
void AnimationClip::ClipWasModified(bool clearAnimatorData)
{
    if (clearAnimatorData)
        ClearAnimatorData();
    NotifyUsers(kDidModifyMotion);
    m_CachedRange = kRangeNotComputed;
    CallDidModifyClip(this);
}

std::pair<float, float> AnimationClip::GetRange()
{
    // A computed range can never equal the marker, because an empty clip is given 0 to 1 below, so
    // this test is enough to tell whether the cache is filled.
    if (m_CachedRange != kRangeNotComputed)
        return m_CachedRange;
    std::pair<float, float> range = kRangeNotComputed;
    for (const QuaternionCurve& curve : m_RotationCurves)
        FoldRange(range, curve.curve.GetRange());
    for (const Vector3Curve& curve : m_PositionCurves)
        FoldRange(range, curve.curve.GetRange());
    for (const Vector3Curve& curve : m_ScaleCurves)
        FoldRange(range, curve.curve.GetRange());
    for (const FloatCurve& curve : m_FloatCurves)
        FoldRange(range, curve.curve.GetRange());
    // A reference curve holds its last value for one more frame.
    for (const PPtrCurve& curve : m_PPtrCurves)
        if (!curve.curve.empty())
            FoldRange(range, {curve.curve.front().time, curve.curve.back().time + 1.0f / m_SampleRate});
    // Taking the front and back as extremes relies on the events being in time order, the order
    // AddEvent maintains.
    if (!m_Events.empty())
        FoldRange(range, {m_Events.front().time, m_Events.back().time});
    if (range == kRangeNotComputed)
        range = {0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}

float AnimationClip::GetLength()
{
    // The two results differ for a clip that does not start at 0: with times from 1 to 3, the
    // range gives its end, 3, while the muscle data gives the duration, 2.
    if (m_AnimationType == kLegacy || m_MuscleClip == nullptr)
        return GetRange().second;
    return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
}

// A null curve removes and any other curve is copied in. Transform rotation, position and scale go
// to their own lists, chosen by the start of the attribute name; everything else, including other
// Transform attributes, becomes a float curve.
void AnimationClip::SetCurve(const std::string& path, int classID, PPtr<MonoScript> script,
                             const std::string& attribute, const AnimationCurve* curve)
{
    if (m_AnimationType != kLegacy)
    {
        ErrorString("Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips");
        return;
    }
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    bool changed = false;
    if (classID == ClassID::Transform && (StartsWith(attribute, "m_LocalRotation") || StartsWith(attribute, "localRotation")))
    {
        SetTransformCurve(m_RotationCurves, path, attribute, curve, 4, "m_LocalRotation", "localRotation",
                          "animation rotation curve", changed);
    }
    else if (classID == ClassID::Transform &&
             (StartsWith(attribute, "m_LocalPosition") || StartsWith(attribute, "localPosition")))
    {
        SetTransformCurve(m_PositionCurves, path, attribute, curve, 3, "m_LocalPosition", "localPosition",
                          "position animation curve", changed);
    }
    else if (classID == ClassID::Transform && (StartsWith(attribute, "m_LocalScale") || StartsWith(attribute, "localScale")))
    {
        SetTransformCurve(m_ScaleCurves, path, attribute, curve, 3, "m_LocalScale", "localScale",
                          "scale animation curve", changed);
    }
    else
    {
        // Class, path, attribute and script together identify a float curve; the same attribute on
        // another script is a separate record.
        auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(),
                                  [&](const FloatCurve& c)
                                  {
                                      return c.classID == classID && c.path == path && c.attribute == attribute &&
                                             c.script.GetInstanceID() == script.GetInstanceID();
                                  });
        if (curve == nullptr)
        {
            if (found != m_FloatCurves.end())
            {
                m_FloatCurves.erase(found);
                changed = true;
            }
        }
        else
        {
            if (found == m_FloatCurves.end())
            {
                m_FloatCurves.emplace_back();
                // The iterator may be invalid after the list grew, so it is pointed at the new
                // last element.
                found = m_FloatCurves.end() - 1;
                found->path = path;
                found->attribute = attribute;
                found->classID = classID;
                found->script = script;
            }
            // Only the curve of an existing record is replaced. Path, class, attribute and script
            // stay the same, so a hash cached for the record still fits.
            found->curve = *curve;
            changed = true;
        }
    }
    // One notification per call, and none when the call was refused or found nothing to remove.
    if (changed)
        ClipWasModified(true);
}

// Events are kept. The muscle data goes even if the lists were already empty.
void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    ClipWasModified(true);
}

void AnimationClip::EnsureQuaternionContinuity()
{
    // Key times stay, so the cached range does too.
    for (QuaternionCurve& curve : m_RotationCurves)
        EnsureQuaternionContinuityAndRecalculateSlope(curve.curve);
    CallDidModifyClip(this);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    // Inserts before events of the same time: adding B at 0.5 where A already sits at 0.5 gives B,
    // A, and they fire in that order.
    auto position = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                                     [](const AnimationEvent& e, float time) { return e.time < time; });
    m_Events.insert(position, event);
    ClipWasModified(false);
}

// Fires the events passed when time moves from one value to the other. Equal times fire nothing,
// so a paused state does not repeat its events.
void AnimationClip::FireAnimationEvents(float from, float to, Component& component)
{
    if (from == to || m_Events.empty())
        return;
    // By index, each event fired from a copy: a called method may add events
    // to this clip, which moves the list.
    auto fire = [&](size_t i)
    {
        AnimationEvent event = m_Events[i];
        FireEvent(event, nullptr, component);
    };
    if (from < to)
    {
        // The range below excludes its start, so an event at exactly 0 would be missed when
        // playback begins there.
        if (from == 0.0f && m_Events[0].time == 0.0f)
            fire(0);
        // The end is included and the start is not, so an event lying on the border of two steps
        // fires once: at 0.5 it belongs to the step from 0.4 to 0.5, not to the one from 0.5 to
        // 0.6.
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (m_Events[i].time > from && m_Events[i].time <= to)
                fire(i);
        return;
    }
    // A smaller end time is taken as a wrap past the clip's end. From 0.9 to 0.2, an event at 0.95
    // fires first and one at 0.1 after it.
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (m_Events[i].time > from)
            fire(i);
    for (size_t i = 0; i < m_Events.size(); ++i)
        if (m_Events[i].time < to)
            fire(i);
}

ClipMuscleConstant* AnimationClip::GetRuntimeAsset()
{
    // A blob without a recorded size, such as one GetOrCreateMuscleClip has just made, is not
    // handed out.
    return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

ClipMuscleConstant& AnimationClip::GetOrCreateMuscleClip()
{
    // The allocator owns the blob, so nothing deletes it singly; it goes when the allocator is
    // reset.
    if (m_MuscleClip == nullptr)
        m_MuscleClip = movanta::memory::NewBlob<ClipMuscleConstant>(m_MuscleClipAllocator);
    return *m_MuscleClip;
}

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed)
{
    compressed.clear();
    compressed.resize(m_RotationCurves.size());
    bool warned = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        compressed[i].CompressQuatCurve(m_RotationCurves[i]);
        const AnimationCurveQuat& curve = m_RotationCurves[i].curve;
        // Only the first key is looked at, with a small tolerance for rounding. The flag limits
        // the message to one per call, however many curves are affected, and compression goes
        // ahead regardless.
        if (!warned && curve.GetKeyCount() > 0 && curve.GetKey(0).time < -0.00001f)
        {
            LogMessageFormat(__FILE__, __LINE__, kLogModeLog,
                             "Animation Clip %s contains negative time keys. This may cause your animation to look "
                             "wrong, as negative time keys are not supported in compressed animation clips!",
                             GetName());
            warned = true;
        }
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed)
{
    // Replaces the present curves; each compressed entry fills the record at the same index.
    m_RotationCurves.clear();
    m_RotationCurves.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
        compressed[i].DecompressQuatCurve(m_RotationCurves[i]);
}

template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    // Both lists are always transferred, in the same order, so the stored layout does not depend
    // on m_Compressed. The list not in use is written empty.
    std::vector<CompressedAnimationCurve> compressed;
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // Rotation curves hold no references.
    }
    else if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        QuaternionCurves plain;
        transfer.Transfer(plain, "m_RotationCurves", kMetaHideInEditor);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHideInEditor);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        // Only the list the flag names is kept; the other is read past.
        if (m_Compressed)
        {
            QuaternionCurves ignored;
            transfer.Transfer(ignored, "m_RotationCurves", kMetaHideInEditor);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHideInEditor);
            DecompressRotationCurves(compressed);
        }
        else
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaHideInEditor);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHideInEditor);
        }
    }
    else
    {
        if (m_Compressed)
        {
            // The empty list holds the place of the plain curves in the stream.
            QuaternionCurves none;
            CompressRotationCurves(compressed);
            transfer.Transfer(none, "m_RotationCurves", kMetaHideInEditor);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHideInEditor);
        }
        else
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaHideInEditor);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaHideInEditor);
        }
    }
}

template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    // Goes first because, when reading, the size is needed below to reserve memory before the blob
    // is made.
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // The blob holds no references.
    }
    else if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        // Described from a default constant; the type tree never makes the blob.
        ClipMuscleConstant local;
        transfer.Transfer(local, "m_MuscleClip");
    }
    else
    {
        // Applies to writing as well: a clip without muscle data gets a default blob so that the
        // field is present in the stream. Its size stays 0, so GetRuntimeAsset still returns null.
        if (m_MuscleClip == nullptr)
        {
            ReserveConstantBlock(transfer, m_MuscleClipAllocator, m_MuscleClipSize);
            GetOrCreateMuscleClip();
        }
        // While the blob is transferred, the transfer allocates from the clip's own allocator, so
        // the blob's parts share its lifetime. The previous allocator is put back so that later
        // fields do not land there.
        movanta::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&m_MuscleClipAllocator);
        transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
        transfer.SetAllocator(previous);
    }
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the data. m_Compressed in particular must come
    // before TransferRotationCurves, which decides by it which list to keep.
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed", kMetaNotEditable);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kMetaNotEditable);
    // The two bools before this may leave the stream off its alignment, so it is padded before the
    // curve lists follow.
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaHideInEditor);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaHideInEditor);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaHideInEditor);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kMetaHideInEditor);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_Events, "m_Events", kMetaHideInEditor);
}

// Registers the class and passes InitializeClass along, which sets up the field renames.
IMPLEMENT_OBJECT_CLASS(AnimationClip, &AnimationClip::InitializeClass)
