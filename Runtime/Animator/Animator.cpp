/*
 * Binds an animator to its avatar and controller and keeps that binding in step with the scene.
 * Bind builds the avatar side and then the controller side in memory from m_Allocator;
 * ClearBindings takes both down and nulls the pointers. A change to the avatar, controller or a
 * motion arrives as a message that only clears, and IsValid builds the binding again when it is
 * next needed. OnLoaded decides whether the animator is in the manager's update lists, while
 * renderer events drive m_Visible. GotoState leaves a request in the avatar input and moves
 * nothing itself.
 */
#include "Runtime/Animator/Animator.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/MovantaAnimation.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/movanta/MuscleClip.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Checksums/Crc32.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
const uint32_t kAnimatorFieldMetaFlag = 0x800000;

void HandleTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<Animator*>(receiver)->OnTransformChanged(data.GetInt());
}

void HandleDidModify(Object* receiver, int, MessageData&)
{
    // Nothing is rebuilt here: the nulled pointers make the next IsValid call bind again, so
    // several changes in a row can share one rebuild.
    static_cast<Animator*>(receiver)->ClearBindings();
}

bool IsRenderer(const Object* object)
{
    return object != nullptr && IsDerivedFrom(object->GetClassID(), ClassID::Renderer);
}

void HandleDidAddComponent(Object* receiver, int, MessageData& data)
{
    if (IsRenderer(data.GetPointer<Object>()))
        static_cast<Animator*>(receiver)->GatherCullingRenderers();
}

xform WorldXform(Transform& transform)
{
    xform x;
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    const Vector3f scale = transform.GetWorldScaleLossy();
    x.t = float4(position.x, position.y, position.z, 0);
    x.q = float4(rotation.x, rotation.y, rotation.z, rotation.w);
    x.s = float4(scale.x, scale.y, scale.z, 1);
    return x;
}
} // namespace

// The hash is a 32-bit ID returned as a signed number, so 0xFFFFFFFF comes out as -1; a null or
// empty name gives 0.
int32_t AnimatorStringToHash(const char* name, size_t length)
{
    if (name == nullptr || length == 0)
        return 0;
    return int32_t(NameToID(name, length));
}

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode),
      m_AvatarConstant(nullptr),
      m_AvatarInput(nullptr),
      m_AvatarOutput(nullptr),
      m_AvatarMemory(nullptr),
      m_AvatarWorkspace(nullptr),
      m_ControllerConstant(nullptr),
      m_ControllerMemory(nullptr),
      m_ClipMemories(nullptr),
      m_GenericBindings(nullptr),
      m_AvatarBindings(nullptr),
      m_ClipSet(nullptr),
      m_BoundClips(kMemAnimationId),
      m_OwnsAvatarConstant(false),
      m_NormalListIndex(-1),
      m_FixedListIndex(-1),
      m_DeltaPosition(0, 0, 0),
      m_DeltaRotation(0, 0, 0, 1),
      m_Visible(false),
      m_CullingMode(0),
      m_UpdateMode(0),
      m_ApplyRootMotion(true),
      m_HasTransformHierarchy(true),
      m_Allocator(kMemAnimationId),
      m_Speed(1),
      m_BindingGeneration(0),
      m_AvatarLink(this),
      m_ControllerLink(this),
      m_CullingRenderers(kMemDynamicArrayId)
{
}

Animator::~Animator()
{
    // Renderers hold this animator as raw callback data, so the callbacks have to go before the
    // object does.
    ReleaseCullingRenderers();
    m_AvatarLink.Unlink();
    m_ControllerLink.Unlink();
    ClearBindings();
}

