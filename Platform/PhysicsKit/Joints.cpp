// The kit's joints over Bullet. Revolute and six-axis joints are
// btGeneric6DofSpring2Constraint: its Euler decomposition holds the middle
// axis within +-pi/2, so the primary axis (the hinge or the twist) always
// comes first, and the swing with the smaller allowed range is the middle
// one. Bullet has no distance joint: its hard limits are a constraint of our
// own along the line between the anchors, its spring a force applied before
// each step.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
const btScalar kPi = SIMD_PI;

// Bullet's free range on an axis is lower above upper.
const btScalar kFreeLower = 1, kFreeUpper = -1;

btVector3 Axis(const NxVec3& v)
{
    return ToBt(v);
}

// The joint frame in its actor's frame: X the axis, Y the normal.
btTransform FrameOf(const NxVec3& anchor, const NxVec3& axis, const NxVec3& normal)
{
    // The part of the normal along the axis is removed, so the two need not be perpendicular: axis
    // (1, 0, 0) with normal (1, 1, 0) gives Y = (0, 1, 0) and Z = (0, 0, 1). The axis must not be
    // zero nor the normal parallel to it, as both results are divided by their length.
    const btVector3 x = Axis(axis).normalized();
    btVector3 y = Axis(normal);
    y = (y - x * x.dot(y)).normalized();
    const btVector3 z = x.cross(y);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, ToBt(anchor));
}

KitActor* ActorOf(NxActor* actor)
{
    // A null actor stays null through the cast; callers test the result to tell the world side of
    // a joint from an actor.
    return static_cast<KitActor*>(actor);
}

// Spring and damper as the solver's error reduction and softness for one
// step (the usual implicit-spring mapping); a zero spring is a hard stop.
void SoftStop(float spring, float damping, float dt, btScalar& erp, btScalar& cfm)
{
    // Written as negated comparisons so that NaN also ends up as a hard stop.
    if (!(spring > 0) || !(dt > 0))
    {
        erp = 0.2f;
        cfm = 0;
        return;
    }
    // Spring 100 and damping 5 at a step of 0.02 give a denominator of 2 + 5 = 7, hence erp 2/7
    // (about 0.29) and cfm 1/7 (about 0.14). It is above 0 for any damping that is not negative,
    // since spring and step were checked.
    const float denominator = dt * spring + damping;
    erp = btScalar(dt * spring / denominator);
    cfm = btScalar(1 / denominator);
}

void SetDrive(btGeneric6DofSpring2Constraint& c, int index, const NxJointDriveDesc& drive, btScalar position,
              btScalar velocity)
{
    // Spring and motor are decided separately, so a drive may have both, one or neither. A
    // position drive with a zero spring counts as off. Both switches are written each time, which
    // lets a repeated call turn off what an earlier one turned on.
    const bool spring = (drive.driveType & NX_D6JOINT_DRIVE_POSITION) != 0 && drive.spring > 0;
    c.enableSpring(index, spring);
    if (spring)
    {
        // The last argument tells Bullet not to reduce the stiffness or the damping for the sake
        // of stability.
        c.setStiffness(index, drive.spring, false);
        c.setDamping(index, drive.damping, false);
        c.setEquilibriumPoint(index, position);
    }
    const bool motor = (drive.driveType & NX_D6JOINT_DRIVE_VELOCITY) != 0;
    c.enableMotor(index, motor);
    if (motor)
    {
        c.setTargetVelocity(index, velocity);
        // An infinite force limit becomes a finite number before it reaches the solver.
        c.setMaxMotorForce(index, btScalar(std::min(drive.forceLimit, 1e30f)));
    }
}

