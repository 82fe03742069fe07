/*
 * Gives new particles their start values and applies gravity to living ones. Start fills particles
 * emitted now, while Regenerate rebuilds those of an earlier emission record at their current age.
 * Both draw from m_Random through DrawStartValues, so the order of calls after Seed decides what
 * each particle gets. GetGravity supplies the vector for Step, which also zeroes the animated
 * velocity and rotational speed, so contributions to those in the same step must come after it.
 */
#include "Runtime/Particles/InitialModule.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemState.h"

namespace
{
// The matrix is stored by columns: elements 12 to 14 are the translation, 8 to 10 the z axis.
Vector3f FrameOrigin(const Matrix4x4f& frame)
{
    return Vector3f(frame[12], frame[13], frame[14]);
}

Vector3f FrameZ(const Matrix4x4f& frame)
{
    return Vector3f(frame[8], frame[9], frame[10]);
}

// The start values one draw gives: colour, size, lifetime, rotation.
struct StartValues
{
    ColorRGBA32 color;
    float size;
    float lifetime;
    float rotation;
};

StartValues DrawStartValues(const InitialModule& module, Rand& random, float tn)
{
    const uint32_t w = random.Next();
    // Bits 15 to 22 pick the colour and the same word gives r, so one draw serves all four values.
    // Size, lifetime and rotation share r, so their random variation is linked.
    const int colorByte = int((w >> 15) & 0xFF);
    const float r = Rand::ToFloat(w);
    StartValues values;
    values.color = module.startColor.Evaluate(tn, colorByte);
    values.size = module.startSize.Evaluate(tn, r);
    // CheckConsistency limits only the curve's scalar, so the evaluated lifetime is held at zero
    // or more here.
    values.lifetime = std::max(0.0f, module.startLifetime.Evaluate(tn, r));
    values.rotation = module.startRotation.Evaluate(tn, r);
    return values;
}
} // namespace

InitialModule::InitialModule() : ParticleSystemModule(true), gravityModifier(0.0f), inheritVelocity(0.0f), maxNumParticles(1000)
{
    startColor = MinMaxGradient();
}

void InitialModule::CheckConsistency()
{
    startLifetime.BuildOptimized(ClampBetween(startLifetime.scalar, 0.05f, 100000.0f), startLifetime.minMaxState);
    startSize.BuildOptimized(ClampAtLeast(startSize.scalar, 0.0f), startSize.minMaxState);
    if (maxNumParticles < 1)
        maxNumParticles = 0;
    if (maxNumParticles > kMaxParticleLimit)
    {
        ErrorStringMsg("Particle system 'Max Particles' %d is above the limit of %d; it is lowered to %d.",
                       maxNumParticles, kMaxParticleLimit, kMaxParticleLimit);
        maxNumParticles = kMaxParticleLimit;
    }
}

void InitialModule::Seed(uint32_t randomSeed)
{
    // A nonzero seed makes the draws repeatable; 0 cannot be chosen as a fixed seed.
    m_Random.Seed(randomSeed != 0 ? randomSeed : NextSystemSeed());
}

void InitialModule::Start(const ParticleSystemReadOnlyState& roState, ParticleSystemParticles& particles, size_t from,
                          const Matrix4x4f& frame, float t)
{
    const float tn = t / roState.lengthInSec;
    const Vector3f origin = FrameOrigin(frame);
    const Vector3f direction = FrameZ(frame);
    // The caller must have grown the arrays already, since only existing entries are filled.
    const size_t count = particles.GetParticleCount();
    for (size_t i = from; i < count; ++i)
    {
        const StartValues values = DrawStartValues(*this, m_Random, tn);
        particles.color[i] = values.color;
        particles.position[i] = origin;
        particles.velocity[i] = direction;
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        // lifetime is the time left and startLifetime the full span; they are equal at birth,
        // whereas Regenerate subtracts the age from the first.
        particles.lifetime[i] = particles.startLifetime[i] = values.lifetime;
        particles.size[i] = std::max(0.0f, values.size);
        particles.rotation[i] = values.rotation;
        if (particles.UsesRotationalSpeed())
            particles.rotationalSpeed[i] = 0.0f;
        particles.randomSeed[i] = m_Random.Next();
        if (particles.UsesAxisOfRotation())
            particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int k = 0; k < particles.GetCarryCount(); ++k)
            particles.subEmitterCarry[k][i] = 0.0f;
    }
}

