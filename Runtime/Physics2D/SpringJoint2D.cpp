/*
 * Keeps a spring's rest length, damping ratio and frequency within range and builds a Box2D
 * distance joint from them. The setters and CheckConsistency clamp the fields and Create copies
 * them into a definition, so a live joint takes on a changed value only by being recreated. The
 * frequency decides between a soft spring and a rigid rod.
 */
#include "Runtime/Physics2D/SpringJoint2D.h"

#include <box2d/b2_distance_joint.h>

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/Physics2DMath.h"

namespace
{
// Keeps the rest length above zero: a distance of 0 is stored as 0.005.
const float kMinDistance = 0.005f;
const float kMaxValue = 1000000.0f;
} // namespace

SpringJoint2D::SpringJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Distance(1.0f), m_DampingRatio(0.0f), m_Frequency(1.0f)
{
}

SpringJoint2D::~SpringJoint2D() {}

void SpringJoint2D::Reset()
{
    Super::Reset();
    m_Distance = 1.0f;
    m_DampingRatio = 0.0f;
    m_Frequency = 1.0f;
}

void SpringJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Distance = ClampFinite(m_Distance, kMinDistance, kMaxValue, 1.0f);
    m_DampingRatio = ClampFinite(m_DampingRatio, 0.0f, 1.0f, 0.0f);
    m_Frequency = ClampFinite(m_Frequency, 0.0f, kMaxValue, 1.0f);
}

void SpringJoint2D::SetDistance(float distance)
{
    // The fallback here is the current value, whereas CheckConsistency falls back to the default.
    m_Distance = ClampFinite(distance, kMinDistance, kMaxValue, m_Distance);
    // Without a live joint the stored value simply waits for the next Create.
    if (m_Joint != nullptr)
        Recreate();
}

void SpringJoint2D::SetDampingRatio(float ratio)
{
    m_DampingRatio = ClampFinite(ratio, 0.0f, 1.0f, m_DampingRatio);
    if (m_Joint != nullptr)
        Recreate();
}

void SpringJoint2D::SetFrequency(float frequency)
{
    m_Frequency = ClampFinite(frequency, 0.0f, kMaxValue, m_Frequency);
    if (m_Joint != nullptr)
        Recreate();
}

void SpringJoint2D::Create()
{
    b2DistanceJointDef definition;
    // Has to come first: the stiffness conversion below reads the bodies from the definition.
    if (!PrepareCreate(definition))
        return;
    definition.length = m_Distance;
    if (m_Frequency > 0.0f)
    {
        // The library's own conversion of frequency and damping ratio.
        b2LinearStiffness(definition.stiffness, definition.damping, m_Frequency, m_DampingRatio,
                          definition.bodyA, definition.bodyB);
        // Wide limits let the spring stretch and shrink around its length; equal limits would make
        // it rigid.
        definition.minLength = 0.0f;
        definition.maxLength = b2_maxFloat;
    }
    else
    {
        // A frequency of 0 is a rigid distance.
        definition.minLength = m_Distance;
        definition.maxLength = m_Distance;
    }
    FinishCreate(definition);
}

template <class TransferFunction> void SpringJoint2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Distance, "m_Distance");
    transfer.Transfer(m_DampingRatio, "m_DampingRatio");
    transfer.Transfer(m_Frequency, "m_Frequency");
}

IMPLEMENT_OBJECT_CLASS(SpringJoint2D)
