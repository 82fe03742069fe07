#pragma once

#include <vector>

#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Physics/Cloth.h"

class SkinnedMeshRenderer;

// How far a skinned cloth vertex may leave its skinned position, and the
// sphere behind it (along its normal) it may not enter.
struct ClothConstrainCoefficients
{
    float maxDistance = 0.05f;
    float maxDistanceBias = 0;
    float collisionSphereRadius = 0.5f;
    float collisionSphereDistance = 0;

    static const char* GetTypeString() { return "ClothConstrainCoefficients"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(maxDistance, "maxDistance");
        transfer.Transfer(maxDistanceBias, "maxDistanceBias");
        transfer.Transfer(collisionSphereRadius, "collisionSphereRadius");
        transfer.Transfer(collisionSphereDistance, "collisionSphereDistance");
    }
};

namespace Ardyn
{
// Cloth made of the mesh of the skinned mesh renderer on the same game
// object: each frame the skinning hands over the skinned vertices, the kit
// pulls every simulated vertex back to within its coefficients of them, and
// after the cloth scene's step the simulated vertices are written back into
// the skinned buffer the renderer draws. It never collides with the physics
// scene; the root bone's velocity and acceleration push it, and enabling it
// fades the coefficients in from pinned.
class SkinnedCloth : public Cloth
{
    DECLARE_OBJECT_CLASS(SkinnedCloth, Cloth)
public:
    SkinnedCloth(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void LateUpdate() override;
    void SetEnabled(bool value) override;
    void Enlist() override;
    void Delist() override;
    void Create() override;
    void Cleanup() override;
    void OnClothSceneStepped() override { WriteBackSkinnedVertices(); }

    // The records (resized to the simulated vertices) to the kit, every
    // maxDistance times the blend weight.
    void SetCoefficients();
    // The skinning's hand-over: the skinned buffer of the renderer's
    // vertices (normals and tangents may be null), main thread.
    void SetUpSkinnedBuffers(void* positions, void* normals, void* tangents, size_t stride);
    // The simulated vertices back into the handed-over buffer, in the root
    // bone's orientation; run by the cloth scene's job.
    void WriteBackSkinnedVertices();

    std::vector<ClothConstrainCoefficients>& GetCoefficients() { return m_Coefficients; }
    float GetWorldVelocityScale() const { return m_WorldVelocityScale; }
    void SetWorldVelocityScale(float value) { m_WorldVelocityScale = value; }
    float GetWorldAccelerationScale() const { return m_WorldAccelerationScale; }
    void SetWorldAccelerationScale(float value) { m_WorldAccelerationScale = value; }
    float GetBlendWeight() const { return m_BlendWeight; }
    float GetBlendTarget() const { return m_BlendTarget; }
    void SetBlend(float weight, float target, float time)
    {
        m_BlendWeight = weight;
        m_BlendTarget = target;
        m_BlendTime = time;
    }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~SkinnedCloth() override;

private:
    SkinnedMeshRenderer* GetRenderer() const;
    Vector3f RootPosition(SkinnedMeshRenderer& renderer) const;

    float m_BlendWeight;
    float m_BlendTarget;
    float m_BlendTime;
    bool m_ResetPositions;
    uint8_t* m_SkinnedPositions;
    uint8_t* m_SkinnedNormals;
    uint8_t* m_SkinnedTangents;
    Matrix3x3f m_BackRotation;
    int32_t m_Stride;
    // The cloth update whose step may write into the skinned buffers: they
    // belong to the renderer, which may free or move them before the next
    // hand-over (destroyed, or its buffer resized while the cloth was off).
    uint32_t m_HandOverUpdate = 0;
    Vector3f m_LastRootPosition;
    Vector3f m_LastRootMotion;
    float m_WorldVelocityScale;
    float m_WorldAccelerationScale;
    std::vector<ClothConstrainCoefficients> m_Coefficients;
    // The renderer this cloth skins for, by instance ID: a clean-up as the
    // cloth goes finds it (or finds it gone) without reaching through a game
    // object that may have gone first.
    int m_LinkedRendererID = 0;
};
} // namespace Ardyn
