#pragma once

// The physics kit's joints: descriptors that start out holding the kit's
// defaults, the joints a scene makes from them, and the notification of a
// joint that broke. A joint ties two actors of one scene, or one actor to
// the world (a null actor). Each side keeps its frame in its actor's frame:
// the anchor, the primary axis (the frame's X) and the normal (its Y); a
// null side's frame is in world space.

#include <cfloat>

#include "Runtime/Physics/PhysicsKitTypes.h"

class NxActor;
class NxScene;

enum NxJointType
{
    NX_JOINT_REVOLUTE = 1,
    NX_JOINT_DISTANCE = 6,
    NX_JOINT_D6 = 9,
};

enum NxJointState
{
    NX_JS_UNBOUND = 0,
    NX_JS_SIMULATING = 1,
    NX_JS_BROKEN = 2,
};

enum NxJointFlag
{
    // The two jointed actors collide with each other.
    NX_JF_COLLISION_ENABLED = 1,
    NX_JF_VISUALIZATION = 2,
};

enum NxJointProjectionMode
{
    NX_JPM_NONE = 0,
    // A second actor further than the projection distance from its anchor is
    // put back on it after the step.
    NX_JPM_POINT_MINDIST = 1,
};

struct NxJointDesc
{
    const NxJointType type;
    NxActor* actor[2] = {nullptr, nullptr};
    NxVec3 localNormal[2] = {NxVec3(0, 1, 0), NxVec3(0, 1, 0)};
    NxVec3 localAxis[2] = {NxVec3(0, 0, 1), NxVec3(0, 0, 1)};
    NxVec3 localAnchor[2];
    // Above either the kit breaks the joint after the step.
    float maxForce = FLT_MAX;
    float maxTorque = FLT_MAX;
    void* userData = nullptr;
    NxU32 jointFlags = NX_JF_VISUALIZATION;

    // Finite frames with unit, perpendicular axes and normals, break limits
    // above 0, and the type's own settings finite.
    bool isValid() const;

protected:
    explicit NxJointDesc(NxJointType jointType) : type(jointType) {}
    NxJointDesc(const NxJointDesc&) = default;
    NxJointDesc& operator=(const NxJointDesc& other);
};

struct NxSpringDesc
{
    float spring = 0;
    float damper = 0;
    float targetValue = 0;
};

struct NxMotorDesc
{
    float velTarget = FLT_MAX;
    float maxForce = 0;
    NxU32 freeSpin = 0;
};

// Hardness is kept and not used.
struct NxJointLimitDesc
{
    float value = 0;
    float restitution = 0;
    float hardness = 1;
};

struct NxJointLimitPairDesc
{
    NxJointLimitDesc low;
    NxJointLimitDesc high;
};

enum NxRevoluteJointFlag
{
    NX_RJF_LIMIT_ENABLED = 1,
    NX_RJF_MOTOR_ENABLED = 2,
    NX_RJF_SPRING_ENABLED = 4,
};

// Rotation about the primary axis only; limits, motor and spring act on the
// angle about it (radians).
struct NxRevoluteJointDesc : NxJointDesc
{
    NxJointLimitPairDesc limit;
    NxMotorDesc motor;
    NxSpringDesc spring;
    float projectionDistance = 1;
    float projectionAngle = 0.0872f;
    NxJointProjectionMode projectionMode = NX_JPM_NONE;
    NxU32 flags = 0;
    NxRevoluteJointDesc() : NxJointDesc(NX_JOINT_REVOLUTE) {}
};

enum NxDistanceJointFlag
{
    NX_DJF_MAX_DISTANCE_ENABLED = 1,
    NX_DJF_MIN_DISTANCE_ENABLED = 2,
    NX_DJF_SPRING_ENABLED = 4,
};

// Keeps the two anchors between a minimum and a maximum distance; with the
// spring on, the limits pull back softly instead of at once.
struct NxDistanceJointDesc : NxJointDesc
{
    float maxDistance = 0;
    float minDistance = 0;
    NxSpringDesc spring;
    NxU32 flags = 0;
    NxDistanceJointDesc() : NxJointDesc(NX_JOINT_DISTANCE) {}
};

enum NxD6JointMotion
{
    NX_D6JOINT_MOTION_LOCKED = 0,
    NX_D6JOINT_MOTION_LIMITED = 1,
    NX_D6JOINT_MOTION_FREE = 2,
};

