#pragma once

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

// A capsule along local X, Y or Z around a centre. The Y scale drives the
// height and the larger of the X and Z scales the radius, whatever the axis.
class CapsuleCollider : public Collider
{
    DECLARE_OBJECT_CLASS(CapsuleCollider, Collider)
public:
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoaded(int mode) override;
    void Reset() override;
    void ResetFromContext() override;
    AABB GetBounds() override;
    void CreateShape(Rigidbody* ignore) override;
    void OnScaleChanged() override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;
    bool ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out) override;
    void OnTransformChanged(int mask) override;
    void SyncGlobalPose() override;

    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    int GetDirection() const { return m_Direction; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetCenter(const Vector3f& centre);
    // The kit's radius and the height between the two cap centres.
    void GetGlobalRadiusAndHeight(float& radius, float& height) const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~CapsuleCollider() override;

private:
    // The capsule's world pose: the centre's world point, the world rotation
    // turned so the kit's Y axis lies along the direction.
    void GetWorldPose(Vector3f& position, Quaternionf& rotation) const;
    void WriteDimensions();

    float m_Radius;
    float m_Height;
    int m_Direction;
    Vector3f m_Center;
};