void Animator::InitializeClass()
{
    RegisterClassMessage(kClassID, kTransformChanged, HandleTransformChanged, MessageData::kMessageDataInt);
    RegisterClassMessage(kClassID, kDidModifyAnimatorController, HandleDidModify, MessageData::kMessageDataNone);
    RegisterClassMessage(kClassID, kDidModifyMotion, HandleDidModify, MessageData::kMessageDataNone);
    RegisterClassMessage(kClassID, kDidModifyAvatar, HandleDidModify, MessageData::kMessageDataNone);
    RegisterClassMessage(kClassID, kDidAddComponent, HandleDidAddComponent, ClassID::Component);
    CreateAnimatorManager();
    InitAnimationCrc32Table();
    InitMuscleClipChannelNames();
    human::BuildHumanNameLists();
    InstallMovantaAnimation();
}

void Animator::CleanupClass()
{
    RemoveMovantaAnimation();
    DestroyAnimatorManager();
    human::ReleaseHumanNameLists();
}

void Animator::Reset()
{
    Super::Reset();
    m_Avatar = PPtr<Avatar>();
    m_Controller = PPtr<RuntimeAnimatorController>();
    m_CullingMode = 0;
    m_UpdateMode = 0;
    m_ApplyRootMotion = true;
    m_HasTransformHierarchy = true;
}

template <class TransferFunction> void Animator::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    Super::Transfer(transfer);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", TransferMetaFlags(kAnimatorFieldMetaFlag));
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", TransferMetaFlags(kAnimatorFieldMetaFlag));
}

void Animator::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Modes 0 and 2 belong in the normal list and mode 1 in the fixed one. An animator sitting in
    // the wrong list after m_UpdateMode changed is taken out here and, if it still qualifies,
    // enlisted again at the end of the method.
    const bool fits = ((m_UpdateMode == 0 || m_UpdateMode == 2) && m_NormalListIndex != -1) ||
                      (m_UpdateMode == 1 && m_FixedListIndex != -1);
    if (!fits && (m_NormalListIndex != -1 || m_FixedListIndex != -1))
        Delist();
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && gameObject->IsActive())
        Bind();
    GatherCullingRenderers();
    // Read again because the Delist above may have changed the indices. Without a controller
    // reference, or when not enlisted, the animator leaves the lists.
    const bool listed = m_NormalListIndex != -1 || m_FixedListIndex != -1;
    const bool shouldList = HasControllerReference() && IsEnlisted();
    if (listed && !shouldList)
        Delist();
    else if (!listed && shouldList)
        Enlist();
}

void Animator::Deactivate(int reason)
{
    Super::Deactivate(reason);
    ClearBindings();
    ReleaseCullingRenderers();
}

void Animator::Enlist()
{
    GetAnimatorManager().AddAnimator(*this);
}

void Animator::Delist()
{
    GetAnimatorManager().RemoveAnimator(*this);
}

// Handles three event codes: 0 makes the animator visible at once, 1 and 2 ask the listed
// renderers, and 2 first drops the sender from the list. Other codes and senders not in the list
// are ignored.
void Animator::OnRendererEvent(void* userData, void* sender, int eventCode)
{
    Animator& animator = *static_cast<Animator*>(userData);
    dynamic_array<Renderer*>& list = animator.m_CullingRenderers;
    size_t index = 0;
    while (index < list.size() && static_cast<Object*>(list[index]) != sender)
        ++index;
    if (index == list.size() || eventCode < 0 || eventCode > 2)
        return;
    if (eventCode == 0)
    {
        animator.SetVisible(true);
        return;
    }
    if (eventCode == 2)
    {
        // The order of the list does not matter, so the last entry fills the gap. The sender must
        // leave before the loop below asks the list, or its own visibility would still count.
        list[index] = list.back();
        list.pop_back();
    }
    // The renderers' own visibility, so one that was on screen before the
    // list was gathered again still counts.
    bool any = false;
    for (const Renderer* renderer : list)
        any = any || renderer->IsVisibleInScene();
    animator.SetVisible(any);
}

void Animator::ReleaseCullingRenderers()
{
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEventCallback(&Animator::OnRendererEvent, this);
    m_CullingRenderers.clear();
}

