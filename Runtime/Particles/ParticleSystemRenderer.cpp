#include "Runtime/Particles/ParticleSystemRenderer.h"

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Particles/ParticleSystem.h"

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode, kRendererParticleSystem)
{
    m_Data = ParticleSystemRendererData{kBillboard, kSortNone, 0.5f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f};
    m_StoredLocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
}

void ParticleSystemRenderer::InitializeClass()
{
}

void ParticleSystemRenderer::Reset()
{
    Super::Reset();
    m_Data = ParticleSystemRendererData{kBillboard, kSortNone, 0.5f, 0.0f, 0.0f, 2.0f, 0.0f, 1.0f};
    m_StoredLocalAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
}

void ParticleSystemRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (!(m_Data.maxParticleSize > 0.0f))
        m_Data.maxParticleSize = 0.0f;
    if (!(m_Data.normalDirection >= 0.0f))
        m_Data.normalDirection = 0.0f;
    else if (m_Data.normalDirection > 1.0f)
        m_Data.normalDirection = 1.0f;
}

template <class TransferFunction> void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Data.renderMode, "m_RenderMode");
    transfer.Transfer(m_Data.maxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_Data.cameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_Data.velocityScale, "m_VelocityScale");
    transfer.Transfer(m_Data.lengthScale, "m_LengthScale");
    transfer.Transfer(m_Data.sortingFudge, "m_SortingFudge");
    transfer.Transfer(m_Data.normalDirection, "m_NormalDirection");
    transfer.Transfer(m_Data.sortMode, "m_SortMode");
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

void ParticleSystemRenderer::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
}

void ParticleSystemRenderer::SetLocalAABB(const AABB& bounds)
{
    m_StoredLocalAABB = bounds;
    SetPendingSceneUpdate(true);
}

void ParticleSystemRenderer::Render(int subsetIndex, const ChannelBindings& channels)
{
}

IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer, &ParticleSystemRenderer::InitializeClass)
