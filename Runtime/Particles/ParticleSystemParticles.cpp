/*
 * Resize, Swap and Copy treat each array in use alike, so one index means the same particle in all
 * of them, and the length of position is the particle count. The flags and the carry count decide
 * which optional arrays take part, and switching one on sizes it to the current count. Particles
 * from another store come in by a Resize and then an Append at the old count. Collision events sit
 * apart in two buffers that FlipEvents exchanges. The free functions at the end pick the matrix
 * between local and world space for module values.
 */
#include "Runtime/Particles/ParticleSystemParticles.h"

#include <algorithm>
#include <cstring>

namespace
{
// Gives the array the next capacity elements at the cursor, then sets its length to zero so that
// later resizes fill that memory. The cursor ends where the next array starts: with capacity 100,
// position takes bytes 0 to 1199 and velocity starts at 1200.
template <class T>
void LayOver(dynamic_array<T>& array, unsigned char*& cursor, size_t capacity)
{
    T* begin = reinterpret_cast<T*>(cursor);
    array.assign_external(begin, begin + capacity);
    array.resize_uninitialized(0);
    cursor += capacity * sizeof(T);
}

// The destination must already be long enough, and the two ranges must not overlap. The empty
// check keeps a possibly null pointer away from memcpy, which does not allow one even for zero
// bytes.
template <class T>
void CopyRange(dynamic_array<T>& to, size_t offset, const dynamic_array<T>& from)
{
    if (!from.empty())
        std::memcpy(to.data() + offset, from.data(), from.size() * sizeof(T));
}
} // namespace

ParticleSystemParticles::ParticleSystemParticles()
    : currentEvents(0), usesAxisOfRotation(false), usesRotationalSpeed(false), recordsCollisionEvents(false),
      subEmitterCarryCount(0)
{
}

// Optional arrays that are off are skipped and keep an outdated length, so the code that switches
// one on has to resize it.
void ParticleSystemParticles::Resize(size_t n)
{
    position.resize(n);
    velocity.resize(n);
    animatedVelocity.resize(n);
    rotation.resize(n);
    if (usesRotationalSpeed)
        rotationalSpeed.resize(n);
    size.resize(n);
    color.resize(n);
    randomSeed.resize(n);
    lifetime.resize(n);
    startLifetime.resize(n);
    if (usesAxisOfRotation)
        axisOfRotation.resize(n);
    for (int i = 0; i < subEmitterCarryCount; ++i)
        subEmitterCarry[i].resize(n);
}

void ParticleSystemParticles::Swap(size_t i, size_t j)
{
    std::swap(position[i], position[j]);
    std::swap(velocity[i], velocity[j]);
    std::swap(animatedVelocity[i], animatedVelocity[j]);
    std::swap(rotation[i], rotation[j]);
    if (usesRotationalSpeed)
        std::swap(rotationalSpeed[i], rotationalSpeed[j]);
    std::swap(size[i], size[j]);
    std::swap(color[i], color[j]);
    std::swap(randomSeed[i], randomSeed[j]);
    std::swap(lifetime[i], lifetime[j]);
    std::swap(startLifetime[i], startLifetime[j]);
    if (usesAxisOfRotation)
        std::swap(axisOfRotation[i], axisOfRotation[j]);
    for (int k = 0; k < subEmitterCarryCount; ++k)
        std::swap(subEmitterCarry[k][i], subEmitterCarry[k][j]);
}

void ParticleSystemParticles::Copy(size_t i, size_t j)
{
    position[i] = position[j];
    velocity[i] = velocity[j];
    animatedVelocity[i] = animatedVelocity[j];
    rotation[i] = rotation[j];
    if (usesRotationalSpeed)
        rotationalSpeed[i] = rotationalSpeed[j];
    size[i] = size[j];
    color[i] = color[j];
    randomSeed[i] = randomSeed[j];
    lifetime[i] = lifetime[j];
    startLifetime[i] = startLifetime[j];
    if (usesAxisOfRotation)
        axisOfRotation[i] = axisOfRotation[j];
    for (int k = 0; k < subEmitterCarryCount; ++k)
        subEmitterCarry[k][i] = subEmitterCarry[k][j];
}

// Needs at least one particle, since the unsigned count would wrap below zero. With 5 particles,
// Remove(1) copies 4 into 1 and leaves 0 to 3, so a forward loop must look at index 1 again.
// Removing the last particle copies it onto itself and shrinks the arrays.
void ParticleSystemParticles::Remove(size_t i)
{
    const size_t last = GetParticleCount() - 1;
    Copy(i, last);
    Resize(last);
}