void Animator::GatherCullingRenderers()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // Renderers gathered earlier are released first, so none ends up with this callback registered
    // twice.
    ReleaseCullingRenderers();
    // Modes other than 1 do not depend on renderers: the animator counts as visible and registers
    // no callbacks. The flag is set directly, so this does not trigger the catch-up in SetVisible.
    if (m_CullingMode != 1)
    {
        m_Visible = true;
        return;
    }
    // The first renderer of each game object below, depth first. The flag
    // keeps its value until one of them reports.
    std::vector<Transform*> pending(1, gameObject->GetTransform());
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        GameObject* owner = transform->GetGameObject();
        for (int i = 0; owner != nullptr && i < owner->GetComponentCount(); ++i)
        {
            Object* component = owner->GetComponentAtIndex(i);
            if (!IsRenderer(component))
                continue;
            component->AddEventCallback(&Animator::OnRendererEvent, this);
            m_CullingRenderers.push_back(static_cast<Renderer*>(component));
            break;
        }
        for (int i = transform->GetChildrenCount() - 1; i >= 0; --i)
            if (Transform* child = transform->GetChild(i))
                pending.push_back(child);
    }
    if (m_CullingRenderers.empty())
        m_Visible = false;
}

void Animator::SetVisible(bool visible)
{
    const bool turnedVisible = visible && !m_Visible;
    m_Visible = visible;
    if (!turnedVisible || (m_NormalListIndex == -1 && m_FixedListIndex == -1))
        return;
    const GameManager* time = GetManagerPtrByIndex(kTimeManagerSlot);
    const float dt = time != nullptr ? static_cast<const TimeManager*>(time)->GetDeltaTime() : 0.0f;
    // IsValid may bind first, so it has to run before m_AvatarMemory is used below. It is not
    // called when no time has passed.
    if (dt == 0 || !IsValid())
        return;
    // Catch up at once: an animator that never evaluated does both halves,
    // any other writes what it last evaluated.
    const bool firstEval = m_AvatarMemory->m_FirstEval;
    // The old value is read above before this line overwrites it, because the update call needs
    // it.
    m_AvatarMemory->m_FirstEval = true;
    m_AvatarMemory->m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    UpdateAnimators(&self, 1, dt, firstEval, true, 0);
}

RuntimeAnimatorController* Animator::ResolveController()
{
    PPtr<RuntimeAnimatorController> controller = m_Controller;
    return controller.Resolve();
}

Avatar* Animator::ResolveAvatar()
{
    PPtr<Avatar> avatar = m_Avatar;
    return avatar.Resolve();
}

void Animator::SetController(RuntimeAnimatorController* controller)
{
    // Cleared while the old reference still stands. OnLoaded then binds the new controller if the
    // object is active and adds the animator to the update lists or removes it, so a null
    // controller takes it out.
    ClearBindings();
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
    OnLoaded(0);
}

void Animator::SetHasTransformHierarchy(bool has)
{
    ClearBindings();
    m_HasTransformHierarchy = has;
    OnLoaded(0);
}

void Animator::SetAvatar(Avatar* avatar)
{
    ClearBindings();
    m_Avatar = PPtr<Avatar>(avatar);
    OnLoaded(0);
}

