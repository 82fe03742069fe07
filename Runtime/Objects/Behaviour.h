#pragma once

#include <cstdint>

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/BehaviourList.h"

// A component that can be switched on and off on its own and takes part in
// the per-frame work. It is enlisted (in whatever lists its class keeps:
// cameras, audio, the update lists) exactly while it is enabled and its game
// object is active in the hierarchy.
class Behaviour : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Behaviour, Ardyn::Component)

public:
    Behaviour(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    // Enlists or delists by the enabled and active state.
    void OnLoaded(int mode) override;
    // Delists an enlisted behaviour.
    void Deactivate(int reason) override;

    // Called by the update passes.
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool value);
    // Each class joins and leaves its own lists.
    virtual void Enlist() = 0;
    virtual void Delist() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsEnlisted() const { return m_Enlisted; }
    void UpdateEnlisted(bool active);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Behaviour() override;

private:
    bool IsGameObjectActive() const;

    uint8_t m_Enabled;
    bool m_Enlisted;
};
