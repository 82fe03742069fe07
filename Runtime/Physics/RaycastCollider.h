#pragma once

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

// A collider along a segment hanging down from a point: a thin swept kit
// capsule along the negative local Y axis, radius 0.05 as a trigger and
// 1e-5 otherwise. It never counts in its body's mass, and a change of parent
// leaves its shape on the body it was made on until it is re-created.
class RaycastCollider : public Collider
{
    DECLARE_OBJECT_CLASS(RaycastCollider, Collider)
public:
    RaycastCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoaded(int mode) override;
    void Reset() override;
    void ResetFromContext() override;
    void CreateShape(Rigidbody* ignore) override;
    void OnScaleChanged() override;
    bool ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out) override;
    void OnTransformChanged(int mask) override;
    void SyncGlobalPose() override;

    const Vector3f& GetCenter() const { return m_Center; }
    float GetLength() const { return m_Length; }
    void SetCenter(const Vector3f& centre);
    void SetLength(float length);
    // max(1e-5, |length x the world scale's y|).
    float GetGlobalLength() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~RaycastCollider() override;

private:
    // The segment's world pose: its middle, turned so the kit's Y axis lies
    // along the segment.
    void GetWorldPose(Vector3f& position, Quaternionf& rotation) const;

    Vector3f m_Center;
    float m_Length;
};