// Joins a public joint interface with the kit's side of the joint and owns the full typed
// descriptor. KitJoint reaches that descriptor through Common(), so m_Desc is the one source for
// binding, frames and break limits, and a change to it reaches Bullet only when the constraint is
// remade or updated.
template <class Interface, class Desc> class JointFace : public Interface, public KitJoint
{
public:
    JointFace(KitScene& scene, const Desc& desc) : KitJoint(scene), m_Desc(desc) { this->userData = desc.userData; }

    NxJoint& Face() override { return *this; }
    NxJointDesc& Common() override { return m_Desc; }
    NxJointType getType() const override { return m_Desc.type; }
    NxJointState getState() const override { return m_State; }
    void getActors(NxActor** actor1, NxActor** actor2) const override
    {
        if (actor1 != nullptr)
            *actor1 = m_Desc.actor[0];
        if (actor2 != nullptr)
            *actor2 = m_Desc.actor[1];
    }
    void setBreakable(float maxForce, float maxTorque) override
    {
        // NaN needs its own test because it compares false with 0 and would otherwise pass.
        // Rejected limits leave the old ones in place.
        if (std::isnan(maxForce) || std::isnan(maxTorque) || maxForce <= 0 || maxTorque <= 0)
            return KIT_ERROR("Joint break limits must be above 0");
        m_Desc.maxForce = maxForce;
        m_Desc.maxTorque = maxTorque;
    }
    void getBreakable(float& maxForce, float& maxTorque) const override
    {
        maxForce = m_Desc.maxForce;
        maxTorque = m_Desc.maxTorque;
    }
    NxScene& getScene() const override { return m_Scene; }
    void saveToDesc(Desc& desc) const override
    {
        desc = m_Desc;
        // userData is a public field of the interface that the caller may have changed since
        // creation, so the live value replaces the stored one.
        desc.userData = this->userData;
    }
    void loadFromDesc(const Desc& desc) override
    {
        // Every check comes before the first change, so a refused description leaves links,
        // settings and constraint alone.
        if (!desc.isValid())
            return KIT_ERROR("Joint description is not valid; the joint keeps its settings");
        for (NxActor* actor : desc.actor)
            if (actor != nullptr && &actor->getScene() != &m_Scene)
                return KIT_ERROR("Joint actors belong to another scene");
        for (int side = 0; side < 2; ++side)
            if (desc.actor[side] != m_Desc.actor[side])
            {
                // Has to run while m_Desc still names the old actors, since Unlink walks that
                // list. One call takes the joint off both, hence the break, and Link below adds it
                // to the new pair.
                Unlink();
                break;
            }
        m_Desc = desc;
        this->userData = desc.userData;
        Link();
        // A broken joint takes the new settings but stays broken: binding it would set it
        // simulating again.
        if (m_State != NX_JS_BROKEN)
            Bind();
    }

    // The actors know the joints that name them.
    void Link()
    {
        for (NxActor* actor : m_Desc.actor)
            if (KitActor* kit = ActorOf(actor))
                if (std::find(kit->m_Joints.begin(), kit->m_Joints.end(), this) == kit->m_Joints.end())
                    kit->m_Joints.push_back(this);
    }
    void Unlink()
    {
        for (NxActor* actor : m_Desc.actor)
            if (KitActor* kit = ActorOf(actor))
                kit->m_Joints.erase(std::remove(kit->m_Joints.begin(), kit->m_Joints.end(), this),
                                    kit->m_Joints.end());
    }
    ~JointFace() override
    {
        // The world holds a bare pointer to the constraint, so it must be taken out here, before
        // the base class frees it. Unlink then needs m_Desc, which is still alive at this point.
        Unbind();
        Unlink();
    }

    Desc m_Desc;
};

// Chooses the Euler order of a six-axis joint: X first; of the two swings
// the one allowed less in the middle.
RotateOrder OrderFor(const NxD6JointDesc& d)
{
    // The allowed swing as one comparable number: 0 when locked, pi when free, otherwise the size
    // of the limit.
    const auto range = [](NxD6JointMotion motion, float limit)
    {
        if (motion == NX_D6JOINT_MOTION_LOCKED)
            return 0.0f;
        return motion == NX_D6JOINT_MOTION_FREE ? float(kPi) : std::fabs(limit);
    };
    // Swing1 turns about Y and swing2 about Z. With limits of 0.5 and 1.0, 1.0 <= 0.5 fails and
    // XYZ puts Y in the middle; with swing2 locked, 0 <= 0.5 holds and XZY puts Z there. A tie
    // goes to XZY.
    return range(d.swing2Motion, d.swing2Limit.value) <= range(d.swing1Motion, d.swing1Limit.value) ? RO_XZY : RO_XYZ;
}

