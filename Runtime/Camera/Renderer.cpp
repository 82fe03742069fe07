/*
 * Keeps a game object's renderer in step with its node in the renderer scene. Loading, or a change
 * that makes the renderer drawable, only puts it on one shared pending list;
 * UpdateAllPendingRenderers drains that list, and UpdateSceneRegistration then adds or refreshes
 * the node, or removes it. Losing eligibility through the switch, deactivation or destruction
 * takes the node out at once. Transform messages just set dirty flags, and RefreshTransform turns
 * those into a world matrix and bounds.
 */
#include "Runtime/Camera/Renderer.h"

#include <algorithm>

#include "Runtime/Camera/GeometryUtilities.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/RendererAnimationBindings.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// A function-local static is built on first use, so the list exists whichever file's static
// objects are constructed first.
List<Renderer>& PendingRenderers()
{
    static List<Renderer> pending;
    return pending;
}

// Only marks the state; the matrix is rebuilt in RefreshTransform, so several moves before then
// cost one rebuild.
void HandleTransformChanged(Object* receiver, int messageID, MessageData& data)
{
    Renderer* renderer = static_cast<Renderer*>(receiver);
    renderer->SetTransformDirty();
    renderer->SetBoundsDirty();
}

// A renderer outside the scene needs nothing here, because UpdateSceneRegistration copies the
// layer when it makes the node.
void HandleLayersChanged(Object* receiver, int messageID, MessageData& data)
{
    Renderer* renderer = static_cast<Renderer*>(receiver);
    Scene* scene = GetScenePtr();
    if (scene != nullptr && renderer->IsInScene())
        scene->GetNode(renderer->GetSceneHandle()).layer = renderer->GetLayer();
}
} // namespace

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode, int rendererType)
    : Super(label, mode), BaseRenderer(rendererType), m_SceneHandle(kInvalidSceneHandle), m_PendingNode(this),
      m_Enabled(true), m_RenderSwitch(true), m_UseLightProbes(false), m_SortingLayerID(0), m_SortingOrder(0),
      m_SortingLayerValue(0)
{
}

// Leaves everything that points at this renderer: the pending list, the scene and the LOD group.
// The derived part is already gone here, so virtual calls such as BecameInvisible reach this
// class's own version.
Renderer::~Renderer()
{
    m_PendingNode.RemoveFromList();
    RemoveFromScene();
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
}

void Renderer::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    RegisterClassMessage(kClassID, kLayersChanged, HandleLayersChanged, 0);
    RegisterRendererAnimationBindings();
}

namespace
{
// One hidden game object at the origin for every statically batched
// renderer whose root is gone: its combined mesh already holds world
// positions, so it is drawn without a transform of its own. Made when
// first needed, so object-system resets between runs find a new one.
// Kept by instance ID, so a destroyed one is noticed.
int s_FallbackTransformID = 0;
const int kFallbackHideFlags = 13;

// ID 0 means none was made yet. The cast of a null object is null, so a destroyed transform and
// one never made look the same to the caller.
Transform* FindFallbackTransform()
{
    Object* object = s_FallbackTransformID != 0 ? FindObjectForInstanceID(s_FallbackTransformID) : nullptr;
    return dynamic_cast<Transform*>(object);
}

// A failed creation stores ID 0, so the next call tries again.
Transform* GetFallbackTransform()
{
    if (Transform* transform = FindFallbackTransform())
        return transform;
    Ardyn::GameObject* gameObject =
        CreateGameObjectWithHideFlags("", true, kFallbackHideFlags, "Transform", nullptr);
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    s_FallbackTransformID = transform != nullptr ? transform->GetInstanceID() : 0;
    return transform;
}
} // namespace

void Renderer::CleanupClass()
{
    UnregisterRendererAnimationBindings();
    // Looks the object up with the finding function, since the getting one would create it just to
    // destroy it.
    if (Transform* transform = FindFallbackTransform())
        DestroyObjectImmediate(transform->GetGameObject());
    s_FallbackTransformID = 0;
}

// The order of the calls and the Align steps is the stored layout, so moving a field changes how
// existing data is read.
template <class TransferFunction> void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex");
    transfer.Align();
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset");
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices");
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot");
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID");
    // The layer value is not stored but looked up from the ID. The sorting key set here still uses
    // the order from before the read, as the order comes next; OnLoaded sets the key again from
    // both.
    if (transfer.IsReading())
        UpdateSortingLayerValue();
    transfer.Transfer(m_SortingOrder, "m_SortingOrder");
    transfer.Align();
}