Vector3f InitialModule::GetGravity(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state) const
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f gravity = physics->GetGravity() * gravityModifier;
    // With moveWithTransform the particles live in local space, so world gravity is converted
    // before Step adds it to their velocities.
    if (roState.moveWithTransform)
        gravity = state.worldToLocal.MultiplyVector3(gravity);
    return gravity;
}

void InitialModule::Step(const Vector3f& gravity, ParticleSystemParticles& particles, size_t from, size_t to,
                         float dt) const
{
    const Vector3f change = gravity * dt;
    Vector3f* velocity = particles.velocity.data();
    Vector3f* animated = particles.animatedVelocity.data();
    // The squared length is compared, so changes shorter than 0.0001 are skipped. Gravity 9.81
    // over 0.02 s changes velocity by about 0.196 and is applied.
    if (SqrMagnitude(change) >= 0.00000001f)
        for (size_t i = from; i < to; ++i)
            velocity[i] += change;
    for (size_t i = from; i < to; ++i)
        animated[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (particles.UsesRotationalSpeed())
    {
        float* rotationalSpeed = particles.rotationalSpeed.data();
        for (size_t i = from; i < to; ++i)
            rotationalSpeed[i] = 0.0f;
    }
}

void InitialModule::Regenerate(const ParticleSystemReadOnlyState& roState, ParticleSystemParticles& particles,
                               const Matrix4x4f& frame, const ProceduralEmissionRecord& record)
{
    const float tn = record.time / roState.lengthInSec;
    const Vector3f origin = FrameOrigin(frame);
    const Vector3f direction = FrameZ(frame);
    // Room for every particle of the record; the dead ones are cut off after.
    size_t next = particles.GetParticleCount();
    particles.Resize(next + record.count);
    for (uint32_t k = 0; k < record.count; ++k)
    {
        // Drawn before the age test because the lifetime decides whether the particle is still
        // alive.
        const StartValues values = DrawStartValues(*this, m_Random, tn);
        // Rate particles are spread over the step, while bursts all share the record's age. With
        // age 1, carry 0.5 and spacing 0.1, particle 0 is 1.05 old and particle 2 is 1.25.
        const float age = k < record.rateCount ? record.age + (float(k) + record.carry) * record.spacing : record.age;
        // With a lifetime of 1.2, an age of 1.05 leaves 0.15 and an age of 1.25 is dropped.
        // Exactly zero left is kept, and the negated test also drops a NaN age.
        if (!(values.lifetime - age >= 0.0f))
            continue;
        // Advances for survivors only, which packs them without gaps behind the existing
        // particles, so the final Resize cuts just the unused tail.
        const size_t i = next++;
        particles.position[i] = origin;
        particles.velocity[i] = direction;
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.lifetime[i] = values.lifetime - age;
        particles.startLifetime[i] = values.lifetime;
        particles.size[i] = std::max(0.0f, values.size);
        particles.rotation[i] = values.rotation;
        if (particles.UsesRotationalSpeed())
            particles.rotationalSpeed[i] = 0.0f;
        particles.color[i] = values.color;
        particles.randomSeed[i] = m_Random.Next();
        if (particles.UsesAxisOfRotation())
            particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
        for (int c = 0; c < particles.GetCarryCount(); ++c)
            particles.subEmitterCarry[c][i] = 0.0f;
    }
    particles.Resize(next);
}