namespace
{
// Matches below transform (whose path's CRC state is pathState) for the
// skeleton nodes whose parent is node parent.
uint32_t CountPathMatches(Transform& transform, const skeleton::Skeleton& skeleton, uint32_t parent,
                          uint32_t pathState)
{
    uint32_t count = 0;
    uint32_t matched = 0;
    const int children = transform.GetChildrenCount();
    // Starting at parent relies on a child node having a higher index than its parent.
    for (uint32_t j = parent; j < skeleton.m_Count && children > 0; ++j)
    {
        if (skeleton.m_Node[j].m_ParentId != int32_t(parent))
            continue;
        // Children usually come in node order: start after the last match.
        for (int i = 0; i < children; ++i)
        {
            // With 4 children and 2 matches so far the order is 2, 3, 0, 1, so each child still
            // gets its turn.
            Transform* child = transform.GetChild(int((matched + uint32_t(i)) % uint32_t(children)));
            if (child == nullptr)
                continue;
            // The CRC state carries on from the parent's path, so only the child's name has to be
            // added; its complement is the finished CRC to compare with m_ID.
            const uint32_t state = Crc32AppendPathComponent(pathState, child->GetName());
            if (~state != skeleton.m_ID[j])
                continue;
            ++matched;
            // Recursion goes on only below a match, so nodes under a missing transform add
            // nothing. The break lets a node match one child at most.
            count += 1 + CountPathMatches(*child, skeleton, j, state);
            break;
        }
    }
    return count;
}

// Used without a transform hierarchy: looks only at direct children and compares bare names, not
// paths. A child counts once for each node that has its name.
uint32_t CountNameMatches(Transform& transform, const skeleton::Skeleton& skeleton, const uint32_t* nameIDs,
                          uint32_t nameCount)
{
    uint32_t count = 0;
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        const uint32_t hash = NameToID(child->GetName());
        for (uint32_t j = 0; j < skeleton.m_Count && j < nameCount; ++j)
            if (nameIDs[j] == hash)
                ++count;
    }
    return count;
}

void CollectDepthFirst(Transform& transform, dynamic_array<Transform*>& out)
{
    out.push_back(&transform);
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectDepthFirst(*child, out);
}

// The transform below (or at) top whose subtree matches the most skeleton
// node paths, the first depth-first on a tie; null when none matches.
Transform* FindAvatarRoot(const AvatarConstant& avatar, Transform& top, bool hasTransformHierarchy)
{
    const skeleton::Skeleton& skeleton = *avatar.m_AvatarSkeleton;
    dynamic_array<Transform*> candidates(kMemTempAllocId);
    candidates.reserve(2 * size_t(skeleton.m_Count));
    CollectDepthFirst(top, candidates);
    uint32_t best = 0;
    Transform* result = nullptr;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        // Path scoring starts at node 0 with an empty path, so the candidate itself stands for the
        // skeleton's root whatever its name.
        const uint32_t score =
            hasTransformHierarchy
                ? CountPathMatches(*candidates[i], skeleton, 0, Crc32Init())
                : CountNameMatches(*candidates[i], skeleton, avatar.m_SkeletonNameIDArray.Get(),
                                   avatar.m_SkeletonNameIDCount);
        if (score > best)
        {
            best = score;
            result = candidates[i];
        }
        // Candidates are in depth-first order, so a later one has fewer than size - i - 1
        // transforms below it and, at one match per transform, cannot beat such a score. With 10
        // candidates and i = 3, a best of 6 ends the search.
        if (best >= candidates.size() - i - 1)
            break;
    }
    return result;
}
} // namespace

// Falls back to the animator's own transform when there is no avatar, no skeleton or no match, so
// callers need no null check. The game object itself must exist.
Transform& Animator::GetAvatarRoot()
{
    Transform& own = *GetGameObject()->GetTransform();
    Avatar* avatar = ResolveAvatar();
    const AvatarConstant* constant = avatar != nullptr ? avatar->GetAvatarConstant() : nullptr;
    if (constant == nullptr || constant->m_AvatarSkeleton.IsNull())
        return own;
    Transform* found = FindAvatarRoot(*constant, own, m_HasTransformHierarchy);
    return found != nullptr ? *found : own;
}

