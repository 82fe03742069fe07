/*
 * Holds the 2D physics settings as plain fields and pushes them outwards: ApplyTuningValues copies
 * the tuning values into Box2D's run-time variables, and ApplyGravity hands the gravity to the
 * physics world. CheckConsistency repairs only the fields, so the library gets the repaired
 * numbers from an apply call made after it. Angular tuning values stay in degrees here and turn
 * into radians on the way out. The layer matrix is not pushed anywhere; it is read and changed in
 * place, one bit for each ordered pair of layers.
 */
#include "Runtime/Physics2D/Physics2DSettings.h"

#include <box2d/b2_body.h>
#include <box2d/b2_common.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

namespace
{
// The floor lies above zero, so a tuning value of 0 or below ends up as 0.0001. The ceiling
// squares to 1e12, which still fits a float when ApplyTuningValues squares the translation speed.
const float kTuningMin = 0.0001f;
const float kTuningMax = 1000000.0f;
const Vector2f kDefaultGravity(0.0f, -9.81f);
// The values follow the field order of TuningValues and, all being floats, would shift silently if
// that order changed. The 8, 360 and 2 are in degrees: angular correction, rotation speed and
// angular sleep tolerance.
const Physics2DSettings::TuningValues kDefaultTuning = {1.0f, 0.2f,  8.0f, 100.0f, 360.0f,
                                                        0.2f, 0.75f, 0.5f, 0.01f,  2.0f};

// A non-finite value is refused with an error and the default kept; a finite
// one is clamped into the tuning range.
void CheckTuningValue(float& value, float fallback, const char* name)
{
    // Tested before the clamp, because comparisons with NaN are false and a clamp built on them
    // could let it through.
    if (!IsFinite2D(value))
    {
        ErrorStringMsg("Physics2DSettings: %s is not a finite number; the default %g is used", name,
                       double(fallback));
        value = fallback;
        return;
    }
    value = Clamp2D(value, kTuningMin, kTuningMax);
}

// Must pass before a layer serves as a row index or a shift count, since shifting a 32-bit value
// by 32 or more is undefined.
bool LayersInRange(int layerA, int layerB)
{
    return layerA >= 0 && layerA < Physics2DSettings::kLayerCount && layerB >= 0 &&
           layerB < Physics2DSettings::kLayerCount;
}
} // namespace

Physics2DSettings* GetPhysics2DSettings()
{
    return static_cast<Physics2DSettings*>(GetManagerPtrByIndex(kPhysics2DSettingsSlot));
}