// A hinge made from the six-axis constraint: the three translations and the rotations about Y and
// Z are locked, leaving the rotation about X, which Bullet numbers 3, for the limit, motor and
// spring.
class RevoluteJoint : public JointFace<NxRevoluteJoint, NxRevoluteJointDesc>
{
public:
    using JointFace::JointFace;
    NxRevoluteJoint* isRevoluteJoint() override { return this; }

    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) override
    {
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, RO_XYZ);
        c->setLinearLowerLimit(btVector3(0, 0, 0));
        c->setLinearUpperLimit(btVector3(0, 0, 0));
        // Equal lower and upper limits lock an axis. Indices 0 to 2 are translations, 3 to 5
        // rotations about X, Y and Z.
        c->setLimit(4, 0, 0);
        c->setLimit(5, 0, 0);
        const NxRevoluteJointDesc& d = m_Desc;
        if (d.flags & NX_RJF_LIMIT_ENABLED)
        {
            // Sorted because a lower limit above the upper one would mean a free axis to Bullet.
            // The range is then cut to one turn: -4 to 1 becomes -pi to 1.
            const float low = std::min(d.limit.low.value, d.limit.high.value);
            const float high = std::max(d.limit.low.value, d.limit.high.value);
            c->setLimit(3, std::max(low, -float(kPi)), std::min(high, float(kPi)));
            // The axis has a single bounce value for both ends, so the livelier end decides.
            c->setBounce(3, std::max(d.limit.low.restitution, d.limit.high.restitution));
        }
        else
            c->setLimit(3, kFreeLower, kFreeUpper);
        const bool motor = (d.flags & NX_RJF_MOTOR_ENABLED) != 0;
        c->enableMotor(3, motor);
        if (motor)
        {
            // Keeps an extreme or infinite target speed within a finite range.
            c->setTargetVelocity(3, std::clamp(d.motor.velTarget, -1e6f, 1e6f));
            c->setMaxMotorForce(3, d.motor.maxForce);
        }
        const bool spring = (d.flags & NX_RJF_SPRING_ENABLED) != 0;
        c->enableSpring(3, spring);
        if (spring)
        {
            c->setStiffness(3, d.spring.spring, false);
            c->setDamping(3, d.spring.damper, false);
            c->setEquilibriumPoint(3, d.spring.targetValue);
        }
        return c;
    }

    // A free-spinning motor only drives: it lets go while the hinge turns
    // faster than its target in the target's direction.
    void PrepareStep(float) override
    {
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint.get());
        // Without the motor flag or free spin, the motor stays as MakeConstraint set it.
        if (c == nullptr || !(m_Desc.flags & NX_RJF_MOTOR_ENABLED) || m_Desc.motor.freeSpin == 0)
            return;
        const float target = m_Desc.motor.velTarget;
        const float velocity = getVelocity();
        // Decided anew before each step and not latched: with a target of 5, a speed of 6 switches
        // the motor off and a speed of 4 switches it on again.
        c->enableMotor(3, !(target >= 0 ? velocity > target : velocity < target));
    }

    float getAngle() const override
    {
        if (m_Constraint == nullptr)
            return 0;
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint.get());
        // Recomputes the angles from the bodies' present transforms; without it the result would
        // date from the last time the constraint was evaluated.
        c->calculateTransforms();
        // Counts rotations alone, so 0 here is the same axis as index 3 in setLimit.
        return c->getAngle(0);
    }
    float getVelocity() const override
    {
        if (m_Constraint == nullptr)
            return 0;
        // The hinge axis in the world, taken from the first side's frame. The result is the second
        // body's spin relative to the first along it; a side without an actor uses the fixed body,
        // which does not turn.
        const btVector3 axis = WorldFrame(0).getBasis().getColumn(0);
        return float((BodyOf(1).getAngularVelocity() - BodyOf(0).getAngularVelocity()).dot(axis));
    }
};