void Animator::CreateAvatarSide()
{
    Avatar* avatar = ResolveAvatar();
    const AvatarConstant* constant = avatar != nullptr ? avatar->GetAvatarConstant() : nullptr;
    if (constant != nullptr)
    {
        // The avatar's constant is borrowed: the flag stays false so that ClearBindings does not
        // destroy it. The link lets a change of the avatar reach HandleDidModify.
        m_AvatarConstant = const_cast<AvatarConstant*>(constant);
        avatar->GetUsers().LinkSingle(m_AvatarLink);
    }
    else
    {
        // Without an avatar a constant is made here from null parts, so the code below has one to
        // work with; the flag makes ClearBindings destroy it.
        m_AvatarConstant = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Allocator);
        m_OwnsAvatarConstant = true;
    }
    m_AvatarMemory = CreateAvatarMemory(m_Allocator);
    m_AvatarInput = CreateAvatarInput(m_Allocator);
    m_AvatarWorkspace = CreateAvatarWorkspace(*m_AvatarConstant, m_Allocator);
    m_AvatarOutput = CreateAvatarOutput(*m_AvatarConstant, m_HasTransformHierarchy, m_Allocator);
    m_AvatarMemory->m_AvatarX = WorldXform(*GetGameObject()->GetTransform());
    if (!m_AvatarConstant->m_AvatarSkeleton.IsNull())
        m_AvatarBindings = m_HasTransformHierarchy
                               ? CreateAvatarTransformBindings(GetAvatarRoot(), *m_AvatarConstant, m_Allocator)
                               : CreateExposedTransformBindings(GetAvatarRoot(), *m_AvatarConstant, m_Allocator);
}

// Must follow CreateAvatarSide, since it fills fields of the avatar memory, workspace, output and
// input. Any early return leaves m_ControllerMemory null, which IsValid reports as false.
void Animator::CreateControllerSide()
{
    RuntimeAnimatorController* controller = ResolveController();
    if (controller == nullptr)
        return;
    // Linked before the constant is checked, so a controller that has nothing to play yet can
    // still report a later change.
    controller->GetUsers().LinkSingle(m_ControllerLink);
    const ControllerConstant* constant = controller->GetControllerConstant();
    const ClipSetBindings* clipSet = controller->GetClipSet();
    if (constant == nullptr || clipSet == nullptr || clipSet->animationSet == nullptr)
        return;
    m_ControllerConstant = constant;
    m_ClipSet = clipSet;
    m_BoundClips = controller->CollectClips();
    m_GenericBindings = m_HasTransformHierarchy
                            ? CreateAnimatorGenericBindings(*clipSet, GetAvatarRoot(), m_AvatarConstant, *constant,
                                                            m_Allocator)
                            : CreateFlattenedGenericBindings(*clipSet, GetAvatarRoot(), m_AvatarConstant, *constant,
                                                             m_Allocator);
    const AnimationSet& set = *clipSet->animationSet;
    // The controller's memory and workspace are created from the values bound above, so the
    // generic bindings come first.
    const ValueArrayConstant& bound = *m_GenericBindings->values.valueConstant;
    m_ControllerMemory = CreateControllerMemory(*constant, *m_AvatarConstant, set, bound, m_Allocator);
    m_AvatarMemory->m_ControllerMemory = m_ControllerMemory;
    m_ClipMemories = CreateAnimationSetClipMemories(set, m_GenericBindings->useBoundCurveCount != 0, m_Allocator);
    m_AvatarWorkspace->m_ControllerWorkspace =
        CreateControllerWorkspace(*constant, *m_AvatarConstant, set, bound, m_Allocator);
    m_AvatarOutput->m_DynamicValues = MakeValueArray(bound, m_Allocator);
    CopyValues(*m_GenericBindings->values.defaultValues, *m_AvatarOutput->m_DynamicValues);
    // One request per layer; GotoState indexes the array by layer.
    m_AvatarInput->m_GotoStateRequestArray =
        memory::NewBlobArray<statemachine::GotoStateRequest>(m_Allocator, constant->m_LayerCount);
}

void Animator::Bind()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearBindings();
    CreateAvatarSide();
    CreateControllerSide();
}

