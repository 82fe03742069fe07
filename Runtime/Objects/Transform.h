#pragma once

#include <cstdint>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"

class MessageIdentifier;
struct MessageData;

// What a change announcement says changed (also the integer parameter of
// "OnTransformChanged"). Bits 4 and 0x10 are unused.
enum TransformChangeFlags
{
    kPositionChanged = 0x1,
    kRotationChanged = 0x2,
    kScaleChanged = 0x8,
    kParentChanged = 0x20,
    kPoseChanged = kPositionChanged | kRotationChanged | kScaleChanged,
    kAllTransformChanged = kPoseChanged | kParentChanged
};

// Classification of a scale; a uniform negative scale counts as non-uniform
// and mirrored.
enum TransformScaleType
{
    kNoScale = 0,
    kUniformScale = 1,
    kNonUniformScale = 2,
    kMirroredScale = 4
};

// A game object's place in the scene: a pose relative to the parent, a
// parent and ordered children. World values are computed on demand by walking
// up the parent chain; only the local-to-world matrix is cached, and every
// change drops the caches of the transform and its whole subtree.
class Transform : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Transform, Ardyn::Component)

public:
    typedef dynamic_array<PPtr<Transform>> TransformComList;

    enum SetParentOption
    {
        kWorldPositionStays = 1
    };

    Transform(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void OnLoaded(int mode) override;
    void CheckConsistency() override;
    uint32_t GetEventMask() const override;
    void OnEventMaskChanged(uint32_t mask) override;

    // Local pose. The fields may also be written directly by modules, which
    // then call UpdateScaleType and SendTransformChanged themselves.
    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPosition(const Vector3f& position);
    void SetLocalRotation(const Quaternionf& rotation);
    // Degrees.
    void SetLocalEulerAngles(const Vector3f& degrees);
    Vector3f GetLocalEulerAngles() const;
    void SetLocalScale(const Vector3f& scale);
    void UpdateScaleType();
    int GetScaleType() const { return m_ScaleType; }
    Vector3f& GetLocalPositionInternal() { return m_LocalPosition; }
    Quaternionf& GetLocalRotationInternal() { return m_LocalRotation; }
    Vector3f& GetLocalScaleInternal() { return m_LocalScale; }

    // World values.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Matrix3x3f GetWorldScale3x3() const;
    Vector3f GetWorldScaleLossy() const;
    // The combined scale type of the chain, without touching the cache.
    int GetPositionRotationAndScaleType(Vector3f& position, Quaternionf& rotation) const;

    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void SetRotationUnnormalized(const Quaternionf& rotation);
    void SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionAndRotationNormalized(const Vector3f& position, const Quaternionf& rotation);
    // These three leave the caches as they are until the caller announces.
    void SetPositionAndRotationWithoutNotification(const Vector3f& position, const Quaternionf& rotation);
    void SetPositionWithoutNotification(const Vector3f& position);
    void SetRotationWithoutNotification(const Quaternionf& rotation);
    void SetWorldRotationAndScale(const Matrix3x3f& rotationAndScale);
    // For a transform with neither parent nor children: stores the pose as
    // SetPositionAndRotationWithoutNotification does (the rotation
    // normalised) and drops the cached matrix as InvalidateHierarchyCache
    // does, without the walks up and down either takes.
    // Inline: the 2D physics write-back calls it for every body of a step.
    void SetPoseOfLoneRootWithoutNotification(const Vector3f& position, const Quaternionf& rotation)
    {
        ARDYN_ASSERT(IsLoneRoot());
        m_LocalPosition = position;
        m_LocalRotation = NormalizeRotation(rotation);
        m_CachedMatrixValid = false;
        m_HasChanged = true;
    }
    bool IsLoneRoot() const { return m_Father.GetWord() == 0 && m_Children.empty(); }
    // The single-precision value nearest to 1e-5: shorter rotations, scales
    // nearer to 0 count as none.
    static constexpr float kEpsilon = 1e-5f;
    // The rotation as every setter stores it: normalised, or the identity
    // when it is too short to give a direction.
    static Quaternionf NormalizeRotation(const Quaternionf& q)
    {
        const float length = Magnitude(q);
        if (length < kEpsilon)
            return Quaternionf::identity();
        return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
    }
    // Moves the transform so that the local point offset lands on target.
    void SetPositionWithLocalOffset(const Vector3f& offset, const Vector3f& target);
    Vector3f GetPositionWithLocalOffset(const Vector3f& offset, const Vector3f& target) const;

    // Radians; the axis in world space, or in the parent's space.
    void RotateAround(const Vector3f& worldAxis, float angle);
    void RotateAroundLocal(const Vector3f& parentAxis, float angle);

    Vector3f TransformPoint(const Vector3f& point) const;
    Vector3f InverseTransformPoint(const Vector3f& point) const;
    Vector3f TransformDirection(const Vector3f& direction) const;
    Vector3f InverseTransformDirection(const Vector3f& direction) const;

    // Matrices; the ints returned are scale types.
    int CalculateLocalMatrix(Matrix4x4f& out) const;
    int CalculateTransformMatrix(Matrix4x4f& out);
    int CalculateTransformMatrixIterative(Matrix4x4f& out);
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetLocalToWorldMatrixNoScale() const;
    Matrix4x4f GetWorldToLocalMatrixNoScale() const;
    int CalculateTransformMatrixScaleSplit(Matrix4x4f& outMatrix, Matrix4x4f& outScaleMatrix,
                                           float& outUniformScale) const;
    int GetWorldScaleMatrix(Matrix4x4f& out);
    // type with its mirrored bit set to the parity of the chain's mirrored
    // levels (when set), and the uniform bit cleared under non-uniform.
    int CombineScaleTypes(int type) const;
    bool HasValidCachedMatrix() const { return m_CachedMatrixValid; }

    // Change notification.
    void SendTransformChanged(int flags);
    void InvalidateHierarchyCache();
    bool GetHasChanged() const { return m_HasChanged; }
    void SetHasChanged(bool value) { m_HasChanged = value; }

    // Hierarchy.
    Transform* GetParent() const { return m_Father.Resolve(); }
    int GetChildrenCount() const { return int(m_Children.size()); }
    Transform* GetChild(int index) const { return m_Children[index].Resolve(); }
    // False when refused (destroyed game object, a cycle, or an activation
    // walk running on either parent).
    bool SetParent(Transform* newParent, int options = kWorldPositionStays);
    int GetSiblingIndex() const;
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void SetSiblingIndex(int index);
    // Leaves m_Father as it is and announces nothing (destruction).
    void RemoveFromParent();
    Transform* GetRoot();
    bool IsChildOf(const Transform* ancestor) const;
    int GetHierarchyDepth() const;
    // The children become roots, in their former order.
    void DetachChildren();
    void BroadcastMessageToHierarchy(const MessageIdentifier& message, MessageData& data);
    Transform* FindByPath(const char* path);
    TransformComList::iterator FindChildEntry(const Transform* child);

    // For the copier and the loader, which rebuild links themselves.
    TransformComList& GetChildrenInternal() { return m_Children; }
    PPtr<Transform>& GetParentPtrInternal() { return m_Father; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Transform() override;

private:
    // Cuts a loop in the parent chain above this transform (loaded data only:
    // SetParent refuses to make one).
    void BreakParentCycle();
    // The world value converted into the parent's space.
    void StorePosition(const Vector3f& position);
    void StoreRotation(const Quaternionf& rotation, bool normalize);

    void SendTransformChangedInWalk(int flags, uint32_t walk);

    // What storing a new pose reads and writes (the pose, the cache flags and
    // whether the transform has a parent or children) fills one cache line
    // of its own: the physics step stores the poses of hundreds of bodies
    // each step, and every further line it touches is one more the physics
    // world's own data loses from the cache.
    alignas(64) Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    bool m_CachedMatrixValid;
    bool m_HasChanged;
    uint8_t m_CachedScaleType;
    uint8_t m_ScaleType;
    // Resolving caches pointers, also through const access.
    mutable PPtr<Transform> m_Father;
    mutable TransformComList m_Children;

    Vector3f m_LocalScale;
    bool m_SendsTransformChanged;
    // The last hierarchy walk that visited this transform: a damaged file can
    // make a transform its own descendant, and a walk that meets a transform
    // twice stops there.
    uint32_t m_LastWalk = 0;
    Matrix4x4f m_CachedMatrix;
};

// The transform of an active game object whose slash-separated path of names
// matches; a leading '/' accepts only roots.
Transform* FindActiveTransformByPath(const char* path);

// The UI module keeps a rect transform's rectangle in place across a parent
// change: it captures the state before and restores it after. Empty until
// the module fills it.
struct RectTransformReparentHooks
{
    void (*captureBeforeReparent)(Ardyn::Component& rectTransform, Vector3f& worldPosition,
                                  float rectState[4]);
    void (*restoreAfterReparent)(Ardyn::Component& rectTransform, const Vector3f& worldPosition,
                                 const float rectState[4]);
};
RectTransformReparentHooks& GetRectTransformReparentHooks();
