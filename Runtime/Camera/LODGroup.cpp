/*
 * Ties a level-of-detail group to the scene's render nodes: a claimed renderer's node gets the
 * group's index and a mask of the levels that list it. Register settles the index, through
 * LODGroupManager when the group is enabled, then RegisterRenderers claims the renderers;
 * Unregister undoes both. m_LODGroupIndex holds the state: -1 is unregistered, 0 is registered
 * without a manager entry, and above 0 is the entry's index. New levels or a new enabled flag
 * re-register a registered group, while transform changes only update its manager entry.
 */
#include "Runtime/Camera/LODGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"

namespace
{
void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<LODGroup*>(receiver)->OnTransformChanged(int(data.value));
}

// Writes nothing for a renderer without a valid node in the scene; GetIndexAndLevelBits can still
// work out its values from the group.
void WriteNode(Renderer& renderer, int index, uint32_t mask)
{
    Scene* scene = GetScenePtr();
    if (scene == nullptr || !renderer.IsInScene() || !scene->IsValidHandle(renderer.GetSceneHandle()))
        return;
    SceneNode& node = scene->GetNode(renderer.GetSceneHandle());
    node.lodGroup = index;
    node.lodMask = mask;
}
} // namespace

template <class TransferFunction> void LODGroup::LODRenderer::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(renderer, "renderer");
}

template <class TransferFunction> void LODGroup::LOD::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
    transfer.Transfer(renderers, "renderers");
}

LODGroup::LODGroup(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_LocalReferencePoint(0, 0, 0), m_Size(1.0f), m_ScreenRelativeTransitionHeight(0.0f),
      m_Enabled(true)
{
}

LODGroup::~LODGroup()
{
    Unregister();
}

void LODGroup::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    CreateLODGroupManager();
}

void LODGroup::CleanupClass()
{
    DestroyLODGroupManager();
}

template <class TransferFunction> void LODGroup::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalReferencePoint, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}

void LODGroup::Reset()
{
    Super::Reset();
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_LODs.clear();
}

void LODGroup::ResetFromContext()
{
    Super::ResetFromContext();
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD lod;
        lod.screenRelativeHeight = height;
        m_LODs.push_back(lod);
    }
}

void LODGroup::CheckConsistency()
{
    Super::CheckConsistency();
    // Bounds the level count, since each level takes one bit of a 32-bit mask; surplus levels at
    // the end are dropped.
    if (m_LODs.size() > kMaximumLODLevels)
        m_LODs.resize(kMaximumLODLevels);
}

void LODGroup::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    Unregister();
    Ardyn::GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        Register();
    if (m_LODGroupIndex != -1)
    {
        Unregister();
        Register();
    }
}

void LODGroup::Deactivate(int reason)
{
    Super::Deactivate(reason);
    Unregister();
}

void LODGroup::SetLODs(const LODs& lods)
{
    m_LODs = lods;
    if (m_LODs.size() > kMaximumLODLevels)
        m_LODs.resize(kMaximumLODLevels);
    if (m_LODGroupIndex != -1)
    {
        // Unregister works from m_Renderers rather than m_LODs, so renderers absent from the new
        // levels are still released.
        Unregister();
        Register();
    }
}

void LODGroup::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // A group disabled while registered stays registered with index 0: it keeps its claim on the
    // renderers but has no manager entry.
    if (m_LODGroupIndex != -1)
    {
        Unregister();
        Register();
    }
}

void LODGroup::ComputeWorldPlacement(Vector3f& point, float& size)
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform == nullptr)
    {
        point = m_LocalReferencePoint;
        size = m_Size;
        return;
    }
    point = transform->TransformPoint(m_LocalReferencePoint);
    const Vector3f scale = transform->GetWorldScaleLossy();
    // The largest absolute axis scale applies: a scale of (1, -3, 2) with m_Size 2 gives max(1, 3,
    // 2) * 2 = 6.
    size = std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z))) * m_Size;
}

void LODGroup::Register()
{
    LODGroupManager* manager = GetLODGroupManagerPtr();
    if (m_Enabled && manager != nullptr)
    {
        Vector3f point;
        float size = 0.0f;
        ComputeWorldPlacement(point, size);
        manager->AddGroup(*this, point, size);
    }
    else
        m_LODGroupIndex = 0;
    // Has to follow the choice of index above, because the renderers' nodes are given
    // m_LODGroupIndex.
    RegisterRenderers();
}