// A joint whose six axes are each locked, limited or free, with optional drives. Limits go into
// the constraint once, when it is made; drives can be rewritten later through ApplyDrives, and the
// stops' softness is set before each step because it depends on the step's length.
class D6Joint : public JointFace<NxD6Joint, NxD6JointDesc>
{
public:
    using JointFace::JointFace;
    NxD6Joint* isD6Joint() override { return this; }

    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) override
    {
        const NxD6JointDesc& d = m_Desc;
        // Stored as well as passed on, because ApplyDrives must split the drive orientation in the
        // same order as the constraint.
        m_Order = OrderFor(d);
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, frameA, frameB, m_Order);
        // One limit serves all three translations and is symmetric: a value of 0.5 allows -0.5 to
        // 0.5 on each limited axis.
        const float linear = std::fabs(d.linearLimit.value);
        const NxD6JointMotion linearMotions[3] = {d.xMotion, d.yMotion, d.zMotion};
        for (int i = 0; i < 3; ++i)
        {
            if (linearMotions[i] == NX_D6JOINT_MOTION_LOCKED)
                c->setLimit(i, 0, 0);
            else if (linearMotions[i] == NX_D6JOINT_MOTION_LIMITED)
                c->setLimit(i, -linear, linear);
            else
                c->setLimit(i, kFreeLower, kFreeUpper);
            c->setBounce(i, d.linearLimit.restitution);
        }
        const auto angular = [&](int index, NxD6JointMotion motion, float low, float high, float bounce)
        {
            if (motion == NX_D6JOINT_MOTION_LOCKED)
                c->setLimit(index, 0, 0);
            else if (motion == NX_D6JOINT_MOTION_LIMITED)
                c->setLimit(index, std::max(low, -float(kPi)), std::min(high, float(kPi)));
            else
                c->setLimit(index, kFreeLower, kFreeUpper);
            c->setBounce(index, std::clamp(bounce, 0.0f, 1.0f));
        };
        float twistLow = d.twistLimit.low.value, twistHigh = d.twistLimit.high.value;
        // Ends given the wrong way round must be swapped, or Bullet would read the limited twist
        // as free.
        if (twistLow > twistHigh)
            std::swap(twistLow, twistHigh);
        angular(3, d.twistMotion, twistLow, twistHigh,
                std::max(d.twistLimit.low.restitution, d.twistLimit.high.restitution));
        angular(4, d.swing1Motion, -std::fabs(d.swing1Limit.value), std::fabs(d.swing1Limit.value),
                d.swing1Limit.restitution);
        angular(5, d.swing2Motion, -std::fabs(d.swing2Limit.value), std::fabs(d.swing2Limit.value),
                d.swing2Limit.restitution);
        // Comes last because it needs m_Order and the finished constraint. Setting the drives here
        // means that every rebind restores them from the descriptor.
        ApplyDrives(*c);
        return c;
    }

    void ApplyDrives(btGeneric6DofSpring2Constraint& c)
    {
        const NxD6JointDesc& d = m_Desc;
        SetDrive(c, 0, d.xDrive, d.drivePosition.x, d.driveLinearVelocity.x);
        SetDrive(c, 1, d.yDrive, d.drivePosition.y, d.driveLinearVelocity.y);
        SetDrive(c, 2, d.zDrive, d.drivePosition.z, d.driveLinearVelocity.z);
        // The drive orientation as the constraint's own angles.
        btVector3 euler(0, 0, 0);
        const btQuaternion q(d.driveOrientation.x, d.driveOrientation.y, d.driveOrientation.z,
                             d.driveOrientation.w);
        // A quaternion of almost no length has no direction to normalise, so the target angles
        // stay 0. The test is on the squared length, which makes the threshold a length of
        // 0.00001.
        if (q.length2() > 1e-10f)
        {
            const btMatrix3x3 m(q.normalized());
            // The same rotation splits into different angles in each order, so the target must use
            // the order that the constraint measures with.
            if (m_Order == RO_XZY)
                btGeneric6DofSpring2Constraint::matrixToEulerXZY(m, euler);
            else
                btGeneric6DofSpring2Constraint::matrixToEulerXYZ(m, euler);
        }
        // The slerp drive replaces both the twist and the swing drive, so all three rotations then
        // share one spring, damper and force limit.
        const bool slerp = (d.flags & NX_D6JOINT_SLERP_DRIVE) != 0;
        const NxJointDriveDesc& twist = slerp ? d.slerpDrive : d.twistDrive;
        const NxJointDriveDesc& swing = slerp ? d.slerpDrive : d.swingDrive;
        const btVector3 w = ToBt(d.driveAngularVelocity);
        SetDrive(c, 3, twist, euler.x(), w.x());
        SetDrive(c, 4, swing, euler.y(), w.y());
        SetDrive(c, 5, swing, euler.z(), w.z());
    }

    // Soft limits take their spring and damper as the stops' softness.
    void PrepareStep(float dt) override
    {
        auto* c = static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint.get());
        if (c == nullptr)
            return;
        const NxD6JointDesc& d = m_Desc;
        btScalar erp, cfm;
        // One soft limit covers the three translations, just as they share one range in
        // MakeConstraint.
        SoftStop(d.linearLimit.spring, d.linearLimit.damping, dt, erp, cfm);
        for (int i = 0; i < 3; ++i)
        {
            c->getTranslationalLimitMotor()->m_stopERP[i] = erp;
            c->getTranslationalLimitMotor()->m_stopCFM[i] = cfm;
        }
        // Ordered as the rotations X, Y, Z. The twist has two ends but one stop setting, and the
        // low end's spring and damping are taken for it.
        const NxJointLimitSoftDesc* limits[3] = {&d.twistLimit.low, &d.swing1Limit, &d.swing2Limit};
        for (int i = 0; i < 3; ++i)
        {
            SoftStop(limits[i]->spring, limits[i]->damping, dt, erp, cfm);
            c->getRotationalLimitMotor(i)->m_stopERP = erp;
            c->getRotationalLimitMotor(i)->m_stopCFM = cfm;
        }
    }

    void Project() override
    {
        if (m_Desc.projectionMode != NX_JPM_POINT_MINDIST || m_Constraint == nullptr)
            return;
        // The second actor is the one moved if it is dynamic, otherwise the first. A static or
        // kinematic choice is left alone by the check below.
        const int side = m_Desc.actor[1] != nullptr && ActorOf(m_Desc.actor[1])->m_Dynamic ? 1 : 0;
        KitActor* actor = ActorOf(m_Desc.actor[side]);
        if (actor == nullptr || !actor->m_Dynamic || actor->IsKinematic())
            return;
        // Points from the moved actor's anchor to the other one, so adding it to the pose brings
        // the anchors together.
        const btVector3 error = WorldFrame(1 - side).getOrigin() - WorldFrame(side).getOrigin();
        if (error.length() <= m_Desc.projectionDistance)
            return;
        btTransform pose = actor->ActorTransform();
        // Once the drift exceeds projectionDistance the whole of it is removed, not just the
        // excess. Only the position changes; the rotation is kept.
        pose.setOrigin(pose.getOrigin() + error);
        actor->setGlobalPose(FromBt(pose));
    }

    void setDriveOrientation(const NxQuat& orientation) override
    {
        if (!orientation.isFinite())
            return KIT_ERROR("Drive orientation must be finite");
        // Stored first, because ApplyDrives reads the descriptor. An unbound joint just keeps the
        // value, and the next Bind applies it.
        m_Desc.driveOrientation = orientation;
        if (auto* c = static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint.get()))
            ApplyDrives(*c);
    }
    void setDrivePosition(const NxVec3& position) override
    {
        if (!position.isFinite())
            return KIT_ERROR("Drive position must be finite");
        m_Desc.drivePosition = position;
        if (auto* c = static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint.get()))
            ApplyDrives(*c);
    }

    RotateOrder m_Order = RO_XYZ;
};

