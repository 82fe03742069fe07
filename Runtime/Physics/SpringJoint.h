/*
 * Declares a joint whose distance limits, spring and damper are plain stored values that Create
 * copies into the kit descriptor.
 */
#pragma once

#include "Runtime/Physics/Joint.h"

namespace Ardyn
{
// Keeps the anchors between a minimum and a maximum distance with a spring:
// the kit's distance joint.
class SpringJoint : public Joint
{
    DECLARE_OBJECT_CLASS(SpringJoint, Joint)
public:
    SpringJoint(MemoryLabel label, ObjectCreationMode mode);

    void Reset() override;
    void Create() override;
    void UpdateFrames(int which) override;
    void SetEnableCollision(bool enable) override;

    // These setters just store, without comparing the two distances, so the minimum may exceed the
    // maximum until Create sorts them. The getters return what was set, not the sorted pair.
    void SetMinDistance(float distance) { m_MinDistance = distance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    void SetSpring(float spring) { m_Spring = spring; }
    void SetDamper(float damper) { m_Damper = damper; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    float GetSpring() const { return m_Spring; }
    float GetDamper() const { return m_Damper; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~SpringJoint() override;

private:
    float m_MinDistance;
    float m_MaxDistance;
    float m_Spring;
    float m_Damper;
};
} // namespace Ardyn
