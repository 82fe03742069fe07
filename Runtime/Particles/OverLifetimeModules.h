#pragma once

// The stored settings of the modules that act over a particle's age or by
// its speed: velocity, force, wind, speed limit, colour, size, rotation and
// texture-sheet frames. All are off by default.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleSystemParticles;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

// A particle's age as a fraction of its start lifetime; 1 for a start
// lifetime of 0 (a lifetime curve may reach it).
inline float NormalizedAge(float startLifetime, float lifetime)
{
    return startLifetime > 0.0f ? (startLifetime - lifetime) / startLifetime : 1.0f;
}

// A displacement box of an analytic module (min, max), in the system's
// simulation space.
struct DisplacementBox
{
    Vector3f min, max;
};

// Speeds mapped to 0 and 1 of a by-speed module's curve or gradient.
template <class TransferFunction> void TransferSpeedRange(TransferFunction& transfer, Vector2f& range)
{
    transfer.Transfer(range, "range");
}

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false), inWorldSpace(false) {}

    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
    }

    // Adds the curve velocity to animatedVelocity of [from, to).
    void Update(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t from, size_t to) const;
    // Adds the displacement since birth and the velocity at the age.
    void UpdateProcedural(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                          ParticleSystemParticles& particles, size_t from) const;
    DisplacementBox CalculateProceduralBounds(const Matrix4x4f& localToWorld, float maxLifetime) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace;
};

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false), inWorldSpace(false), randomizePerFrame(false) {}

    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Transfer(randomizePerFrame, "randomizePerFrame");
        transfer.Align();
    }

    // Adds force × dt to the velocity of [from, to).
    void Update(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t from, size_t to, float dt);
    void UpdateProcedural(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                          ParticleSystemParticles& particles, size_t from) const;
    DisplacementBox CalculateProceduralBounds(const Matrix4x4f& localToWorld, float maxLifetime) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace;
    bool randomizePerFrame;
    // Drawn from in every step with randomizePerFrame; never reseeded.
    Rand random;
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false), multiplier(1.0f) {}

    // Once a frame before the system's update: one record of ten floats per
    // listed wind zone (position, the transform's unnormalized z column,
    // mode, radius, pulsed strength, unused) into the state's snapshot.
    static void PrepareWindZones(ParticleSystemState& state);
    // Each step: every zone's push, times the multiplier, on the velocities
    // of [from, to).
    void Update(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t from, size_t to, float dt) const;
    // After the update: the snapshot freed.
    static void ReleaseWindZones(ParticleSystemState& state);

    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(multiplier, "multiplier");
    }

    float multiplier;
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false), separateAxis(false), inWorldSpace(false), dampen(1.0f) {}

    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(magnitude, "magnitude");
        transfer.Transfer(separateAxis, "separateAxis");
        transfer.Transfer(inWorldSpace, "inWorldSpace");
        transfer.Align();
        transfer.Transfer(dampen, "dampen");
        CheckConsistency();
    }
    void CheckConsistency()
    {
        dampen = ClampBetween(dampen, 0.0f, 1.0f);
        for (MinMaxCurve* curve : {&x, &y, &z, &magnitude})
            curve->BuildOptimized(curve->scalar > 0.0f ? curve->scalar : 0.0f, curve->minMaxState);
    }

    // Slows the total motion of [from, to) towards the limits by dampen.
    void Update(const ParticleSystemReadOnlyState& ro, const ParticleSystemState& state,
                ParticleSystemParticles& particles, size_t from, size_t to) const;

    MinMaxCurve x, y, z, magnitude;
    bool separateAxis;
    bool inWorldSpace;
    float dampen;
};

class ColorModule : public ParticleSystemModule
{
public:
    ColorModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "ColorModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
    }

    // Tints the colour temporaries of [from, to) by age.
    void Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t from, size_t to) const;

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule
{
public:
    ColorBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}

    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(gradient, "gradient");
        TransferSpeedRange(transfer, range);
        CheckConsistency();
    }
    void CheckConsistency() { range.x = ClampAtMost(range.x, range.y - 0.001f); }

    void Update(const ParticleSystemParticles& particles, ColorRGBA32* colors, size_t from, size_t to) const;

    MinMaxGradient gradient;
    Vector2f range;
};

class SizeModule : public ParticleSystemModule
{
public:
    SizeModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "SizeModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }

    // Scales the size temporaries of [from, to) by age.
    void Update(const ParticleSystemParticles& particles, float* sizes, size_t from, size_t to) const;

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule
{
public:
    SizeBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}

    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        TransferSpeedRange(transfer, range);
        CheckConsistency();
    }
    void CheckConsistency() { range.x = ClampAtMost(range.x, range.y - 0.001f); }

    void Update(const ParticleSystemParticles& particles, float* sizes, size_t from, size_t to) const;

    MinMaxCurve curve;
    Vector2f range;
};

class RotationModule : public ParticleSystemModule
{
public:
    RotationModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "RotationModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
    }

    // Adds to rotationalSpeed of [from, to) when the store keeps it.
    void Update(ParticleSystemParticles& particles, size_t from, size_t to) const;
    // Adds the angle turned since birth to rotation.
    void UpdateProcedural(ParticleSystemParticles& particles, size_t from) const;

    MinMaxCurve curve;
};

class RotationBySpeedModule : public ParticleSystemModule
{
public:
    RotationBySpeedModule() : ParticleSystemModule(false), range(0.0f, 1.0f) {}

    static const char* GetTypeString() { return "RotationBySpeedModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(curve, "curve");
        TransferSpeedRange(transfer, range);
        CheckConsistency();
    }
    // This module raises the end of its range where the others lower the
    // start.
    void CheckConsistency() { range.y = ClampAtLeast(range.y, range.x + 0.001f); }

    void Update(ParticleSystemParticles& particles, size_t from, size_t to) const;

    MinMaxCurve curve;
    Vector2f range;
};

class UVModule : public ParticleSystemModule
{
public:
    UVModule()
        : ParticleSystemModule(false), tilesX(1), tilesY(1), animationType(0), rowIndex(0), cycles(1.0f),
          randomRow(true)
    {
    }

    void GetNumTiles(int& outX, int& outY) const
    {
        outX = tilesX;
        outY = tilesY;
    }
    // Writes the sheet index of [from, to).
    void Update(const ParticleSystemParticles& particles, float* sheet, size_t from, size_t to) const;

    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
        CheckConsistency();
    }
    void CheckConsistency()
    {
        animationType = std::clamp(animationType, 0, 1);
        tilesX = std::max(tilesX, 1);
        tilesY = std::max(tilesY, 1);
        // Whole cycles only; NaN counts as one.
        cycles = std::trunc(cycles) > 1.0f ? std::trunc(cycles) : 1.0f;
        rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
        frameOverTime.BuildOptimized(ClampBetween(frameOverTime.scalar, 0.0f, 1.0f), frameOverTime.minMaxState);
    }

    MinMaxCurve frameOverTime;
    int tilesX;
    int tilesY;
    // 0 whole sheet, 1 single row.
    int animationType;
    int rowIndex;
    float cycles;
    bool randomRow;
};