// Up to two one-sided rows along the line between the anchors: one keeps
// them within the maximum, one beyond the minimum. A row joins before the
// limit is reached, allowing as much approach as the gap leaves.
class DistanceConstraint : public btTypedConstraint
{
public:
    DistanceConstraint(btRigidBody& a, btRigidBody& b, const btVector3& pivotA, const btVector3& pivotB)
        : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, a, b), m_PivotA(pivotA), m_PivotB(pivotB)
    {
    }
    // Nothing to prepare: getInfo2 writes the Jacobian rows itself.
    void buildJacobian() override {}
    void getInfo1(btConstraintInfo1* info) override
    {
        // Must agree with the number of rows getInfo2 fills, which tests the same two flags; the
        // solver reserves space by this count.
        info->m_numConstraintRows = int(m_UseMax) + int(m_UseMin);
        info->nub = 6 - info->m_numConstraintRows;
    }
    void getInfo2(btConstraintInfo2* info) override
    {
        // The anchors relative to each body's centre of mass, turned into world directions.
        const btVector3 rA = m_rbA.getWorldTransform().getBasis() * m_PivotA;
        const btVector3 rB = m_rbB.getWorldTransform().getBasis() * m_PivotB;
        const btVector3 delta = (m_rbB.getWorldTransform().getOrigin() + rB) - (m_rbA.getWorldTransform().getOrigin() + rA);
        const btScalar distance = delta.length();
        // Anchors that coincide give no direction, so a fixed one is used instead of dividing by
        // 0.
        const btVector3 n = distance > SIMD_EPSILON ? delta / distance : btVector3(0, 1, 0);
        int row = 0;
        const auto fill = [&](btScalar error, btScalar lower, btScalar upper)
        {
            // Rows lie rowskip scalars apart in the solver's arrays.
            const int s = row * info->rowskip;
            for (int k = 0; k < 3; ++k)
            {
                // The signs make a row's velocity the rate at which the distance grows: positive
                // when the anchors part, negative when they approach. The limits and errors below
                // rely on this.
                info->m_J1linearAxis[s + k] = -n[k];
                info->m_J2linearAxis[s + k] = n[k];
            }
            const btVector3 angularA = -rA.cross(n), angularB = rB.cross(n);
            for (int k = 0; k < 3; ++k)
            {
                info->m_J1angularAxis[s + k] = angularA[k];
                info->m_J2angularAxis[s + k] = angularB[k];
            }
            info->m_constraintError[s] = error;
            info->m_lowerLimit[s] = lower;
            info->m_upperLimit[s] = upper;
            ++row;
        };
        const btScalar k = info->fps * info->erp;
        if (m_UseMax)
        {
            // The impulse may only pull together. With a maximum of 2, a distance of 1.9 and 60
            // steps a second, the anchors may part at up to 0.1 * 60 = 6. At 2.1 with an erp of
            // 0.2, the row asks for -0.1 * 12 = -1.2, closing part of the error each step.
            const btScalar gap = m_Max - distance;
            fill(gap >= 0 ? info->fps * gap : k * gap, -SIMD_INFINITY, 0);
        }
        if (m_UseMin)
        {
            // The mirror case, where the impulse may only push apart. With a minimum of 1 and a
            // distance of 1.5 at 60 steps a second, the anchors may approach at up to 30; at 0.8
            // with an erp of 0.2, they are asked to part at 0.2 * 12 = 2.4.
            const btScalar gap = m_Min - distance;
            fill(gap <= 0 ? info->fps * gap : k * gap, 0, SIMD_INFINITY);
        }
    }
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

    // Each in its body's centre-of-mass frame; KitJoint::RefreshFrames rewrites them when that
    // frame moves.
    btVector3 m_PivotA, m_PivotB;
    bool m_UseMax = false, m_UseMin = false;
    btScalar m_Max = 0, m_Min = 0;
};