void Animator::ClearBindings()
{
    // The callbacks run before anything is destroyed, while the old binding can still be read.
    InvokeEventCallbacks(3);
    ClearSampling();
    // Changes on every clear, so a kept copy of the number shows whether pointers into the binding
    // are stale.
    ++m_BindingGeneration;
    DestroyAnimationSetClipMemories(m_ClipMemories, m_Allocator);
    DestroyControllerMemory(m_ControllerMemory, m_Allocator);
    DestroyAnimatorGenericBindings(m_GenericBindings, m_Allocator);
    DestroyAvatarTransformBindings(m_AvatarBindings, m_Allocator);
    // The controller workspace hangs on the avatar workspace, so it must go first or its pointer
    // would be lost.
    if (m_AvatarWorkspace != nullptr)
        DestroyControllerWorkspace(m_AvatarWorkspace->m_ControllerWorkspace, m_Allocator);
    DestroyAvatarOutput(m_AvatarOutput, m_Allocator);
    DestroyAvatarInput(m_AvatarInput, m_Allocator);
    DestroyAvatarMemory(m_AvatarMemory, m_Allocator);
    DestroyAvatarWorkspace(m_AvatarWorkspace, m_Allocator);
    if (m_OwnsAvatarConstant)
        DestroyAvatarConstant(m_AvatarConstant, m_Allocator);
    m_OwnsAvatarConstant = false;
    m_ClipMemories = nullptr;
    m_ControllerMemory = nullptr;
    m_GenericBindings = nullptr;
    m_AvatarBindings = nullptr;
    m_AvatarOutput = nullptr;
    m_AvatarInput = nullptr;
    m_AvatarMemory = nullptr;
    m_AvatarWorkspace = nullptr;
    m_AvatarConstant = nullptr;
    m_ControllerConstant = nullptr;
    m_ClipSet = nullptr;
    m_BoundClips.clear();
    m_AvatarLink.Unlink();
    m_ControllerLink.Unlink();
}

// May call Bind, which replaces every object of the binding, so pointers taken before the call can
// be stale. False means the controller side could not be built.
bool Animator::IsValid()
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr)
        Bind();
    return m_ControllerMemory != nullptr;
}

// Needs the avatar side alone, so it works without a controller. The result is null when nothing
// is bound and the game object is missing or inactive.
const AvatarConstant* Animator::GetAvatarConstant()
{
    if (m_AvatarMemory == nullptr)
        Bind();
    return m_AvatarConstant;
}

// Bit 1 is position, 2 rotation and 8 scale, so a mask of 3 updates the first two and leaves the
// scale. Changes before binding can be skipped because Bind reads the whole transform.
void Animator::OnTransformChanged(int mask)
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr)
        return;
    const xform world = WorldXform(*GetGameObject()->GetTransform());
    if (mask & 1)
        m_AvatarMemory->m_AvatarX.t = world.t;
    if (mask & 2)
        m_AvatarMemory->m_AvatarX.q = world.q;
    if (mask & 8)
        m_AvatarMemory->m_AvatarX.s = world.s;
}

// Goes from layer to state machine to the state's index in it, checking each index. info is
// written only on success, and only a bad layer is logged. With next set it succeeds only during a
// transition.
bool Animator::GetLayerStateInfo(int32_t layer, bool next, StateInfo& info)
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr || m_ControllerConstant == nullptr)
        return false;
    if (layer < 0 || uint32_t(layer) >= m_ControllerConstant->m_LayerCount)
    {
        LogMessage("Invalid Layer Index", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        return false;
    }
    const uint32_t machineIndex = m_ControllerConstant->m_LayerArray[layer]->m_StateMachineIndex;
    if (machineIndex >= m_ControllerConstant->m_StateMachineCount)
        return false;
    const statemachine::StateMachineConstant& machine = *m_ControllerConstant->m_StateMachineArray[machineIndex];
    const statemachine::StateMachineMemory& memory = *m_ControllerMemory->m_StateMachineMemory[machineIndex];
    if (next && !memory.m_InTransition)
        return false;
    const uint32_t stateIndex = next ? memory.m_NextStateIndex : memory.m_CurrentStateIndex;
    if (stateIndex >= machine.m_StateConstantCount)
        return false;
    const statemachine::StateConstant& state = *machine.m_StateConstantArray[stateIndex];
    info.nameID = state.m_NameID;
    info.pathID = state.m_PathID;
    info.normalizedTime = next ? memory.m_NextStatePreviousTime : memory.m_CurrentStatePreviousTime;
    info.length = next ? memory.m_NextStateDuration : memory.m_CurrentStateDuration;
    info.tagID = state.m_TagID;
    info.loop = state.m_Loop ? 1 : 0;
    return true;
}