// A null anchor is stored as ID 0, which makes GetLightProbeSamplePosition fall back to the centre
// of the bounds.
void Renderer::SetLightProbeAnchor(Transform* anchor)
{
    m_LightProbeAnchor = PPtr<Transform>::FromInstanceID(anchor != nullptr ? anchor->GetInstanceID() : 0);
}

Vector3f Renderer::GetLightProbeSamplePosition(const AABB& worldBounds) const
{
    // Resolved by a copy, so the stored reference stays an instance ID and
    // an anchor destroyed since is found gone.
    PPtr<Transform> anchor = m_LightProbeAnchor;
    if (Transform* transform = anchor)
        return transform->GetPosition();
    return worldBounds.m_Center;
}

void Renderer::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Data transferred into a live renderer writes m_Enabled without its setter. Passing the
    // switch its own value makes SetRenderSwitch compare the new state with the scene.
    if ((mode & kOnLoadedReadFromFile) == 0)
        SetRenderSwitch(m_RenderSwitch);
    Ardyn::GameObject* gameObject = GetGameObject();
    // Queues on activity alone; UpdateSceneRegistration checks the remaining conditions when the
    // list is drained.
    SetPendingSceneUpdate(gameObject != nullptr && gameObject->IsActive());
    SetSortingKey(m_SortingOrder, m_SortingLayerValue);
    m_TransformDirty = true;
    m_BoundsDirty = true;
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    // Stored data may hold a subset list whose length differs from the material list.
    SynchronizeSubsetIndices();
}

void Renderer::ResetFromContext()
{
    Super::ResetFromContext();
    SetMaterialCount(1);
}

// Updates an existing node only; a node made later reads the mask in UpdateSceneRegistration.
void Renderer::OnEventMaskChanged(uint32_t mask)
{
    Scene* scene = GetScenePtr();
    if (scene != nullptr && IsInScene())
        scene->GetNode(m_SceneHandle).willRender =
            (mask & Ardyn::GameObject::kWillRenderObjectEventMask) != 0 ? 1 : 0;
}

void Renderer::Deactivate(int reason)
{
    Super::Deactivate(reason);
    RemoveFromScene();
    m_PendingNode.RemoveFromList();
}

int Renderer::GetLayer() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? int(gameObject->GetLayer()) : 0;
}

MaterialReference Renderer::GetMaterial(int index) const
{
    return index >= 0 && index < int(m_Materials.size()) ? m_Materials[index] : MaterialReference();
}

// A material without an entry draws the subset of its own number. With indices {4, 5}, material 1
// gives 5 and material 2 gives 2.
int Renderer::GetSubsetIndex(int materialIndex) const
{
    if (materialIndex >= 0 && materialIndex < int(m_SubsetIndices.size()))
        return int(m_SubsetIndices[materialIndex]);
    return materialIndex;
}

// A negative count becomes 0, and an unchanged count returns before the bounds are marked. Added
// slots hold empty references.
void Renderer::SetMaterialCount(int count)
{
    count = std::max(count, 0);
    if (int(m_Materials.size()) == count)
        return;
    m_Materials.resize(size_t(count));
    SynchronizeSubsetIndices();
    SetBoundsDirty();
}

void Renderer::SetMaterial(int index, MaterialReference material)
{
    if (index >= 0 && index < int(m_Materials.size()))
        m_Materials[index] = material;
}

// The first override fills the list with each material's own number so the others keep their
// subsets: with three materials, setting 1 to 7 gives {0, 7, 2}. A non-empty list also makes
// GetRenderingTransform treat the renderer as statically batched.
void Renderer::SetSubsetIndex(int materialIndex, int subsetIndex)
{
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = uint32_t(i);
    }
    if (materialIndex >= 0 && materialIndex < int(m_SubsetIndices.size()))
        m_SubsetIndices[materialIndex] = uint32_t(subsetIndex);
    SetBoundsDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    SetBoundsDirty();
}

// An empty list stays empty, because filling it would mark the renderer as batched. Otherwise it
// follows the material count: {4, 5} grown to four materials becomes {4, 5, 2, 3}, and shrinking
// just drops the tail.
void Renderer::SynchronizeSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = uint32_t(i);
}

