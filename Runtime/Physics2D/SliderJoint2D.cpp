/*
 * Drives a Box2D prismatic joint, which lets two bodies slide along one axis without turning
 * against each other. Create turns the stored settings into a joint definition, between the base
 * class's PrepareCreate and FinishCreate. Motor and limit setters store their values and then hand
 * them to shared helpers together with m_Joint, whereas a new angle means building the joint
 * again. A saved reference angle is carried from Destroy to the next Create.
 */
#include "Runtime/Physics2D/SliderJoint2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_prismatic_joint.h>

#include <cmath>

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Physics2D/MotorizedJoint2D.h"

namespace
{
const float kRange = kJointValueRange2D;
} // namespace

SliderJoint2D::SliderJoint2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Angle(0.0f), m_UseMotor(false), m_Motor(kDefaultJointMotor2D),
      m_UseLimits(false), m_TranslationLimits{0.0f, 0.0f}, m_SavedReferenceAngle(0.0f),
      m_SavedReferenceAngleValid(false)
{
}

SliderJoint2D::~SliderJoint2D() {}

void SliderJoint2D::Reset()
{
    Super::Reset();
    m_Angle = 0.0f;
    m_UseMotor = false;
    m_Motor = kDefaultJointMotor2D;
    m_UseLimits = false;
    m_TranslationLimits = JointTranslationLimits2D{0.0f, 0.0f};
}

// Each bad value falls back to its default here; the setters fall back to the value in force
// before the call.
void SliderJoint2D::CheckConsistency()
{
    Super::CheckConsistency();
    m_Angle = ClampFinite(m_Angle, -kRange, kRange, 0.0f);
    m_Motor = ClampJointMotor2D(m_Motor, kDefaultJointMotor2D);
    m_TranslationLimits.lowerTranslation =
        ClampFinite(m_TranslationLimits.lowerTranslation, -kRange, kRange, 0.0f);
    m_TranslationLimits.upperTranslation =
        ClampFinite(m_TranslationLimits.upperTranslation, -kRange, kRange, 0.0f);
}

void SliderJoint2D::Destroy(int reason)
{
    // Has to come before the base class's Destroy, while m_Joint can still be read for its
    // reference angle.
    KeepReferenceAngle2D<b2PrismaticJoint>(m_Joint, reason, m_SavedReferenceAngle,
                                           m_SavedReferenceAngleValid);
    Super::Destroy(reason);
}

void SliderJoint2D::SetAngle(float degrees)
{
    m_Angle = ClampFinite(degrees, -kRange, kRange, m_Angle);
    // Box2D fixes the local axis when the joint is made and offers no setter for it, so an
    // existing joint has to be replaced.
    if (m_Joint != nullptr)
        Recreate();
}

void SliderJoint2D::SetUseMotor(bool use)
{
    m_UseMotor = use;
    EnableJointMotor2D<b2PrismaticJoint>(m_Joint, use);
}

// Setting a motor also switches it on, so no separate SetUseMotor call is needed.
void SliderJoint2D::SetMotor(const JointMotor2D& motor)
{
    m_Motor = ClampJointMotor2D(motor, m_Motor);
    m_UseMotor = true;
    // A slider's motor is capped by a force, so the setter for it is passed to the shared helper.
    RunJointMotor2D(m_Joint, m_Motor, &b2PrismaticJoint::SetMaxMotorForce);
}

void SliderJoint2D::SetUseLimits(bool use)
{
    m_UseLimits = use;
    EnableJointLimit2D<b2PrismaticJoint>(m_Joint, use);
}

// Clamps the two bounds separately, each with its own previous value as fallback, and switches the
// limits on.
void SliderJoint2D::SetLimits(const JointTranslationLimits2D& limits)
{
    m_TranslationLimits.lowerTranslation =
        ClampFinite(limits.lowerTranslation, -kRange, kRange, m_TranslationLimits.lowerTranslation);
    m_TranslationLimits.upperTranslation =
        ClampFinite(limits.upperTranslation, -kRange, kRange, m_TranslationLimits.upperTranslation);
    m_UseLimits = true;
    RunJointLimits2D<b2PrismaticJoint>(m_Joint, m_TranslationLimits.lowerTranslation,
                                       m_TranslationLimits.upperTranslation);
}

// Nothing is built when PrepareCreate refuses. All fields must be filled in before FinishCreate,
// which receives the finished definition.
void SliderJoint2D::Create()
{
    b2PrismaticJointDef definition;
    if (!PrepareCreate(definition))
        return;
    const float angle = m_Angle * kDegreesToRadians2D;
    // A unit vector in the first body's local space: 0 degrees gives (1, 0) and 30 degrees about
    // (0.866, 0.5).
    definition.localAxisA.Set(std::cos(angle), std::sin(angle));
    // The reference angle is the relative rotation that the joint holds. Reusing a saved one keeps
    // a rebuilt joint from taking the bodies' momentary rotation as its new rest state.
    definition.referenceAngle =
        NewReferenceAngle2D(m_SavedReferenceAngle, m_SavedReferenceAngleValid, definition);
    definition.enableLimit = m_UseLimits;
    definition.lowerTranslation = m_TranslationLimits.lowerTranslation;
    definition.upperTranslation = m_TranslationLimits.upperTranslation;
    definition.enableMotor = m_UseMotor;
    definition.maxMotorForce = m_Motor.maximumMotorForce;
    definition.motorSpeed = m_Motor.motorSpeed * kDegreesToRadians2D;
    FinishCreate(definition);
}

// The alignment after each bool pads the stream before the larger values that follow; order and
// padding are part of the stored layout.
template <class TransferFunction> void SliderJoint2D::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Super::Transfer(transfer);
    transfer.Transfer(m_Angle, "m_Angle");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_TranslationLimits, "m_TranslationLimits");
}

IMPLEMENT_OBJECT_CLASS(SliderJoint2D)
