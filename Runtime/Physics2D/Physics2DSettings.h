#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/PPtr.h"

class PhysicsMaterial2D;

// The project's 2D physics settings (global manager slot 16): gravity, solver
// iterations, the twelve solver tuning values the Box2D library reads as
// run-time variables, the default material, whether queries hit triggers and
// the 32 x 32 layer collision matrix.
class Physics2DSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(Physics2DSettings, GlobalGameManager)
public:
    enum
    {
        kLayerCount = 32
    };

    Physics2DSettings(MemoryLabel label, ObjectCreationMode mode);

    // The class's life cycle: the module's world exists between the two.
    static void InitializeClass();
    static void CleanupClass();

    // Gravity to the world, then the tuning values to the library.
    void OnLoaded(int mode) override;
    // Iterations of 1 or less become 1, floats are clamped; a non-finite value
    // is refused with an error and its default kept.
    void CheckConsistency() override;
    void Reset() override;

    // Writes the library's twelve tuning variables from the fields.
    void ApplyTuningValues() const;
    // Sets the world's gravity; a gravity other than (0, 0) wakes every
    // dynamic body whose gravity scale is not 0.
    void ApplyGravity() const;

    const Vector2f& GetGravity() const { return m_Gravity; }
    // A non-finite gravity is refused with an error.
    void SetGravity(const Vector2f& gravity);

    int GetVelocityIterations() const { return m_VelocityIterations; }
    int GetPositionIterations() const { return m_PositionIterations; }
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    PhysicsMaterial2D* GetDefaultMaterial();
    void SetDefaultMaterial(PhysicsMaterial2D* material);

    // True when the two layers do not collide. Layers outside [0, 31] log an
    // error and answer false.
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // Sets or clears both bits of the pair; false (with an error) for layers
    // outside [0, 31].
    bool IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    // The settings' tuning fields, by their serialized roles.
    struct TuningValues
    {
        float velocityThreshold;
        float maxLinearCorrection;
        float maxAngularCorrection;
        float maxTranslationSpeed;
        float maxRotationSpeed;
        float baumgarteScale;
        float baumgarteTimeOfImpactScale;
        float timeToSleep;
        float linearSleepTolerance;
        float angularSleepTolerance;
    };
    const TuningValues& GetTuningValues() const { return m_Tuning; }
    // For the content builder and tests; the caller checks consistency after.
    TuningValues& GetTuningValuesForEdit() { return m_Tuning; }
    void SetIterations(int velocityIterations, int positionIterations)
    {
        m_VelocityIterations = velocityIterations;
        m_PositionIterations = positionIterations;
    }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Physics2DSettings() override;

private:
    Vector2f m_Gravity;
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int m_VelocityIterations;
    int m_PositionIterations;
    TuningValues m_Tuning;
    bool m_RaycastsHitTriggers;
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
};

// The settings in manager slot 16, or null before the global managers exist.
Physics2DSettings* GetPhysics2DSettings();
