/*
 * Fills a kit distance joint from four stored numbers. Create prepares the shared part of the
 * descriptor through the base, adds spring and limits, and hands it back to the base to finish;
 * frame and collision changes go through base templates given the same descriptor type.
 */
#include "Runtime/Physics/SpringJoint.h"

#include <algorithm>

#include "Runtime/Objects/ImplementObjectClass.h"

namespace Ardyn
{
SpringJoint::SpringJoint(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MinDistance(0), m_MaxDistance(0.5f), m_Spring(2), m_Damper(0.2f)
{
}

SpringJoint::~SpringJoint() {}

// The axis is not stored: a loaded joint keeps the constructor's.
template <class TransferFunction> void SpringJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    TransferFrame(transfer, false);
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_Damper, "m_Damper");
    transfer.Transfer(m_MinDistance, "m_MinDistance");
    transfer.Transfer(m_MaxDistance, "m_MaxDistance");
    TransferBreakLimits(transfer);
}

void SpringJoint::Reset()
{
    Super::Reset();
    m_MinDistance = 0;
    m_MaxDistance = 0.5f;
    m_Spring = 2;
    m_Damper = 0.2f;
}

void SpringJoint::Create()
{
    NxDistanceJointDesc desc;
    PrepareDesc(desc);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    // The limits may be stored in either order: a minimum of 2 and a maximum of 0.5 reach the kit
    // as 0.5 and 2. The fields themselves are not swapped.
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
    desc.flags |= NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    FinishCreate(desc, 0);
}

void SpringJoint::UpdateFrames(int which)
{
    UpdateFramesOf<NxDistanceJointDesc>(which, nullptr);
}

void SpringJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionOf<NxDistanceJointDesc>(enable, nullptr);
}

IMPLEMENT_OBJECT_CLASS(SpringJoint)
} // namespace Ardyn
