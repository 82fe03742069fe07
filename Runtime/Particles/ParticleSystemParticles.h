#pragma once

// The particles of one system as parallel arrays, one per attribute, so that
// each module's loop touches only what it needs. A particle's index is not
// stable: removal moves the last particle into the hole. The optional
// attributes (rotation axis, rotational speed, sub-emitter carries) cost
// nothing until someone asks for them.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"

// One collision of a particle, in world space. The receiver is the
// collider's rigidbody when it has one, else the collider; 0 for planes.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int colliderInstanceID;
    int receiverInstanceID;
};

class ParticleSystemParticles
{
public:
    enum
    {
        kMaxCarryCount = 2
    };

    ParticleSystemParticles();

    // The particle count.
    size_t GetParticleCount() const { return position.size(); }
    bool IsEmpty() const { return position.empty(); }

    // Every array in use gets n elements; new elements are zero until the
    // caller that adds the particles sets them.
    void Resize(size_t n);
    void Swap(size_t i, size_t j);
    // Particle j's attributes into particle i.
    void Copy(size_t i, size_t j);
    // Removes particle i by moving the last one into it.
    void Remove(size_t i);
    // Copies all of other into [offset, offset + other.size()) (the caller
    // has resized): rotational speed only when this store keeps it, the axis
    // only with withAxis, the carries only with withCarry.
    void Append(const ParticleSystemParticles& other, size_t offset, bool withAxis, bool withCarry);

    void SetCarryCount(int count);
    int GetCarryCount() const { return subEmitterCarryCount; }
    void RequireRotationalSpeed();
    // Every rotation axis becomes (0, 1, 0).
    void RequireAxisOfRotation();
    bool UsesRotationalSpeed() const { return usesRotationalSpeed; }
    bool UsesAxisOfRotation() const { return usesAxisOfRotation; }

    // Turning recording off frees both event buffers.
    void SetRecordsCollisionEvents(bool records);
    bool RecordsCollisionEvents() const { return recordsCollisionEvents; }
    void AppendEvent(const ParticleCollisionEvent& event) { collisionEvents[currentEvents].push_back(event); }
    // The other buffer becomes current, emptied.
    void FlipEvents();
    // The current buffer by receiver instance ID, ascending.
    void SortEvents();
    const dynamic_array<ParticleCollisionEvent>& CurrentEvents() const { return collisionEvents[currentEvents]; }
    const dynamic_array<ParticleCollisionEvent>& PreviousEvents() const { return collisionEvents[currentEvents ^ 1]; }

    // Lays the arrays over caller-owned memory of BytesPerParticle bytes per
    // particle for capacity particles (never freed by the store); the store
    // is empty afterwards.
    void SetExternalStorage(void* block, size_t capacity);
    static size_t BytesPerParticle() { return 84; }

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    // Velocity added by modules for the current step only.
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    // Remaining lifetime in seconds.
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> subEmitterCarry[kMaxCarryCount];

private:
    dynamic_array<ParticleCollisionEvent> collisionEvents[2];
    int currentEvents;
    bool usesAxisOfRotation;
    bool usesRotationalSpeed;
    bool recordsCollisionEvents;
    int subEmitterCarryCount;
};

// The matrix that carries module values given in one space into the other:
// when exactly one flag is set, localToWorld (a set) or its inverse (b set)
// and true; otherwise the identity and false.
bool GetSpaceConversion(bool a, bool b, const Matrix4x4f& localToWorld, Matrix4x4f& out);
// Both directions at once, second the inverse of the first, by the same rule.
bool GetSpaceConversions(bool a, bool b, const Matrix4x4f& localToWorld, Matrix4x4f& out, Matrix4x4f& inverse);
