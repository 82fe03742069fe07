#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

// A fixed distance between the anchors, or with max distance only a rope
// that keeps them from going farther apart.
class DistanceJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(DistanceJoint2D, AnchoredJoint2D)
public:
    DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    void Create() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetMaxDistanceOnly(bool value);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~DistanceJoint2D() override;

private:
    float m_Distance;
    bool m_MaxDistanceOnly;
};
