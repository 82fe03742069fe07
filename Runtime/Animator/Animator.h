#pragma once

#include <cstdint>

#include "Runtime/Animator/AnimatorEvaluation.h"
#include "Runtime/Animator/movanta/memory.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ObjectLinkList.h"

class AnimationClip;
class Avatar;
class RuntimeAnimatorController;
class AnimatorManager;
class Renderer;

// Plays an animator controller on its game object: binds the controller's
// values to the objects below it, and is advanced by the animator manager
// every frame or fixed step.
class Animator : public Behaviour
{
    DECLARE_OBJECT_CLASS(Animator, Behaviour)

public:
    struct StateInfo
    {
        uint32_t nameID;
        uint32_t pathID;
        float normalizedTime;
        float length;
        uint32_t tagID;
        int32_t loop;
    };

    Animator(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void Reset() override;
    void CheckConsistency() override {}
    void OnLoaded(int mode) override;
    void Deactivate(int reason) override;
    void Enlist() override;
    void Delist() override;

    void GotoState(int32_t layer, uint32_t stateID, float normalizedTime, float transitionDuration,
                   float transitionTime);
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetSpeed() const { return m_Speed; }
    bool GetLayerStateInfo(int32_t layer, bool next, StateInfo& info);
    const movanta::animation::AvatarConstant* GetAvatarConstant();
    void OnTransformChanged(int mask);
    // Finds the renderers whose visibility decides, in culling mode 1,
    // whether the animator writes.
    void GatherCullingRenderers();

    void Bind();
    void ClearBindings();
    // Poses the object as an animator clip does at time, through a one-state
    // controller in the sampling record; true when the curve pass is not
    // needed.
    bool SampleClip(AnimationClip& clip, float time);
    // Releases the sampling record's bindings and all it allocated.
    void ClearSampling();
    Transform& GetAvatarRoot();
    // Binds when the records are missing; true with a controller side.
    bool IsValid();
    bool IsBound() const { return m_ControllerMemory != nullptr; }
    // Changes whenever the records are released.
    uint32_t GetBindingGeneration() const { return m_BindingGeneration; }

    RuntimeAnimatorController* GetRuntimeAnimatorController() { return ResolveController(); }
    // The controller's clips as bound, in leaf order.
    const AnimationClipVector& GetBoundClips() const { return m_BoundClips; }
    void SetController(RuntimeAnimatorController* controller);
    void SetAvatar(Avatar* avatar);
    Avatar* GetAvatar() { return ResolveAvatar(); }
    int GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int mode) { m_UpdateMode = mode; }
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode) { m_CullingMode = mode; }
    bool GetVisible() const { return m_Visible; }
    bool HasControllerReference() const { return m_Controller.GetInstanceID() != 0; }
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool apply) { m_ApplyRootMotion = apply; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    // Without a hierarchy the bones are only nodes of the avatar skeleton.
    void SetHasTransformHierarchy(bool has);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // The evaluation record; the manager's update passes use it.
    movanta::animation::AvatarConstant* m_AvatarConstant;
    movanta::animation::AvatarInput* m_AvatarInput;
    movanta::animation::AvatarOutput* m_AvatarOutput;
    movanta::animation::AvatarMemory* m_AvatarMemory;
    movanta::animation::AvatarWorkspace* m_AvatarWorkspace;
    const movanta::animation::ControllerConstant* m_ControllerConstant;
    movanta::animation::ControllerMemory* m_ControllerMemory;
    movanta::animation::AnimationSetClipMemories* m_ClipMemories;
    AnimatorGenericBindings* m_GenericBindings;
    AvatarTransformBindings* m_AvatarBindings;
    const ClipSetBindings* m_ClipSet;
    AnimationClipVector m_BoundClips;
    bool m_OwnsAvatarConstant;

    int32_t m_NormalListIndex;
    int32_t m_FixedListIndex;
    Vector3f m_DeltaPosition;
    Quaternionf m_DeltaRotation;

protected:
    ~Animator() override;

private:
    static void OnRendererEvent(void* userData, void* sender, int eventCode);
    void ReleaseCullingRenderers();
    void SetVisible(bool visible);
    RuntimeAnimatorController* ResolveController();
    Avatar* ResolveAvatar();
    void CreateAvatarSide();
    void CreateControllerSide();

    // The records one sample evaluates with, all from the sampling allocator.
    struct SamplingRecord
    {
        movanta::animation::AvatarInput* input = nullptr;
        movanta::animation::AvatarOutput* output = nullptr;
        movanta::animation::AvatarMemory* memory = nullptr;
        movanta::animation::AvatarWorkspace* workspace = nullptr;
        movanta::animation::ControllerConstant* controller = nullptr;
        movanta::animation::ControllerMemory* controllerMemory = nullptr;
        movanta::animation::AnimationSetClipMemories* clipMemories = nullptr;
        ClipSetBindings* clipSet = nullptr;
        AnimatorGenericBindings* genericBindings = nullptr;
        AvatarTransformBindings* avatarBindings = nullptr;
    };

    bool m_Visible;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    int m_CullingMode;
    int m_UpdateMode;
    bool m_ApplyRootMotion;
    bool m_HasTransformHierarchy;
    movanta::memory::MovantaAllocator m_Allocator;
    float m_Speed;
    uint32_t m_BindingGeneration;
    ObjectSingleLink m_AvatarLink;
    ObjectSingleLink m_ControllerLink;
    dynamic_array<Renderer*> m_CullingRenderers;
    SamplingRecord m_Sampling;
    movanta::memory::ChainedAllocator m_SamplingAllocator;
};

// The CRC-32 of a name, as the scripts' StringToHash gives it.
int32_t AnimatorStringToHash(const char* name, size_t length);
