/*
 * Keeps a friction and a bounciness within fixed limits, which the setters apply to single values
 * and CheckConsistency applies to both fields at once.
 */
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/Physics2DMath.h"

namespace
{
const TransferMetaFlags kMaterialMetaFlag = 0x800;
}

PhysicsMaterial2D::PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Friction(0.4f), m_Bounciness(0.0f)
{
}

PhysicsMaterial2D::~PhysicsMaterial2D() {}

void PhysicsMaterial2D::Reset()
{
    Super::Reset();
    m_Friction = 0.4f;
    m_Bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    Super::CheckConsistency();
    // Transfer does not clamp, so this is where loaded numbers are brought into range: a
    // bounciness of 1.5 becomes 1.
    m_Friction = ClampFinite(m_Friction, 0.0f, 100000.0f, 0.4f);
    m_Bounciness = ClampFinite(m_Bounciness, 0.0f, 1.0f, 0.0f);
}

void PhysicsMaterial2D::SetFriction(float friction)
{
    // Passes the current friction as the last argument, where CheckConsistency passes the default
    // 0.4.
    m_Friction = ClampFinite(friction, 0.0f, 100000.0f, m_Friction);
}

void PhysicsMaterial2D::SetBounciness(float bounciness)
{
    m_Bounciness = ClampFinite(bounciness, 0.0f, 1.0f, m_Bounciness);
}

template <class TransferFunction> void PhysicsMaterial2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Friction, "friction", kMaterialMetaFlag);
    transfer.Transfer(m_Bounciness, "bounciness", kMaterialMetaFlag);
}

IMPLEMENT_OBJECT_CLASS(PhysicsMaterial2D)
