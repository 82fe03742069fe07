#pragma once

// Start values of new particles (lifetime, speed, colour, size, rotation),
// the particle cap, gravity and the share of the emitter's velocity that new
// particles inherit. Always enabled; owns the generator the start values are
// drawn from.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

struct ParticleSystemReadOnlyState;
struct ParticleSystemState;
struct ProceduralEmissionRecord;
class ParticleSystemParticles;
struct Matrix4x4f;

class InitialModule : public ParticleSystemModule
{
public:
    // The most particles one system holds: about 80 bytes each, so a stored
    // cap near the int range would ask for some 180 GB in a single step.
    static constexpr int kMaxParticleLimit = 1000000;

    InitialModule();

    // The stored seed, or the next system seed when it is 0.
    void Seed(uint32_t randomSeed);
    Rand& GetRandom() { return m_Random; }

    // Start values of particles [from, count) emitted at cycle time t
    // through frame (its translation the position, its z axis the
    // direction of unit speed).
    void Start(const ParticleSystemReadOnlyState& roState, ParticleSystemParticles& particles, size_t from,
               const Matrix4x4f& frame, float t);
    // The physics gravity times the modifier in simulation space; zero
    // without 3D physics.
    Vector3f GetGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state) const;
    // Gravity for [from, to); clears the per-step animated velocity and
    // rotational speed.
    void Step(const Vector3f& gravity, ParticleSystemParticles& particles, size_t from, size_t to, float dt) const;
    // Appends the particles of one emission record that are still alive.
    void Regenerate(const ParticleSystemReadOnlyState& roState, ParticleSystemParticles& particles,
                    const Matrix4x4f& frame, const ProceduralEmissionRecord& record);

    static const char* GetTypeString() { return "InitialModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        enabled = true;
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(startLifetime, "startLifetime");
        transfer.Transfer(startSpeed, "startSpeed");
        transfer.Transfer(startColor, "startColor");
        transfer.Transfer(startSize, "startSize");
        transfer.Transfer(startRotation, "startRotation");
        transfer.Transfer(gravityModifier, "gravityModifier");
        transfer.Transfer(inheritVelocity, "inheritVelocity");
        transfer.Transfer(maxNumParticles, "maxNumParticles");
        CheckConsistency();
    }
    void CheckConsistency();

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier;
    float inheritVelocity;
    int maxNumParticles;

private:
    Rand m_Random;
};