void Renderer::SetSortingOrder(int16_t order)
{
    m_SortingOrder = order;
    SetSortingKey(m_SortingOrder, m_SortingLayerValue);
}

void Renderer::SetSortingLayerID(uint32_t id)
{
    m_SortingLayerID = id;
    UpdateSortingLayerValue();
}

void Renderer::SetSortingLayerName(std::string_view name)
{
    uint32_t id = 0;
    if (TagManager* tags = GetTagManagerPtr())
    {
        const dynamic_array<SortingLayerEntry>& layers = tags->GetSortingLayers();
        // Starts at the default layer, so a name that is not found keeps it. A negative index
        // turns into a huge size_t and fails the range check below, leaving ID 0.
        size_t index = size_t(tags->GetDefaultSortingLayerIndex());
        for (size_t i = 0; i < layers.size(); ++i)
        {
            if (std::string_view(layers[i].name) == name)
            {
                index = i;
                break;
            }
        }
        if (index < layers.size())
            id = layers[index].uniqueID;
    }
    SetSortingLayerID(id);
}

// Must run whenever the ID changes, since the sorting key is built from this value and not from
// the ID. Without a tag manager the value is 0.
void Renderer::UpdateSortingLayerValue()
{
    TagManager* tags = GetTagManagerPtr();
    m_SortingLayerValue = tags != nullptr ? tags->GetSortingLayerValueFromUniqueID(m_SortingLayerID) : 0;
    SetSortingKey(m_SortingOrder, m_SortingLayerValue);
}

Transform* Renderer::GetRenderingTransform()
{
    Ardyn::GameObject* gameObject = GetGameObject();
    Transform* own = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (m_SubsetIndices.empty())
        return own;
    // A statically batched renderer draws its combined mesh in the root's
    // space; without a root the mesh is in world space already, and its own
    // transform would move it a second time.
    Transform* root = m_StaticBatchRoot.Resolve();
    return root != nullptr ? root : GetFallbackTransform();
}

// Works in a fixed order: full matrix, unscaled local bounds, world bounds from those two, and
// last the split that replaces the matrix and, for non-uniform scale, the local bounds.
void Renderer::RefreshTransform()
{
    Transform* transform = GetRenderingTransform();
    // A non-uniformly scaled renderer keeps only the rotation and translation
    // in its world matrix and the scale in its local bounds (its mesh is drawn
    // from a scaled copy). Those two no longer give the world bounds, so both
    // are made again from the transform and the unscaled bounds.
    const bool wasSplit = (m_TransformType & kNonUniformScale) != 0;
    if (m_TransformDirty || wasSplit)
    {
        m_InverseScale = 1.0f;
        if (transform != nullptr)
            m_TransformType = transform->CalculateTransformMatrix(m_WorldMatrix);
        else
        {
            m_WorldMatrix.SetIdentity();
            m_TransformType = 0;
        }
    }
    // After a split the local bounds still contain the scale, so they are made again even when
    // nothing marked them dirty.
    if (m_BoundsDirty || wasSplit)
        RecomputeLocalBounds();
    // Has to come before the split below, while the matrix still holds the whole scale and the
    // local box holds none.
    m_WorldAABB = TransformAABB(m_LocalAABB, m_WorldMatrix);
    if (m_TransformType != 0 && transform != nullptr)
    {
        Matrix4x4f scale;
        float uniformScale = 1.0f;
        // The result goes into a local, so m_TransformType keeps the type of the full matrix and
        // the next refresh can tell that a split took place.
        const int type = transform->CalculateTransformMatrixScaleSplit(m_WorldMatrix, scale, uniformScale);
        // A uniform scale of 2 gives 0.5.
        m_InverseScale = 1.0f / uniformScale;
        if ((type & kNonUniformScale) != 0)
        {
            // The scale is applied to freshly computed bounds, never to a box that already has it.
            // With a scale of (2, 1, 1), a box one unit wide in x becomes two units wide.
            RecomputeLocalBounds();
            m_LocalAABB = TransformAABB(m_LocalAABB, scale);
        }
    }
}

bool Renderer::ShouldBeInScene() const
{
    const Ardyn::GameObject* gameObject = GetGameObject();
    return m_SceneEligible && m_Enabled && m_RenderSwitch && gameObject != nullptr && gameObject->IsActive();
}

