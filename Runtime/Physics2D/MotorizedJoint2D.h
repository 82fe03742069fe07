#pragma once

// What the joints with a motor (hinge, slider, wheel) share over their library
// joints, which switch motors and limits by the same calls; the hinge and the
// slider also hand their reference angle on. Internal to those joints.

#include <box2d/b2_body.h>
#include <box2d/b2_joint.h>

#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/JointValues2D.h"
#include "Runtime/Physics2D/Physics2DMath.h"

// Switches the motor of a running joint; nothing without one.
template <class LibraryJoint> void EnableJointMotor2D(b2Joint* joint, bool use)
{
    if (joint != nullptr)
        static_cast<LibraryJoint*>(joint)->EnableMotor(use);
}

// Switches the limits of a running joint; nothing without one.
template <class LibraryJoint> void EnableJointLimit2D(b2Joint* joint, bool use)
{
    if (joint != nullptr)
        static_cast<LibraryJoint*>(joint)->EnableLimit(use);
}

// Turns the motor of a running joint on at the motor's speed, given in
// degrees (the slider's linear motor takes the same factor), with its force as
// the maximum torque or force the library joint takes; nothing without one.
template <class LibraryJoint>
void RunJointMotor2D(b2Joint* joint, const JointMotor2D& motor, void (LibraryJoint::*setMaximum)(float))
{
    if (joint == nullptr)
        return;
    LibraryJoint* library = static_cast<LibraryJoint*>(joint);
    library->EnableMotor(true);
    library->SetMotorSpeed(motor.motorSpeed * kDegreesToRadians2D);
    (library->*setMaximum)(motor.maximumMotorForce);
}

// Turns the limits of a running joint on at lower and upper, in the library
// joint's units; nothing without one.
template <class LibraryJoint> void RunJointLimits2D(b2Joint* joint, float lower, float upper)
{
    if (joint == nullptr)
        return;
    LibraryJoint* library = static_cast<LibraryJoint*>(joint);
    library->EnableLimit(true);
    library->SetLimits(lower, upper);
}

// A joint that is only being rebuilt hands its reference angle on, so the new
// one keeps the bodies' relative pose; any other destruction forgets it.
template <class LibraryJoint>
void KeepReferenceAngle2D(const b2Joint* joint, int reason, float& savedAngle, bool& savedValid)
{
    savedValid = reason == Joint2D::kJointRecreated && joint != nullptr;
    if (savedValid)
        savedAngle = static_cast<const LibraryJoint*>(joint)->GetReferenceAngle();
}

// The reference angle of a new joint between the definition's bodies: the
// one handed on, else the bodies' relative angle now.
inline float NewReferenceAngle2D(float savedAngle, bool savedValid, const b2JointDef& definition)
{
    return savedValid ? savedAngle : definition.bodyB->GetAngle() - definition.bodyA->GetAngle();
}