// Holds two anchors within a range of distances in one of two ways: as hard rows in a
// DistanceConstraint, or as a spring force applied in PrepareStep. With the spring on, the
// constraint still exists but has no rows, and so the joint still counts as bound.
class DistanceJoint : public JointFace<NxDistanceJoint, NxDistanceJointDesc>
{
public:
    using JointFace::JointFace;
    NxDistanceJoint* isDistanceJoint() override { return this; }

    bool Springy() const { return (m_Desc.flags & NX_DJF_SPRING_ENABLED) != 0; }

    std::unique_ptr<btTypedConstraint> MakeConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                      const btTransform& frameB) override
    {
        // Only the anchors' positions matter here; the joint leaves all rotation free.
        auto c = std::make_unique<DistanceConstraint>(a, b, frameA.getOrigin(), frameB.getOrigin());
        const float low = std::min(m_Desc.minDistance, m_Desc.maxDistance);
        const float high = std::max(m_Desc.minDistance, m_Desc.maxDistance);
        // With the spring on, the limits are the spring's (a force), not rows.
        c->m_UseMax = !Springy() && (m_Desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) != 0;
        c->m_UseMin = !Springy() && (m_Desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) != 0;
        c->m_Max = high;
        c->m_Min = low;
        return c;
    }

    // The spring pulls the anchors back inside [min, max] and damps their
    // relative speed along the line while outside.
    void PrepareStep(float) override
    {
        // Cleared before any early return, so that a slack or unbound spring does not report the
        // last step's force to AppliedLoad.
        m_SpringForce = 0;
        if (m_Constraint == nullptr || !Springy())
            return;
        const btVector3 pa = WorldFrame(0).getOrigin(), pb = WorldFrame(1).getOrigin();
        const btVector3 delta = pb - pa;
        const btScalar distance = delta.length();
        if (distance <= SIMD_EPSILON)
            return;
        const btVector3 n = delta / distance;
        // Stays 0 inside the range, is positive beyond the maximum and negative below the minimum,
        // so one formula serves both sides.
        btScalar stretch = 0;
        if ((m_Desc.flags & NX_DJF_MAX_DISTANCE_ENABLED) && distance > std::max(m_Desc.minDistance, m_Desc.maxDistance))
            stretch = distance - std::max(m_Desc.minDistance, m_Desc.maxDistance);
        else if ((m_Desc.flags & NX_DJF_MIN_DISTANCE_ENABLED) &&
                 distance < std::min(m_Desc.minDistance, m_Desc.maxDistance))
            stretch = distance - std::min(m_Desc.minDistance, m_Desc.maxDistance);
        if (stretch == 0)
            return;
        btRigidBody& a = BodyOf(0);
        btRigidBody& b = BodyOf(1);
        const btVector3 ra = pa - a.getCenterOfMassPosition(), rb = pb - b.getCenterOfMassPosition();
        // Taken at the anchors, so the bodies' spin counts too. Positive means that they are
        // parting.
        const btScalar speed = (b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra)).dot(n);
        // Spring 50 and damper 2 with a maximum of 3, a distance of 3.4 and a parting speed of 1
        // give 50 * 0.4 + 2 * 1 = 22. A positive force pulls the first body towards the second,
        // and the second gets the opposite.
        const btScalar force = m_Desc.spring.spring * stretch + m_Desc.spring.damper * speed;
        m_SpringForce = float(std::fabs(force));
        if (!a.isStaticOrKinematicObject())
        {
            a.applyForce(n * force, ra);
            // A sleeping body would not respond to the force, so it is woken.
            a.activate(true);
        }
        if (!b.isStaticOrKinematicObject())
        {
            b.applyForce(-n * force, rb);
            b.activate(true);
        }
    }

    void AppliedLoad(float dt, float& force, float& torque) const override
    {
        KitJoint::AppliedLoad(dt, force, torque);
        // With the spring on there are no rows for the solver to report a load from, so the
        // spring's own force is what can break the joint.
        force = std::max(force, m_SpringForce);
    }

    float m_SpringForce = 0;
};
} // namespace

