#pragma once

#include <vector>

#include "Runtime/Physics/Cloth.h"

class Collider;

// A collider the interactive cloth hangs from.
struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;

    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
    }
};

namespace Ardyn
{
// A free-standing sheet built in world space from its mesh and simulated in
// the main physics scene at every fixed step: it collides with the scene's
// shapes, hangs from the colliders it is attached to, tears along edges
// stretched past its tear factor (from then on without pressure) and keeps
// an enclosed volume under pressure. A change of mesh, tearability or
// density rebuilds it from the mesh.
class InteractiveCloth : public Cloth
{
    DECLARE_OBJECT_CLASS(InteractiveCloth, Cloth)
public:
    InteractiveCloth(MemoryLabel label, ObjectCreationMode mode);

    void OnLoaded(int mode) override;
    void Reset() override;
    void FixedUpdate() override;
    void ProcessMeshForRenderer() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    void Create() override;

    void AttachToCollider(Collider* collider, bool tearable, bool twoWay);
    void CheckTearing();

    // Out-of-range values log an error and take the boundary; a value that
    // is not a number is refused and the old one kept.
    void SetFriction(float value);
    void SetDensity(float value);
    void SetPressure(float value);
    void SetCollisionResponse(float value);
    void SetTearFactor(float value);
    void SetAttachmentTearFactor(float value);
    void SetAttachmentResponse(float value);

    float GetFriction() const { return m_Friction; }
    float GetDensity() const { return m_Density; }
    float GetPressure() const { return m_Pressure; }
    float GetCollisionResponse() const { return m_CollisionResponse; }
    float GetTearFactor() const { return m_TearFactor; }
    float GetAttachmentTearFactor() const { return m_AttachmentTearFactor; }
    float GetAttachmentResponse() const { return m_AttachmentResponse; }
    bool IsTorn() const { return m_Torn; }
    std::vector<ClothAttachment>& GetAttachedColliders() { return m_AttachedColliders; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~InteractiveCloth() override;

private:
    float m_Friction;
    float m_Density;
    float m_Pressure;
    float m_CollisionResponse;
    float m_TearFactor;
    float m_AttachmentTearFactor;
    float m_AttachmentResponse;
    std::vector<ClothAttachment> m_AttachedColliders;
    bool m_Torn;
    PPtr<Mesh> m_BuiltMesh;
};
} // namespace Ardyn
