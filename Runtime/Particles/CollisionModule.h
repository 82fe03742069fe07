#pragma once

// Bounces particles off up to six planes placed by transforms, or off the
// colliders of the 3D physics scene: reflected with bounce and damping,
// losing lifetime, killed when too slow, firing collision sub-emitters and
// telling scripts through "OnParticleCollision".

#include "Runtime/Camera/CameraTypes.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Utilities/PlaneCache.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class Transform;
struct ParticleSystemReadOnlyState;
struct ParticleSystemState;

// A particle's plane for one collision step; a distance of the largest float
// means none. IDs are 0 for planes and -1 when unknown.
struct ParticleHitEntry
{
    Vector3f normal;
    float distance;
    bool exact; // the plane comes from this step's own ray
    int colliderID;
    int receiverID;
};

class CollisionModule : public ParticleSystemModule
{
public:
    enum
    {
        kMaxPlanes = 6,
        kTypePlanes = 0,
        kTypeWorld = 1
    };

    CollisionModule();

    // Once a frame on the main thread: one plane per resolving reference
    // (the transform's up axis through its position), in the system's
    // simulation space, into the state.
    void PreparePlanes(const ParticleSystemReadOnlyState& ro, ParticleSystemState& state) const;

    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(planes[0], "plane0");
        transfer.Transfer(planes[1], "plane1");
        transfer.Transfer(planes[2], "plane2");
        transfer.Transfer(planes[3], "plane3");
        transfer.Transfer(planes[4], "plane4");
        transfer.Transfer(planes[5], "plane5");
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
        CheckConsistency();
    }
    void CheckConsistency()
    {
        dampen = ClampBetween(dampen, 0.0f, 1.0f);
        bounce = ClampBetween(bounce, 0.0f, 2.0f);
        energyLossOnCollision = ClampBetween(energyLossOnCollision, 0.0f, 1.0f);
        particleRadius = ClampAtLeast(particleRadius, 0.01f);
    }

    // World collision remembers planes per cell across frames.
    PlaneCache voxelCache;
    int type;
    float dampen;
    float bounce;
    float energyLossOnCollision;
    float minKillSpeed;
    float particleRadius;
    BitField collidesWith;
    // 0 high, 1 medium, 2 low.
    int quality;
    float voxelSize;
    bool collisionMessages;
    // Kept as instance IDs, resolved once per frame.
    PPtr<Transform> planes[kMaxPlanes];
};
