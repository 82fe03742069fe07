#pragma once

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Physics/Collider.h"

// A box around a centre, sized in local units; the kit box takes the
// transform's world scale.
class BoxCollider : public Collider
{
    DECLARE_OBJECT_CLASS(BoxCollider, Collider)
public:
    BoxCollider(MemoryLabel label, ObjectCreationMode mode);

    void OnLoaded(int mode) override;
    void Reset() override;
    // Fits the box to what the game object draws.
    void ResetFromContext() override;
    void CreateShape(Rigidbody* ignore) override;
    void OnScaleChanged() override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;
    bool ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out) override;
    void OnTransformChanged(int mask) override;
    void SyncGlobalPose() override;

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& centre);
    // Rewrites the shape even when the size is the same.
    void SetSize(const Vector3f& size);
    // The kit's half extents: |scale x size / 2| per axis.
    Vector3f GetGlobalExtents() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~BoxCollider() override;

private:
    Vector3f m_Center;
    Vector3f m_Size;
};
