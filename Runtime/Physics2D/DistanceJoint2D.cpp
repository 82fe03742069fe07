/*
 * Holds two anchors at a set distance, or under it, through a Box2D distance joint. The setters
 * store the value and rebuild a running joint, because the lengths reach the library through the
 * definition filled in Create.
 */
#include "Runtime/Physics2D/DistanceJoint2D.h"

#include <box2d/b2_distance_joint.h>

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/Physics2DMath.h"

namespace
{
const float kMinDistance = 0.005f;
const float kMaxDistance = 1000000.0f;
} // namespace

DistanceJoint2D::DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Distance(1.0f), m_MaxDistanceOnly(false)
{
}

DistanceJoint2D::~DistanceJoint2D() {}

void DistanceJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_MaxDistanceOnly = false;
}

void DistanceJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampFinite(m_Distance, kMinDistance, kMaxDistance, 1.0f);
}

// A distance that is not finite keeps the current one, while loaded data falls back to 1 in
// CheckConsistency.
void DistanceJoint2D::SetDistance(float distance)
{
    m_Distance = ClampFinite(distance, kMinDistance, kMaxDistance, m_Distance);
    if (m_Joint != nullptr)
        Recreate();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value)
{
    m_MaxDistanceOnly = value;
    if (m_Joint != nullptr)
        Recreate();
}

void DistanceJoint2D::Create()
{
    b2DistanceJointDef definition;
    if (!PrepareCreate(definition))
        return;
    definition.length = m_Distance;
    // A rope keeps the anchors from going farther apart than the distance;
    // otherwise the distance is held exactly.
    definition.minLength = m_MaxDistanceOnly ? 0.0f : m_Distance;
    // With a distance of 3, a rope may range from 0 to 3 and a rod from 3 to 3. Zero stiffness
    // below leaves out the spring, so these limits alone act.
    definition.maxLength = m_Distance;
    definition.stiffness = 0.0f;
    definition.damping = 0.0f;
    FinishCreate(definition);
}

template <class TransferFunction> void DistanceJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
    transfer.Align();
}

IMPLEMENT_OBJECT_CLASS(DistanceJoint2D)
