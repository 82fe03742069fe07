/*
 * Starts the module in plane mode with full bounce, no damping or lifetime loss, and every
 * collidesWith bit set.
 */
#include "Runtime/Particles/CollisionModule.h"

CollisionModule::CollisionModule()
    : ParticleSystemModule(false), type(kTypePlanes), dampen(0.0f), bounce(1.0f), energyLossOnCollision(0.0f),
      minKillSpeed(0.0f), particleRadius(0.01f), collidesWith(0xFFFFFFFFu), quality(0), voxelSize(0.5f),
      collisionMessages(false)
{
}
