#include "Runtime/Particles/ParticleSystemRenderer.h"

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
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

namespace
{
void VisitChildren(Transform& transform, const std::function<void(ParticleSystem&)>& visit)
{
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        Ardyn::GameObject* gameObject = child != nullptr ? child->GetGameObject() : nullptr;
        ParticleSystem* system = gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
        if (system == nullptr || gameObject->QueryComponent<ParticleSystemRenderer>() != nullptr)
            continue;
        visit(*system);
        VisitChildren(*child, visit);
    }
}
} // namespace

void ParticleSystemRenderer::ForEachDrawnSystem(ParticleSystem& root, const std::function<void(ParticleSystem&)>& visit)
{
    visit(root);
    Ardyn::GameObject* gameObject = root.GetGameObject();
    if (Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr)
        VisitChildren(*transform, visit);
}

size_t ParticleSystemRenderer::CountParticlesRecursive(ParticleSystem& root)
{
    size_t count = 0;
    ForEachDrawnSystem(root, [&](ParticleSystem& system) { count += system.GetParticles().GetParticleCount(); });
    return count;
}

void ParticleSystemRenderer::CalculateBounds(ParticleSystem& root, MinMaxAABB& bounds)
{
    Transform* space = GetRenderingTransform();
    const Vector3f spacePosition = space != nullptr ? space->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    const Quaternionf spaceRotation = space != nullptr ? space->GetRotation() : Quaternionf::identity();
    bool first = true;
    ForEachDrawnSystem(root, [&](ParticleSystem& system) {
        const ParticleSystemState& state = system.GetState();
        AABB box((state.boundsMin + state.boundsMax) * 0.5f, (state.boundsMax - state.boundsMin) * 0.5f);
        Transform* own = system.GetGameObject() != nullptr ? system.GetGameObject()->GetTransform() : nullptr;
        if (!system.GetReadOnlyState().moveWithTransform)
            box = InverseTransformAABBRigid(box, spacePosition, spaceRotation);
        else if (&system != &root && own != nullptr)
        {
            // A descendant's local box is in its own space, not the root's.
            box = TransformAABBRigid(box, own->GetPosition(), own->GetRotation());
            box = InverseTransformAABBRigid(box, spacePosition, spaceRotation);
        }
        const MinMaxAABB corners(box);
        if (first)
            bounds = corners;
        else
            bounds = UnionMinMax(bounds, corners);
        first = false;
    });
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