KitJoint::~KitJoint() = default;

btTransform KitJoint::ActorFrame(int side) const
{
    const NxJointDesc& d = Common();
    return FrameOf(d.localAnchor[side], d.localAxis[side], d.localNormal[side]);
}

btTransform KitJoint::ActorPose(int side) const
{
    KitActor* actor = ActorOf(Common().actor[side]);
    // Without an actor the joint's frame is already given in world coordinates.
    return actor != nullptr ? actor->ActorTransform() : btTransform::getIdentity();
}

btRigidBody& KitJoint::BodyOf(int side) const
{
    KitActor* actor = ActorOf(Common().actor[side]);
    // The constraint needs two bodies, so Bullet's shared fixed body takes the place of a missing
    // actor.
    return actor != nullptr ? *actor->m_Body : btTypedConstraint::getFixedBody();
}

btTransform KitJoint::BodyFrame(int side) const
{
    KitActor* actor = ActorOf(Common().actor[side]);
    const btTransform frame = ActorFrame(side);
    // From the actor's frame to that of its centre of mass: with the centre at (0, 1, 0) and no
    // rotation, an anchor at (0, 3, 0) becomes (0, 2, 0).
    return actor != nullptr ? actor->m_CenterOfMass.inverse() * frame : frame;
}

bool KitJoint::Bind()
{
    // Drops the previous constraint first, which lets loadFromDesc call Bind again on a live
    // joint.
    Unbind();
    const NxJointDesc& d = Common();
    if (d.actor[0] == nullptr && d.actor[1] == nullptr)
        return false;
    m_Constraint = MakeConstraint(BodyOf(0), BodyOf(1), BodyFrame(0), BodyFrame(1));
    if (m_Constraint == nullptr)
        return false;
    // Bullet records the applied loads only for a constraint with a feedback struct. It is a
    // member here, so it stays valid as long as the constraint does.
    m_Constraint->setJointFeedback(&m_Feedback);
    m_Constraint->setUserConstraintPtr(this);
    // The second argument switches collisions between the two linked bodies off, hence the test
    // for a missing flag.
    m_Scene.World().addConstraint(m_Constraint.get(), (d.jointFlags & NX_JF_COLLISION_ENABLED) == 0);
    for (int side = 0; side < 2; ++side)
        if (KitActor* actor = ActorOf(d.actor[side]))
            actor->m_Body->activate(true);
    m_State = NX_JS_SIMULATING;
    return true;
}

void KitJoint::Unbind()
{
    if (m_Constraint == nullptr)
        return;
    // Must come before the reset, as the world and both bodies still refer to the constraint.
    // m_State is left for the caller to set.
    m_Scene.World().removeConstraint(m_Constraint.get());
    m_Constraint.reset();
}

void KitJoint::ActorReleased(KitActor* actor)
{
    // Has to happen while the actor's body still exists, because removing a constraint also
    // updates its two bodies.
    Unbind();
    NxJointDesc& d = Common();
    for (NxActor*& slot : d.actor)
        if (slot == actor)
            slot = nullptr;
    m_State = NX_JS_BROKEN;
}

void KitJoint::RefreshFrames()
{
    if (m_Constraint == nullptr)
        return;
    // The kit makes two kinds of constraint, so whatever is not the six-axis type is a
    // DistanceConstraint. Another kind would need its own branch before the cast below.
    if (m_Constraint->getConstraintType() == D6_SPRING_2_CONSTRAINT_TYPE)
        static_cast<btGeneric6DofSpring2Constraint*>(m_Constraint.get())->setFrames(BodyFrame(0), BodyFrame(1));
    else
    {
        auto* distance = static_cast<DistanceConstraint*>(m_Constraint.get());
        distance->m_PivotA = BodyFrame(0).getOrigin();
        distance->m_PivotB = BodyFrame(1).getOrigin();
    }
}