Physics2DSettings::Physics2DSettings(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Gravity(kDefaultGravity), m_VelocityIterations(8), m_PositionIterations(3),
      m_Tuning(kDefaultTuning), m_RaycastsHitTriggers(true), m_LayerCollisionMatrix(kMemPhysics)
{
    // One 32-bit row per layer with its bits all set, so at first every pair of layers collides.
    m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}

Physics2DSettings::~Physics2DSettings() {}

void Physics2DSettings::InitializeClass()
{
    Physics2DModuleState::Initialise();
}

void Physics2DSettings::CleanupClass()
{
    Physics2DModuleState::Cleanup();
}

void Physics2DSettings::Reset()
{
    Super::Reset();
    m_Gravity = kDefaultGravity;
    m_VelocityIterations = 8;
    m_PositionIterations = 3;
    m_Tuning = kDefaultTuning;
    m_RaycastsHitTriggers = true;
    // The library keeps its own copies, so the restored tuning defaults reach the solver only
    // through this call.
    ApplyTuningValues();
    if (m_LayerCollisionMatrix.size() < size_t(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::CheckConsistency()
{
    Super::CheckConsistency();
    if (!IsFinite2D(m_Gravity))
    {
        ErrorString("Physics2DSettings: the gravity is not finite; the default (0, -9.81) is used");
        m_Gravity = kDefaultGravity;
    }
    // A count of 0 or -5 becomes 1, so the solver is asked for at least one pass.
    if (m_VelocityIterations <= 1)
        m_VelocityIterations = 1;
    if (m_PositionIterations <= 1)
        m_PositionIterations = 1;
    CheckTuningValue(m_Tuning.velocityThreshold, kDefaultTuning.velocityThreshold, "m_VelocityThreshold");
    CheckTuningValue(m_Tuning.maxLinearCorrection, kDefaultTuning.maxLinearCorrection,
                     "m_MaxLinearCorrection");
    CheckTuningValue(m_Tuning.maxAngularCorrection, kDefaultTuning.maxAngularCorrection,
                     "m_MaxAngularCorrection");
    CheckTuningValue(m_Tuning.maxTranslationSpeed, kDefaultTuning.maxTranslationSpeed,
                     "m_MaxTranslationSpeed");
    CheckTuningValue(m_Tuning.maxRotationSpeed, kDefaultTuning.maxRotationSpeed, "m_MaxRotationSpeed");
    CheckTuningValue(m_Tuning.baumgarteScale, kDefaultTuning.baumgarteScale, "m_BaumgarteScale");
    CheckTuningValue(m_Tuning.baumgarteTimeOfImpactScale, kDefaultTuning.baumgarteTimeOfImpactScale,
                     "m_BaumgarteTimeOfImpactScale");
    CheckTuningValue(m_Tuning.timeToSleep, kDefaultTuning.timeToSleep, "m_TimeToSleep");
    CheckTuningValue(m_Tuning.linearSleepTolerance, kDefaultTuning.linearSleepTolerance,
                     "m_LinearSleepTolerance");
    CheckTuningValue(m_Tuning.angularSleepTolerance, kDefaultTuning.angularSleepTolerance,
                     "m_AngularSleepTolerance");
    // A short matrix from a damaged file collides on the missing layers.
    if (m_LayerCollisionMatrix.size() < size_t(kLayerCount))
        m_LayerCollisionMatrix.resize(kLayerCount, 0xFFFFFFFFu);
}

void Physics2DSettings::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    ApplyGravity();
    ApplyTuningValues();
}

void Physics2DSettings::ApplyTuningValues() const
{
    b2_velocityThreshold = m_Tuning.velocityThreshold;
    b2_maxLinearCorrection = m_Tuning.maxLinearCorrection;
    b2_maxAngularCorrection = m_Tuning.maxAngularCorrection * kDegreesToRadians2D;
    b2_maxTranslation = m_Tuning.maxTranslationSpeed;
    // The library holds the square as a separate variable, so it must change together with the
    // plain limit: 100 gives 10000.
    b2_maxTranslationSquared = m_Tuning.maxTranslationSpeed * m_Tuning.maxTranslationSpeed;
    // Converted before squaring, so that both limits are in radians: 360 degrees gives about
    // 6.283, and 39.48 as its square.
    const float maxRotation = m_Tuning.maxRotationSpeed * kDegreesToRadians2D;
    b2_maxRotation = maxRotation;
    b2_maxRotationSquared = maxRotation * maxRotation;
    b2_baumgarte = m_Tuning.baumgarteScale;
    b2_toiBaumgarte = m_Tuning.baumgarteTimeOfImpactScale;
    b2_timeToSleep = m_Tuning.timeToSleep;
    b2_linearSleepTolerance = m_Tuning.linearSleepTolerance;
    b2_angularSleepTolerance = m_Tuning.angularSleepTolerance * kDegreesToRadians2D;
}

void Physics2DSettings::ApplyGravity() const
{
    b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    world->SetGravity(b2Vec2(m_Gravity.x, m_Gravity.y));
    if (m_Gravity.x == 0.0f && m_Gravity.y == 0.0f)
        return;
    // Box2D does not move sleeping bodies when it steps, so a resting body would ignore the new
    // gravity until something else woke it. Static and kinematic bodies do not respond to gravity,
    // and a scale of 0 cancels it, so those are not woken.
    for (b2Body* body = world->GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody && body->GetGravityScale() != 0.0f)
            body->SetAwake(true);
    }
}

void Physics2DSettings::SetGravity(const Vector2f& gravity)
{
    // Tested before the store, so a refused value reaches neither the field nor the world.
    if (!IsFinite2D(gravity))
    {
        ErrorString("Physics2D.gravity: the gravity must be finite; it stays as it was");
        return;
    }
    m_Gravity = gravity;
    ApplyGravity();
}

PhysicsMaterial2D* Physics2DSettings::GetDefaultMaterial()
{
    return m_DefaultMaterial.Resolve();
}

void Physics2DSettings::SetDefaultMaterial(PhysicsMaterial2D* material)
{
    m_DefaultMaterial = material;
}

bool Physics2DSettings::GetIgnoreLayerCollision(int layerA, int layerB) const
{
    if (!LayersInRange(layerA, layerB))
    {
        char text[128];
        snprintf(text, sizeof(text),
                 "Failed GetIgnoreLayerCollision : layer numbers must be between 0 and %d", kLayerCount - 1);
        LogMessage(text, 0, "", __LINE__, kLogModeError);
        return false;
    }
    // A set bit means the pair collides, hence the comparison with 0: if row 3 is 0xFFFFFFDF, bit
    // 5 is clear and layers 3 and 5 give true. Only the row of layerA is read.
    return (m_LayerCollisionMatrix[layerA] & (1u << layerB)) == 0;
}

bool Physics2DSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore)
{
    if (!LayersInRange(layerA, layerB))
    {
        char text[128];
        snprintf(text, sizeof(text), "Failed IgnoreLayerCollision : layer numbers must be between 0 and %d",
                 kLayerCount - 1);
        LogMessage(text, 0, "", __LINE__, kLogModeError);
        return false;
    }
    if (ignore)
    {
        // Both rows change because a lookup reads just one of them. For layers 3 and 5 this clears
        // bit 5 of row 3 and bit 3 of row 5. The unsigned literal lets layer 31 use the top bit.
        m_LayerCollisionMatrix[layerA] &= ~(1u << layerB);
        m_LayerCollisionMatrix[layerB] &= ~(1u << layerA);
    }
    else
    {
        m_LayerCollisionMatrix[layerA] |= 1u << layerB;
        m_LayerCollisionMatrix[layerB] |= 1u << layerA;
    }
    return true;
}

template <class TransferFunction> void Physics2DSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Gravity, "m_Gravity");
    transfer.Transfer(m_DefaultMaterial, "m_DefaultMaterial");
    transfer.Transfer(m_VelocityIterations, "m_VelocityIterations");
    transfer.Transfer(m_PositionIterations, "m_PositionIterations");
    // The tuning values are transferred one by one under their own names, not as a nested struct,
    // and the angles go through in degrees, unconverted.
    transfer.Transfer(m_Tuning.velocityThreshold, "m_VelocityThreshold");
    transfer.Transfer(m_Tuning.maxLinearCorrection, "m_MaxLinearCorrection");
    transfer.Transfer(m_Tuning.maxAngularCorrection, "m_MaxAngularCorrection");
    transfer.Transfer(m_Tuning.maxTranslationSpeed, "m_MaxTranslationSpeed");
    transfer.Transfer(m_Tuning.maxRotationSpeed, "m_MaxRotationSpeed");
    transfer.Transfer(m_Tuning.baumgarteScale, "m_BaumgarteScale");
    transfer.Transfer(m_Tuning.baumgarteTimeOfImpactScale, "m_BaumgarteTimeOfImpactScale");
    transfer.Transfer(m_Tuning.timeToSleep, "m_TimeToSleep");
    transfer.Transfer(m_Tuning.linearSleepTolerance, "m_LinearSleepTolerance");
    transfer.Transfer(m_Tuning.angularSleepTolerance, "m_AngularSleepTolerance");
    transfer.Transfer(m_RaycastsHitTriggers, "m_RaycastsHitTriggers");
    transfer.Align();
    transfer.Transfer(m_LayerCollisionMatrix, "m_LayerCollisionMatrix", 1);
}

IMPLEMENT_OBJECT_CLASS(Physics2DSettings, &Physics2DSettings::InitializeClass, nullptr,
                       &Physics2DSettings::CleanupClass)
