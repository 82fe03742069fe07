#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourList.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Physics/ClothMeshData.h"
#include "Runtime/Physics/PhysicsKit.h"

class Mesh;

// The random generator every cloth draws its random acceleration from: one
// xorshift state, reseeded with seed 1 after every level load. Main thread.
struct ClothRandom
{
    static void Seed(uint32_t seed);
    static uint32_t Draw();
    // (draw & 0x7FFFFF) / 8388607: a value in [0, 1].
    static float Float();
};

namespace Ardyn
{
// What interactive and skinned cloth share: the common settings (validated,
// stored and forwarded to the kit cloth), the mesh data the kit writes its
// output into and the renderer draws, the common part of the kit
// descriptor, the random and external acceleration of every fixed step, and
// pausing: the cloth sleeps while any pause request (a disabled behaviour,
// a renderer nobody sees) is held.
class Cloth : public Behaviour
{
    DECLARE_OBJECT_CLASS(Cloth, Behaviour)
public:
    Cloth(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(int mode) override;
    void Reset() override;
    void Deactivate(int reason) override;
    void FixedUpdate() override;
    void SetEnabled(bool value) override;
    void Enlist() override;
    void Delist() override;

    virtual void ProcessMeshForRenderer();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    // Builds the kit cloth (releasing an earlier one first).
    virtual void Create() = 0;
    // Releases the kit cloth; the mesh data's counts go to 0.
    virtual void Cleanup();
    // Called on a job worker right after a cloth scene stepped this cloth;
    // it may touch only this cloth and what it owns.
    virtual void OnClothSceneStepped() {}

    // Out-of-range values log an error and take the boundary; a value that
    // is not a number is refused and the old one kept.
    void SetThickness(float value);
    void SetBendingStiffness(float value);
    void SetStretchingStiffness(float value);
    void SetDamping(float value);
    void SetUseGravity(bool value);
    void SetSelfCollision(bool value);
    void SetExternalAcceleration(const Vector3f& value) { m_ExternalAcceleration = value; }
    void SetRandomAcceleration(const Vector3f& value) { m_RandomAcceleration = value; }
    // One pause request more (pause) or less.
    void ChangePauseCount(bool pause);

    float GetThickness() const { return m_Thickness; }
    float GetBendingStiffness() const { return m_BendingStiffness; }
    float GetStretchingStiffness() const { return m_StretchingStiffness; }
    float GetDamping() const { return m_Damping; }
    bool GetUseGravity() const { return m_UseGravity; }
    bool GetSelfCollision() const { return m_SelfCollision; }
    const Vector3f& GetExternalAcceleration() const { return m_ExternalAcceleration; }
    const Vector3f& GetRandomAcceleration() const { return m_RandomAcceleration; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    NxCloth* GetKitCloth() const { return m_Cloth; }
    int GetPauseCount() const { return m_PauseCount; }
    bool IsPaused() const { return m_Paused; }
    bool GetWakeUpRequest() const { return m_WakeUpRequest; }
    ClothMeshData& GetMeshData() { return m_MeshData; }

    // The mesh data of the current m_Mesh; false when it cannot be built.
    bool SetupMeshData(bool transformToWorld, bool externalVertices, int tearReserve);
    // The common settings into a descriptor that holds the kit defaults
    // (and the cooked mesh: null when cooking failed).
    void FillClothDesc(NxClothDesc& desc, bool tearable);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Cloth() override;

    // Setter range checks: the value to use, with the error logged when it
    // was out of range; false (with an error) for a value that is not finite.
    enum RangeRule
    {
        kAtLeastZero,
        kAboveZero,
        kZeroToOne,
        kAboveZeroToOne
    };
    static bool Validate(float& value, RangeRule rule);

    // Creation's end: the cloth made in the scene, or the cooked mesh
    // released when the scene refuses it.
    bool CreateInScene(NxScene* scene, NxClothDesc& desc);
    // Reads the kit cloth's flags and writes them back with bit changed.
    void SetKitFlag(NxU32 bit, bool on);
    // Records a change: the next fixed step wakes the cloth.
    template <class T> void Store(T& field, T value)
    {
        if (!(field == value))
        {
            field = value;
            m_WakeUpRequest = true;
        }
    }

    PPtr<Mesh> m_Mesh;
    float m_BendingStiffness;
    float m_StretchingStiffness;
    float m_Damping;
    float m_Thickness;
    bool m_UseGravity;
    bool m_SelfCollision;
    Vector3f m_ExternalAcceleration;
    Vector3f m_RandomAcceleration;
    NxCloth* m_Cloth;
    NxScene* m_Scene;
    int m_PauseCount;
    bool m_Paused;
    bool m_WakeUpRequest;
    // The pause request of the disabled state is held.
    bool m_DisabledRequestHeld;
    ClothMeshData m_MeshData;
    BehaviourListNode m_UpdateNode;

private:
    static void ReseedRandom();
};
} // namespace Ardyn
