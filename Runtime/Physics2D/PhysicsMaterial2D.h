#pragma once

#include "Runtime/Objects/NamedObject.h"

// The friction and bounciness a collider's fixtures take when they are
// created; changing a material does not touch existing fixtures.
class PhysicsMaterial2D : public NamedObject
{
    DECLARE_OBJECT_CLASS(PhysicsMaterial2D, NamedObject)
public:
    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    // Friction into [0, 100000], bounciness into [0, 1].
    void CheckConsistency() override;

    float GetFriction() const { return m_Friction; }
    float GetBounciness() const { return m_Bounciness; }
    void SetFriction(float friction);
    void SetBounciness(float bounciness);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~PhysicsMaterial2D() override;

private:
    float m_Friction;
    float m_Bounciness;
};
