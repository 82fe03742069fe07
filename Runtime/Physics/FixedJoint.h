#pragma once

#include "Runtime/Physics/Joint.h"

namespace Ardyn
{
// Holds the two bodies (or the body and the world) in their current
// relative pose: the kit's six-axis joint with every motion locked.
class FixedJoint : public Joint
{
    DECLARE_OBJECT_CLASS(FixedJoint, Joint)
public:
    FixedJoint(MemoryLabel label, ObjectCreationMode mode);

    void Create() override;
    void UpdateFrames(int which) override;
    void SetEnableCollision(bool enable) override;

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~FixedJoint() override;
};
} // namespace Ardyn
