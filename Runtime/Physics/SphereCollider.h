/*
 * Declares the sphere version of the collider interface, with size and centre kept in local units
 * and the world radius worked out on demand.
 */
#pragma once

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

// A sphere around a centre; the kit radius takes the largest world scale.
class SphereCollider : public Collider
{
    DECLARE_OBJECT_CLASS(SphereCollider, Collider)
public:
    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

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
    const Vector3f& GetCenter() const { return m_Center; }
    // Both setters accept the value unchecked and, when a shape exists, update it at once.
    void SetRadius(float radius);
    void SetCenter(const Vector3f& centre);
    // max(1e-5, |radius x largest |scale||).
    float GetGlobalRadius() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~SphereCollider() override;

private:
    // Unscaled and possibly negative, as GetGlobalRadius takes the absolute value. Kit calls need
    // that world value, not this field.
    float m_Radius;
    Vector3f m_Center;
};