void KitJoint::AppliedLoad(float, float& force, float& torque) const
{
    force = torque = 0;
    if (m_Constraint == nullptr)
        return;
    // Bullet's feedback is about each body's centre of mass; the joint's
    // torque is taken about its anchor.
    const int side = Common().actor[0] != nullptr ? 0 : 1;
    const btVector3 f = side == 0 ? m_Feedback.m_appliedForceBodyA : m_Feedback.m_appliedForceBodyB;
    const btVector3 t = side == 0 ? m_Feedback.m_appliedTorqueBodyA : m_Feedback.m_appliedTorqueBodyB;
    const btVector3 arm = WorldFrame(side).getOrigin() - BodyOf(side).getCenterOfMassPosition();
    force = float(f.length());
    // Moving the torque to the anchor removes the part caused by the lever arm: a force of (0, 10,
    // 0) on an arm of (2, 0, 0) accounts for (0, 0, 20), so a reported torque of (0, 0, 20) leaves
    // 0.
    torque = float((t - arm.cross(f)).length());
}

NxJoint* KitScene::createJoint(const NxJointDesc& desc)
{
    if (!desc.isValid())
    {
        KIT_ERROR("Joint description is not valid");
        return nullptr;
    }
    for (NxActor* actor : desc.actor)
        if (actor != nullptr && &actor->getScene() != this)
        {
            KIT_ERROR("Joint actors belong to another scene");
            return nullptr;
        }
    // Also refuses a joint with no actor at all, since both slots are then null and equal.
    if (desc.actor[0] == desc.actor[1])
    {
        KIT_ERROR("A joint needs two different actors");
        return nullptr;
    }
    KitJoint* joint = nullptr;
    // The type field alone selects the cast, so it must match the real class of the descriptor.
    switch (desc.type)
    {
    case NX_JOINT_REVOLUTE:
    {
        auto* revolute = new RevoluteJoint(*this, static_cast<const NxRevoluteJointDesc&>(desc));
        revolute->Link();
        joint = revolute;
        break;
    }
    case NX_JOINT_D6:
    {
        auto* d6 = new D6Joint(*this, static_cast<const NxD6JointDesc&>(desc));
        d6->Link();
        joint = d6;
        break;
    }
    case NX_JOINT_DISTANCE:
    {
        auto* distance = new DistanceJoint(*this, static_cast<const NxDistanceJointDesc&>(desc));
        distance->Link();
        joint = distance;
        break;
    }
    }
    // An unknown type leaves joint null, and deleting null does nothing. When binding fails, the
    // destructor also takes back the links made above.
    if (joint == nullptr || !joint->Bind())
    {
        delete joint;
        KIT_ERROR("Joint could not be created");
        return nullptr;
    }
    m_Joints.push_back(joint);
    return &joint->Face();
}

void KitScene::releaseJoint(NxJoint& face)
{
    for (auto it = m_Joints.begin(); it != m_Joints.end(); ++it)
        if (&(*it)->Face() == &face)
        {
            KitJoint* joint = *it;
            // Taken off the list before it is deleted; the iterator is no longer valid after this,
            // so the loop must end here.
            m_Joints.erase(it);
            delete joint;
            return;
        }
}

void KitScene::BreakJoints(float dt)
{
    // A copy, because releaseJoint below erases from m_Joints while the loop runs.
    std::vector<KitJoint*> joints = m_Joints;
    for (KitJoint* joint : joints)
    {
        // Joints already broken have no constraint to measure and are not reported a second time.
        if (joint->m_State != NX_JS_SIMULATING)
            continue;
        joint->Project();
        float force = 0, torque = 0;
        joint->AppliedLoad(dt, force, torque);
        const NxJointDesc& d = joint->Common();
        // A load exactly at the limit holds; it has to be exceeded.
        const bool overForce = force > d.maxForce;
        const bool overTorque = torque > d.maxTorque;
        if (!overForce && !overTorque)
            continue;
        // Unbound and marked before the callback, so the listener sees a joint that is already
        // broken.
        joint->Unbind();
        joint->m_State = NX_JS_BROKEN;
        // When both limits are exceeded, the force is the value reported.
        const float breaking = overForce ? force : torque;
        // A true answer asks for the joint to be deleted, and it must not be touched afterwards.
        // Without a listener, or on false, the broken joint stays in the scene until it is
        // released.
        if (m_Notify != nullptr && m_Notify->onJointBreak(breaking, joint->Face()))
            releaseJoint(joint->Face());
    }
}