void LODGroup::RegisterRenderers()
{
    for (size_t level = 0; level < m_LODs.size(); ++level)
    {
        const uint32_t bit = 1u << level;
        for (LODRenderer& entry : m_LODs[level].renderers)
        {
            Renderer* renderer = entry.renderer.Resolve();
            if (renderer == nullptr)
                continue;
            LODGroup* owner = renderer->GetLODGroup();
            if (owner == nullptr)
            {
                renderer->SetLODGroup(this);
                WriteNode(*renderer, m_LODGroupIndex, bit);
                m_Renderers.push_back(renderer);
            }
            else if (owner != this)
            {
                // The group that claimed the renderer first keeps it: this one only logs a warning
                // and leaves the renderer's owner and node unchanged.
                char message[512];
                std::snprintf(message, sizeof(message),
                              "Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                              renderer->GetName(), GetName(), owner->GetName());
                LogMessage(message, 0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
            }
            else
            {
                // The renderer already belongs to this group, so its mask is rebuilt from all
                // levels. One listed in levels 0 and 2 is first written with 1, then with 1 | 4 =
                // 5, and enters m_Renderers only once.
                int index = 0;
                uint32_t bits = 0;
                GetIndexAndLevelBits(*renderer, index, bits);
                WriteNode(*renderer, index, bits);
            }
        }
    }
}

void LODGroup::Unregister()
{
    for (Renderer* renderer : m_Renderers)
    {
        renderer->SetLODGroup(nullptr);
        WriteNode(*renderer, 0, 0);
    }
    m_Renderers.clear();
    // Index 0 has no manager entry to remove. The renderers were let go first, so their nodes no
    // longer refer to the index when the entry goes.
    if (m_LODGroupIndex > 0)
        if (LODGroupManager* manager = GetLODGroupManagerPtr())
            manager->RemoveGroup(*this);
    m_LODGroupIndex = -1;
}

void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    Scene* scene = GetScenePtr();
    if (scene == nullptr)
        return;
    // Rewrites the index alone and keeps the masks, which depend on the levels and not on the
    // index.
    for (Renderer* renderer : m_Renderers)
        if (renderer->IsInScene() && scene->IsValidHandle(renderer->GetSceneHandle()))
            scene->GetNode(renderer->GetSceneHandle()).lodGroup = index;
}

void LODGroup::GetIndexAndLevelBits(const Renderer& renderer, int& index, uint32_t& bits) const
{
    index = m_LODGroupIndex;
    bits = 0;
    // Compares instance IDs, so no reference has to be resolved. The bits stay 0 for a renderer
    // that no level lists.
    for (size_t level = 0; level < m_LODs.size(); ++level)
        for (const LODRenderer& entry : m_LODs[level].renderers)
            if (entry.renderer.GetInstanceID() == renderer.GetInstanceID())
                bits |= 1u << level;
}

void LODGroup::RemoveRenderer(Renderer& renderer)
{
    // Removal moves the last entry into the gap, so the list's order is not kept. The renderer's
    // own group pointer and node are left as they are.
    auto found = std::find(m_Renderers.begin(), m_Renderers.end(), &renderer);
    if (found == m_Renderers.end())
        return;
    *found = m_Renderers.back();
    m_Renderers.pop_back();
}

void LODGroup::OnTransformChanged(int changes)
{
    if (m_LODGroupIndex == -1)
        return;
    LODGroupManager* manager = GetLODGroupManagerPtr();
    if (manager == nullptr || m_LODGroupIndex <= 0)
        return;
    Vector3f point;
    float size = 0.0f;
    ComputeWorldPlacement(point, size);
    // The world size depends on scale, so without a scale change the new reference point is
    // enough.
    if ((changes & kScaleChanged) != 0)
        manager->RecomputeEntry(m_LODGroupIndex, *this, point, size);
    else
        manager->UpdateReferencePoint(m_LODGroupIndex, point);
}

IMPLEMENT_OBJECT_CLASS(LODGroup, &LODGroup::InitializeClass, nullptr, &LODGroup::CleanupClass)