void Animator::GotoState(int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration,
                         float transitionTime)
{
    if (m_AvatarMemory == nullptr || m_ControllerMemory == nullptr || m_ControllerConstant == nullptr)
        return;
    const ControllerConstant& controller = *m_ControllerConstant;
    // -1 asks for a search: the first layer that has the state and uses motion set 0 wins, and a
    // state ID of 0 means layer 0. If nothing is found, layer stays -1 and the range check below
    // ends the call.
    if (layer == -1)
    {
        if (stateID == 0)
            layer = 0;
        else
        {
            for (uint32_t l = 0; l < controller.m_LayerCount && layer == -1; ++l)
            {
                const LayerConstant& candidate = *controller.m_LayerArray[l];
                if (candidate.m_StateMachineMotionSetIndex != 0 ||
                    candidate.m_StateMachineIndex >= controller.m_StateMachineCount)
                    continue;
                if (statemachine::FindStateIndex(*controller.m_StateMachineArray[candidate.m_StateMachineIndex],
                                                 stateID) >= 0)
                    layer = int32_t(l);
            }
            if (layer == -1)
                LogMessage("Animator.GotoState: State could not be found", 0, __FILE__, __LINE__, kLogModeError, 0,
                           0);
        }
    }
    if (layer < 0 || uint32_t(layer) >= controller.m_LayerCount)
    {
        LogMessage("Invalid Layer Index", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        return;
    }
    const LayerConstant& target = *controller.m_LayerArray[layer];
    if (target.m_StateMachineIndex == 0xFFFFFFFFu)
        return;
    if (target.m_StateMachineIndex >= controller.m_StateMachineCount)
    {
        LogMessage("Animator.GotoState: Cannot find statemachine", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        return;
    }
    // A synchronized layer does not take requests of its own; they have to go to a layer with
    // motion set 0.
    if (target.m_StateMachineMotionSetIndex != 0)
    {
        LogMessage("Calling Animator.GotoState on Synchronize layer", 0, __FILE__, __LINE__, kLogModeError, 0, 0);
        return;
    }
    // Negative infinity stands for no given time: a layer already in the state, by name or path
    // ID, goes on undisturbed, and any other starts it at 0. An explicit 0 requests the state
    // again even when it is the current one.
    if (normalizedTime == -std::numeric_limits<float>::infinity())
    {
        StateInfo info;
        if (GetLayerStateInfo(layer, false, info) && (info.nameID == stateID || info.pathID == stateID))
            return;
        normalizedTime = 0;
    }
    // The flag is set on the state machine and the details go into the layer's request. Nothing
    // changes state here, and a second call for the same layer overwrites the values of the first.
    m_ControllerMemory->m_StateMachineMemory[target.m_StateMachineIndex]->m_ActiveGotoState = true;
    statemachine::GotoStateRequest& request = m_AvatarInput->m_GotoStateRequestArray[layer];
    request.m_StateID = stateID;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = transitionTime;
}

IMPLEMENT_OBJECT_CLASS(Animator, &Animator::InitializeClass, nullptr, &Animator::CleanupClass)
