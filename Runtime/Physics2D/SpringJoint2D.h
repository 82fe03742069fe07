/*
 * Declares a joint whose own state is three floats: the getters return them as stored, while the
 * setters clamp and then rebuild a live joint. A getter may therefore differ from what was set,
 * for example 1 after a damping ratio of 3.
 */
#pragma once

#include "Runtime/Physics2D/AnchoredJoint2D.h"

// A spring of a rest length with a frequency and damping ratio.
class SpringJoint2D : public AnchoredJoint2D
{
    DECLARE_OBJECT_CLASS(SpringJoint2D, AnchoredJoint2D)
public:
    SpringJoint2D(MemoryLabel label, ObjectCreationMode mode);
    void Reset() override;
    void CheckConsistency() override;
    void Create() override;

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance);
    float GetDampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio);
    float GetFrequency() const { return m_Frequency; }
    void SetFrequency(float frequency);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~SpringJoint2D() override;

private:
    float m_Distance;
    float m_DampingRatio;
    float m_Frequency;
};
