/*
 * Turns two conditions, the component's own m_Enabled and its object being active, into paired
 * Enlist and Delist calls for derived classes. Loading and SetEnabled both go through
 * UpdateEnlisted, and m_Enlisted remembers which call came last so that neither is repeated.
 */
#include "Runtime/Objects/Behaviour.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"

// Starts enabled but not enlisted, so the first update on an active object calls Enlist.
Behaviour::Behaviour(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Enabled(1), m_Enlisted(false)
{
}

Behaviour::~Behaviour() = default;

void Behaviour::InitializeClass()
{
    CreateBehaviourManagers();
}

void Behaviour::CleanupClass()
{
    DestroyBehaviourManagers();
}

bool Behaviour::IsGameObjectActive() const
{
    const Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr && gameObject->IsActive();
}

void Behaviour::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    UpdateEnlisted(IsGameObjectActive());
}

void Behaviour::Deactivate(int reason)
{
    if (m_Enlisted)
    {
        // Cleared before Delist, so a nested call already sees the component as out.
        m_Enlisted = false;
        Delist();
    }
}

void Behaviour::SetEnabled(bool value)
{
    if ((m_Enabled != 0) == value)
        return;
    // Kept even on an inactive object, where it takes effect at the next UpdateEnlisted(true).
    m_Enabled = value ? 1 : 0;
    UpdateEnlisted(IsGameObjectActive());
}

void Behaviour::UpdateEnlisted(bool active)
{
    if (active)
    {
        const bool enabled = m_Enabled != 0;
        // Already in the wanted state, such as a second load while enlisted, so Enlist is not
        // called twice.
        if (enabled == m_Enlisted)
            return;
        m_Enlisted = enabled;
        if (enabled)
            Enlist();
        else
            Delist();
    }
    else if (m_Enlisted)
    {
        m_Enlisted = false;
        Delist();
    }
}

template <class TransferFunction> void Behaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Behaviour, &Behaviour::InitializeClass, nullptr, &Behaviour::CleanupClass)