enum NxD6JointDriveType
{
    NX_D6JOINT_DRIVE_POSITION = 1,
    NX_D6JOINT_DRIVE_VELOCITY = 2,
};

enum NxD6JointFlag
{
    // The three angular motions are driven together towards the drive
    // orientation (the slerp drive) instead of by the swing and twist drives.
    NX_D6JOINT_SLERP_DRIVE = 1,
};

struct NxJointLimitSoftDesc
{
    float value = 0;
    float restitution = 0;
    float spring = 0;
    float damping = 0;
};

struct NxJointLimitSoftPairDesc
{
    NxJointLimitSoftDesc low;
    NxJointLimitSoftDesc high;
};

struct NxJointDriveDesc
{
    NxU32 driveType = 0;
    float spring = 0;
    float damping = 0;
    float forceLimit = FLT_MAX;
};

// Six motions in the joint frame: along and about its X (twist), Y (swing 1)
// and Z (swing 2). Angles in radians.
struct NxD6JointDesc : NxJointDesc
{
    NxD6JointMotion xMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion yMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion zMotion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion swing1Motion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion swing2Motion = NX_D6JOINT_MOTION_FREE;
    NxD6JointMotion twistMotion = NX_D6JOINT_MOTION_FREE;
    NxJointLimitSoftDesc linearLimit;
    NxJointLimitSoftDesc swing1Limit;
    NxJointLimitSoftDesc swing2Limit;
    NxJointLimitSoftPairDesc twistLimit;
    NxJointDriveDesc xDrive, yDrive, zDrive;
    NxJointDriveDesc swingDrive, twistDrive, slerpDrive;
    NxVec3 drivePosition;
    NxQuat driveOrientation;
    NxVec3 driveLinearVelocity;
    NxVec3 driveAngularVelocity;
    NxJointProjectionMode projectionMode = NX_JPM_NONE;
    float projectionDistance = 0.1f;
    float projectionAngle = 0.0872f;
    NxU32 flags = 0;
    NxD6JointDesc() : NxJointDesc(NX_JOINT_D6) {}
};

class NxRevoluteJoint;
class NxDistanceJoint;
class NxD6Joint;

class NxJoint
{
public:
    virtual ~NxJoint() = default;
    virtual NxJointType getType() const = 0;
    virtual NxJointState getState() const = 0;
    virtual void getActors(NxActor** actor1, NxActor** actor2) const = 0;
    virtual void setBreakable(float maxForce, float maxTorque) = 0;
    virtual void getBreakable(float& maxForce, float& maxTorque) const = 0;
    virtual NxScene& getScene() const = 0;
    virtual NxRevoluteJoint* isRevoluteJoint() { return nullptr; }
    virtual NxDistanceJoint* isDistanceJoint() { return nullptr; }
    virtual NxD6Joint* isD6Joint() { return nullptr; }
    void* userData = nullptr;
};

// loadFromDesc refuses (and reports) an invalid descriptor and keeps what
// the joint had; a broken joint stays broken. saveToDesc copies the
// settings, actors and frames the joint holds now.
class NxRevoluteJoint : public NxJoint
{
public:
    virtual void loadFromDesc(const NxRevoluteJointDesc& desc) = 0;
    virtual void saveToDesc(NxRevoluteJointDesc& desc) const = 0;
    // The angle about the axis (radians) and its rate.
    virtual float getAngle() const = 0;
    virtual float getVelocity() const = 0;
};

class NxDistanceJoint : public NxJoint
{
public:
    virtual void loadFromDesc(const NxDistanceJointDesc& desc) = 0;
    virtual void saveToDesc(NxDistanceJointDesc& desc) const = 0;
};

class NxD6Joint : public NxJoint
{
public:
    virtual void loadFromDesc(const NxD6JointDesc& desc) = 0;
    virtual void saveToDesc(NxD6JointDesc& desc) const = 0;
    virtual void setDriveOrientation(const NxQuat& orientation) = 0;
    virtual void setDrivePosition(const NxVec3& position) = 0;
};

// Called inside simulate for a joint whose force or torque went above its
// limits: true lets the kit release the joint at once (the pointer is dead
// after the call), false keeps it, broken (state 2), until it is released.
class NxUserNotify
{
public:
    virtual ~NxUserNotify() = default;
    virtual bool onJointBreak(float breakingImpulse, NxJoint& brokenJoint) = 0;
    virtual void onWake(NxActor** actors, NxU32 count) = 0;
    virtual void onSleep(NxActor** actors, NxU32 count) = 0;
};
