/*
 * Lets the object's Animator pose the object first and stops if that succeeds. Otherwise it
 * evaluates the clip's rotation, position, scale and float curves at one wrapped time and writes
 * the values straight into the fields their paths bind to under the object's transform. After a
 * write the owning object is notified, so both steps belong together. A curve that has fewer than
 * two keys or does not bind is skipped and the others still apply.
 */
#include "Runtime/Animator/SampleAnimation.h"

#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurveBinding.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// The transform field the curve's path names below root, or null.
template <class T>
T* BindTransformField(CurveBindingResolver& resolver, Transform& root, const std::string& path, const char* attribute,
                      CurveTargetKind kind, Object*& object)
{
    CurveKey key;
    key.path = path.c_str();
    key.classID = ClassID::Transform;
    key.attribute = attribute;
    CurveTarget target;
    // The kind has to match before the cast below, or a value would be written through a pointer
    // of the wrong type.
    if (!resolver.BindCurve(key, target, root) || GetCurveTargetKind(target.kind) != kind)
        return nullptr;
    // Set on success only: after a null return the caller's object still refers to the previous
    // curve's target.
    object = target.object;
    return static_cast<T*>(target.field);
}
} // namespace

void SampleAnimation(Ardyn::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    const float wrapped = AnimationState::WrapTime(time, clip.GetRange(), wrapMode);
    Animator* animator = static_cast<Animator*>(gameObject.GetComponentOfClass(ClassID::Animator));
    // The Animator gets the time as passed in, while the curves below use the wrapped one.
    if (animator != nullptr && animator->SampleClip(clip, time))
        return;
    Transform* rootTransform = gameObject.GetTransform();
    if (rootTransform == nullptr)
        return;
    Transform& root = *rootTransform;
    CurveBindingResolver& resolver = GetCurveBindingResolver();
    Object* object = nullptr;

    for (QuaternionCurve& curve : clip.GetRotationCurves())
    {
        if (curve.curve.GetKeyCount() < 2)
            continue;
        Quaternionf* field = BindTransformField<Quaternionf>(resolver, root, curve.path, "m_LocalRotation",
                                                             kCurveTargetTransformRotation, object);
        if (field == nullptr)
            continue;
        Quaternionf q = curve.curve.EvaluateClamp(wrapped);
        // An evaluated quaternion need not have unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1).
        // Below 1e-5 the identity replaces a division by almost zero.
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        q = length < 1e-5f ? Quaternionf(0, 0, 0, 1) : Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
        *field = q;
        object->OnLoaded(0);
    }
    // Pass 0 writes positions and pass 1 scales; the attribute, the kind and the curve list must
    // switch together.
    for (int pass = 0; pass < 2; ++pass)
    {
        const char* attribute = pass == 0 ? "m_LocalPosition" : "m_LocalScale";
        const CurveTargetKind kind = pass == 0 ? kCurveTargetTransformPosition : kCurveTargetTransformScale;
        for (Vector3Curve& curve : pass == 0 ? clip.GetPositionCurves() : clip.GetScaleCurves())
        {
            if (curve.curve.GetKeyCount() < 2)
                continue;
            Vector3f* field = BindTransformField<Vector3f>(resolver, root, curve.path, attribute, kind, object);
            if (field == nullptr)
                continue;
            *field = curve.curve.EvaluateClamp(wrapped);
            object->OnLoaded(0);
        }
    }
    for (FloatCurve& curve : clip.GetFloatCurves())
    {
        if (curve.curve.GetKeyCount() < 2)
            continue;
        CurveKey key;
        key.path = curve.path.c_str();
        key.classID = curve.classID;
        key.attribute = curve.attribute.c_str();
        // Float curves carry their own class and script, so they cannot use the helper above,
        // which is tied to Transform.
        key.script = curve.script.Resolve();
        CurveTarget target;
        if (!resolver.BindCurve(key, target, root))
            continue;
        if (SetCurveTargetFloat(target, curve.curve.EvaluateClamp(wrapped)))
            NotifyCurveTargetWritten(target);
    }
}