// To add 4 particles to 10, the caller resizes to 14 and passes offset 10. Axes or carries left
// out by their switch are not written here at all.
void ParticleSystemParticles::Append(const ParticleSystemParticles& other, size_t offset, bool withAxis, bool withCarry)
{
    ARDYN_ASSERT(offset + other.GetParticleCount() <= GetParticleCount());
    CopyRange(position, offset, other.position);
    CopyRange(velocity, offset, other.velocity);
    CopyRange(animatedVelocity, offset, other.animatedVelocity);
    CopyRange(rotation, offset, other.rotation);
    if (usesRotationalSpeed)
    {
        if (other.usesRotationalSpeed)
            CopyRange(rotationalSpeed, offset, other.rotationalSpeed);
        else
            std::fill(rotationalSpeed.data() + offset, rotationalSpeed.data() + offset + other.GetParticleCount(), 0.0f);
    }
    CopyRange(size, offset, other.size);
    CopyRange(color, offset, other.color);
    CopyRange(randomSeed, offset, other.randomSeed);
    CopyRange(lifetime, offset, other.lifetime);
    CopyRange(startLifetime, offset, other.startLifetime);
    if (withAxis && usesAxisOfRotation)
    {
        if (other.usesAxisOfRotation)
            CopyRange(axisOfRotation, offset, other.axisOfRotation);
        else
            std::fill(axisOfRotation.data() + offset, axisOfRotation.data() + offset + other.GetParticleCount(),
                      Vector3f(0.0f, 0.0f, 1.0f));
    }
    if (withCarry)
    {
        // This store's carry count rules: a carry the source lacks starts at zero, and one that
        // only the source has is dropped.
        for (int k = 0; k < subEmitterCarryCount; ++k)
        {
            if (k < other.subEmitterCarryCount)
                CopyRange(subEmitterCarry[k], offset, other.subEmitterCarry[k]);
            else
                std::fill(subEmitterCarry[k].data() + offset,
                          subEmitterCarry[k].data() + offset + other.GetParticleCount(), 0.0f);
        }
    }
}

// Carries that were already in use keep their values; only newly added ones are zeroed, which also
// wipes what an earlier, higher count left behind.
void ParticleSystemParticles::SetCarryCount(int count)
{
    count = std::clamp(count, 0, int(kMaxCarryCount));
    for (int k = subEmitterCarryCount; k < count; ++k)
    {
        subEmitterCarry[k].resize(GetParticleCount());
        std::fill(subEmitterCarry[k].begin(), subEmitterCarry[k].end(), 0.0f);
    }
    subEmitterCarryCount = count;
}

// Calling this again zeroes the speeds of all existing particles, so check UsesRotationalSpeed
// first where they must survive.
void ParticleSystemParticles::RequireRotationalSpeed()
{
    usesRotationalSpeed = true;
    rotationalSpeed.resize(GetParticleCount());
    std::fill(rotationalSpeed.begin(), rotationalSpeed.end(), 0.0f);
}

void ParticleSystemParticles::RequireAxisOfRotation()
{
    usesAxisOfRotation = true;
    axisOfRotation.resize(GetParticleCount());
    std::fill(axisOfRotation.begin(), axisOfRotation.end(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleSystemParticles::SetRecordsCollisionEvents(bool records)
{
    if (records == recordsCollisionEvents)
        return;
    recordsCollisionEvents = records;
    if (!records)
    {
        collisionEvents[0].ClearAndFree();
        collisionEvents[1].ClearAndFree();
    }
}

void ParticleSystemParticles::FlipEvents()
{
    // The index alternates between 0 and 1, so the events recorded until now become PreviousEvents
    // and last until the next flip.
    currentEvents ^= 1;
    collisionEvents[currentEvents].clear();
}

// Brings the events of one receiver together in a single run. std::sort is not stable, so their
// order within that run is unspecified.
void ParticleSystemParticles::SortEvents()
{
    dynamic_array<ParticleCollisionEvent>& events = collisionEvents[currentEvents];
    std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.receiverInstanceID < b.receiverInstanceID;
    });
}

// The optional attributes and the carry count must be set before this call, as only arrays in use
// get a share of the block. Without any of them a particle takes 60 of the 84 bytes.
void ParticleSystemParticles::SetExternalStorage(void* block, size_t capacity)
{
    unsigned char* cursor = static_cast<unsigned char*>(block);
    LayOver(position, cursor, capacity);
    LayOver(velocity, cursor, capacity);
    LayOver(animatedVelocity, cursor, capacity);
    LayOver(rotation, cursor, capacity);
    if (usesRotationalSpeed)
        LayOver(rotationalSpeed, cursor, capacity);
    LayOver(size, cursor, capacity);
    LayOver(color, cursor, capacity);
    LayOver(randomSeed, cursor, capacity);
    LayOver(lifetime, cursor, capacity);
    LayOver(startLifetime, cursor, capacity);
    if (usesAxisOfRotation)
        LayOver(axisOfRotation, cursor, capacity);
    for (int k = 0; k < subEmitterCarryCount; ++k)
        LayOver(subEmitterCarry[k], cursor, capacity);
}

// The result tells the caller whether a conversion is needed at all; out is usable either way.
bool GetSpaceConversion(bool a, bool b, const Matrix4x4f& localToWorld, Matrix4x4f& out)
{
    if (a == b)
    {
        out.SetIdentity();
        return false;
    }
    if (a)
        out = localToWorld;
    else
        InvertMatrix3x4(localToWorld, out);
    return true;
}

bool GetSpaceConversions(bool a, bool b, const Matrix4x4f& localToWorld, Matrix4x4f& out, Matrix4x4f& inverse)
{
    if (a == b)
    {
        out.SetIdentity();
        inverse.SetIdentity();
        return false;
    }
    // One inversion serves both directions.
    Matrix4x4f inverted;
    InvertMatrix3x4(localToWorld, inverted);
    out = a ? localToWorld : inverted;
    inverse = a ? inverted : localToWorld;
    return true;
}
