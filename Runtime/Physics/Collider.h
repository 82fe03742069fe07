#pragma once

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/PhysicsKit.h"

class PhysicMaterial;
class Rigidbody;
class Transform;
struct Ray3D;
struct RaycastHit;

// The base of the 3D collision volumes. A collider owns at most one kit
// shape: on the actor of the nearest active body at or above its game object,
// or alone on a static actor of its own. The base finishes every shape (trigger
// and ray-cast flags, material, layer), keeps the shape in step with enabling,
// deactivation, parents, layers, triggers and materials, and answers bounds
// and ray casts; the subclasses give the geometry and follow moves and scale.
class Collider : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Collider, Ardyn::Component)
public:
    Collider(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    void OnLoaded(int mode) override;
    void OnEventMaskChanged(uint32_t mask) override;
    void Deactivate(int reason) override;

    virtual void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    virtual bool SupportsMaterial() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    bool GetIsTrigger() const { return m_IsTrigger; }
    virtual AABB GetBounds();
    // Builds the subclass's shape (first destroying one that exists), on a
    // body other than ignore or static.
    virtual void CreateShape(Rigidbody* ignore) = 0;
    virtual void OnScaleChanged() = 0;
    virtual void DestroyShape();
    virtual void RecreateShape();
    virtual bool ComputeLocalPose(Transform& own, Transform& body, Matrix4x4f& out);
    virtual void OnTransformChanged(int mask);
    virtual void SyncGlobalPose();
    // The closed mesh continuous collision sweeps for this shape, its
    // dimensions times scale; the base makes none.
    virtual NxCCDSkeleton* CreateCCDSkeleton(float scale);
    // After a change of the dimensions: a body sweeping continuously gets a
    // skeleton of the new size.
    void UpdateCCDSkeleton();

    void FinishCreateShape(NxShapeDesc& desc, bool applyMaterial, Rigidbody* ignore);
    Rigidbody* FindAttachedRigidbody(Rigidbody* ignore);
    void CreateShapeIfNeeded();
    void CreateShapeIgnoring(Rigidbody* body);
    void OnForceRecreate();
    void OnLayersChanged();
    Rigidbody* GetAttachedRigidbody() const;
    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    uint16_t GetMaterialIndex() const;
    void UpdateMassDistribution();
    // Against this shape alone; +inf searches to the largest float.
    bool Raycast(const Ray3D& ray, float distance, RaycastHit& hit);
    NxShape* GetShape() const { return m_Shape; }
    bool IsActiveAndEnabled() const;

    bool ComputeLocalPoseWithCenter(Transform& own, Transform& body, const Vector3f& centre, Matrix4x4f& out);
    void SyncGlobalPoseWithCenter(const Vector3f& centre);
    Transform* GetOwnTransform() const;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Collider() override;
    // The finite check of a pose relative to a body.
    static bool CheckPose(const Matrix4x4f& m);
    // The pose (position, rotation) in the body's frame, unscaled; logs and
    // answers false when it is not finite.
    static bool LocalPoseUnder(Transform& body, const Vector3f& position, const Quaternionf& rotation,
                               Matrix4x4f& out);
    // After the base step: the shape's pose on its body (and the body's mass
    // when it may have changed) or its static pose, then a scale change.
    void FollowTransformChange(int mask);
    // Points (x, y, z) and triangles made into a skeleton by the kit.
    static NxCCDSkeleton* MakeCCDSkeleton(const float* points, int pointCount, const NxU32* triangles,
                                          int triangleCount);

    PPtr<PhysicMaterial> m_Material;
    NxShape* m_Shape;
    bool m_IsTrigger;
    bool m_Enabled;
};

// The managed Collision object of a record, as seen from its side.
struct Collision;
typedef struct _MonoObject MonoObject;
typedef struct _MonoClass MonoClass;
MonoObject* ConvertCollisionToScript(Collision& collision);
// The managed engine class of a common-class slot, else found by name in the
// loaded engine assembly; null without one.
MonoClass* PhysicsScriptClass(int slot, const char* name);
// Sets a field of a managed object by name; nothing when it has none.
void SetScriptField(MonoObject* object, MonoClass* klass, const char* name, void* value);