// The handle is cleared before BecameInvisible, so the callbacks and messages it sends find the
// renderer already out of the scene, and a nested call returns at once.
void Renderer::RemoveFromScene()
{
    if (!IsInScene())
        return;
    if (Scene* scene = GetScenePtr())
        scene->RemoveRenderer(m_SceneHandle);
    m_SceneHandle = kInvalidSceneHandle;
    if (m_IsVisibleInScene)
        BecameInvisible();
}

void Renderer::UpdateSceneRegistration()
{
    Scene* scene = GetScenePtr();
    if (scene == nullptr)
        return;
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (!IsInScene())
        m_SceneHandle = scene->AddRenderer(*this, *this);
    // Without a valid handle there is no node to fill in, so the handle is tested again before it
    // is used as an index.
    if (!IsInScene())
        return;
    SceneNode& node = scene->GetNode(m_SceneHandle);
    scene->GetBounds()[m_SceneHandle] = GetWorldAABB();
    // The bounds were just written straight into the scene's array, so the node has no bounds
    // update outstanding.
    node.boundsDirty = 0;
    Ardyn::GameObject* gameObject = GetGameObject();
    node.willRender = gameObject != nullptr &&
                              (gameObject->GetEventMask() & Ardyn::GameObject::kWillRenderObjectEventMask) != 0
                          ? 1
                          : 0;
    node.layer = GetLayer();
    // Without a LOD group both stay 0, which also clears what an earlier group left in the node.
    node.lodGroup = 0;
    node.lodMask = 0;
    if (m_LODGroup != nullptr)
    {
        int index = 0;
        uint32_t bits = 0;
        m_LODGroup->GetIndexAndLevelBits(*this, index, bits);
        node.lodGroup = index;
        node.lodMask = bits;
    }
}

void Renderer::SetEnabled(bool value)
{
    if (m_Enabled == value)
        return;
    m_Enabled = value;
    // The switch keeps its value; the call is made for its comparison of ShouldBeInScene with the
    // scene.
    SetRenderSwitch(m_RenderSwitch);
}

// Has no early return for an unchanged value, because SetEnabled and OnLoaded call it to have the
// state compared again. Removal happens at once, while entry waits for the next drain. A renderer
// disabled while still queued returns early and stays on the list; the drain then finds that it
// should not be in the scene.
void Renderer::SetRenderSwitch(bool value)
{
    m_RenderSwitch = value;
    const bool should = ShouldBeInScene();
    if (should == IsInScene())
        return;
    if (!should)
    {
        RemoveFromScene();
        m_PendingNode.RemoveFromList();
        InvokeEventCallbacks(1);
    }
    else
        SetPendingSceneUpdate(true);
}

// The flag serves RefreshTransform; the scene keeps its own copy of the bounds and has to be told
// separately.
void Renderer::SetBoundsDirty()
{
    m_BoundsDirty = true;
    Scene* scene = GetScenePtr();
    if (scene != nullptr && IsInScene())
        scene->QueueBoundsUpdate(m_SceneHandle);
}

void Renderer::SetPendingSceneUpdate(bool pending)
{
    if (pending)
        PendingRenderers().push_back(m_PendingNode);
    else
        m_PendingNode.RemoveFromList();
}

// Each node is unlinked before its update, so a renderer queued during the update is kept and
// handled in this same loop. An update that queued its own renderer every time would never let the
// loop end. The front is read afresh on each pass, so renderers leaving the list meanwhile do no
// harm.
void Renderer::UpdateAllPendingRenderers()
{
    List<Renderer>& pending = PendingRenderers();
    while (!pending.empty())
    {
        ListNode<Renderer>* node = pending.front();
        node->RemoveFromList();
        node->GetOwner()->UpdateSceneRegistration();
    }
}

// Sets the flag first, so callbacks and message receivers already see the new state. Callbacks run
// before the message here and after it in BecameInvisible.
void Renderer::BecameVisible()
{
    m_IsVisibleInScene = true;
    InvokeEventCallbacks(0);
    if (Ardyn::GameObject* gameObject = GetGameObject())
    {
        MessageData data;
        gameObject->SendMessage(kBecameVisible, data);
    }
}

void Renderer::BecameInvisible()
{
    m_IsVisibleInScene = false;
    if (Ardyn::GameObject* gameObject = GetGameObject())
    {
        MessageData data;
        gameObject->SendMessage(kBecameInvisible, data);
    }
    InvokeEventCallbacks(1);
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Renderer, &Renderer::InitializeClass, nullptr, &Renderer::CleanupClass)
