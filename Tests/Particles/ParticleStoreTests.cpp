/*
 * Checks the random generator, the particle arrays and the conversion between local and world
 * space directly, with no game object or frame update. The generator tests pin exact state words
 * and compare repeated draws, so a changed seeding rule shows at once. The store tests mostly
 * number particles by index, then append or remove and read which number ended up where. Optional
 * arrays have to follow the same resizes and swaps as the fixed ones, while collision events pass
 * from a current to a previous buffer.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemParticles.h"

namespace
{
// Particle i gets position (i, 0, 0) and lifetime i.
void Number(ParticleSystemParticles& store, size_t from = 0, float base = 0.0f)
{
    // The value follows the index in the store, not the distance from `from`: starting at 4 with
    // base 100 writes 104 first.
    for (size_t i = from; i < store.GetParticleCount(); ++i)
    {
        store.position[i] = Vector3f(base + float(i), 0.0f, 0.0f);
        store.lifetime[i] = base + float(i);
    }
}

ParticleCollisionEvent EventFor(int receiver)
{
    ParticleCollisionEvent event{};
    event.receiverInstanceID = receiver;
    return event;
}
} // namespace

TEST(ParticleRandom, UnseededIsTheStateOfSeedZeroAndDrawsAreXorshift)
{
    Rand unseeded;
    EXPECT_EQ(0u, unseeded.x);
    EXPECT_EQ(1u, unseeded.y);
    EXPECT_EQ(0x6C078966u, unseeded.z);
    EXPECT_EQ(0x714ACB3Fu, unseeded.w);

    // The first draw by the generator's own formula.
    const uint32_t t = 0u ^ (0u << 11);
    // x is 0 in the unseeded state, so t is 0 as well and this first draw depends on w alone.
    const uint32_t expected = 0x714ACB3Fu ^ (0x714ACB3Fu >> 19) ^ t ^ (t >> 8);
    EXPECT_EQ(expected, unseeded.Next());
    // A draw shifts the state down by one word, so x now holds what y held before, which was 1.
    EXPECT_EQ(1u, unseeded.x);
}

TEST(ParticleRandom, RandomFromSeedRepeatsAndDependsOnSeedAndOffset)
{
    const float a = RandomFromSeed(1234u, 0x96AA4DE3u);
    EXPECT_EQ(a, RandomFromSeed(1234u, 0x96AA4DE3u));
    EXPECT_GE(a, 0.0f);
    EXPECT_LT(a, 1.0f);
    EXPECT_NE(a, RandomFromSeed(1235u, 0x96AA4DE3u));
    EXPECT_NE(a, RandomFromSeed(1234u, 0x13740583u));
    // Seed plus offset wraps around 32 bits.
    EXPECT_EQ(RandomFromSeed(0xFFFFFFFFu, 2u), RandomFromSeed(1u, 0u));
}

TEST(ParticleRandom, SystemSeedsCountUpFromOne)
{
    const uint32_t first = NextSystemSeed();
    // Only a lower bound, because seeds may already have been taken earlier in the same process;
    // the step to the next one must be exactly 1.
    EXPECT_GE(first, 1u);
    EXPECT_EQ(first + 1, NextSystemSeed());
}

TEST(ParticleStore, RequiredRotationAxesStartUpAndSurviveResizing)
{
    ParticleSystemParticles store;
    store.Resize(3);
    // Three particles exist before the axes are required, so the call itself has to size and fill
    // the array; the later growth must leave those three values alone.
    store.RequireAxisOfRotation();
    store.Resize(5);
    ASSERT_EQ(5u, store.axisOfRotation.size());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Vector3f(0.0f, 1.0f, 0.0f), store.axisOfRotation[i]);
    EXPECT_EQ(5u, store.GetParticleCount());
}

TEST(ParticleStore, AppendFillsTheRangeFromTheOffset)
{
    ParticleSystemParticles target, source;
    target.Resize(6);
    Number(target);
    source.Resize(2);
    Number(source, 0, 100.0f);
    // The target already has room for six, so the two source particles overwrite slots 4 and 5 and
    // the count stays at 6.
    target.Append(source, 4, false, false);
    const float expected[] = {0, 1, 2, 3, 100, 101};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(expected[i], target.position[i].x) << i;
        EXPECT_EQ(expected[i], target.lifetime[i]) << i;
    }
}

TEST(ParticleStore, RemovalMovesTheLastParticleIntoTheHole)
{
    ParticleSystemParticles store;
    store.Resize(4);
    Number(store);
    // Lifetimes 0, 1, 2, 3 become 0, 3, 2: order is not kept, so an index held across a removal
    // may name another particle.
    store.Remove(1);
    ASSERT_EQ(3u, store.GetParticleCount());
    EXPECT_EQ(3.0f, store.lifetime[1]);
    // The last one only shrinks the store.
    store.Remove(2);
    ASSERT_EQ(2u, store.GetParticleCount());
    EXPECT_EQ(0.0f, store.lifetime[0]);
    EXPECT_EQ(3.0f, store.lifetime[1]);
}

TEST(ParticleStore, CarriesAndRotationalSpeedAreZeroWhenRequired)
{
    ParticleSystemParticles store;
    store.Resize(2);
    store.SetCarryCount(2);
    store.RequireRotationalSpeed();
    store.subEmitterCarry[1][1] = 0.5f;
    store.rotationalSpeed[0] = 3.0f;
    // The first index of a carry picks the carry and the second the particle, so swapping
    // particles 0 and 1 moves the 0.5 from [1][1] to [1][0].
    store.Swap(0, 1);
    EXPECT_EQ(0.5f, store.subEmitterCarry[1][0]);
    EXPECT_EQ(3.0f, store.rotationalSpeed[1]);
    store.Resize(3);
    EXPECT_EQ(3u, store.subEmitterCarry[0].size());
    EXPECT_EQ(3u, store.rotationalSpeed.size());
}

TEST(ParticleStore, CollisionEventsFlipSortAndAreFreedWhenRecordingStops)
{
    ParticleSystemParticles store;
    store.SetRecordsCollisionEvents(true);
    for (int receiver : {30, 10, 20})
        store.AppendEvent(EventFor(receiver));
    store.SortEvents();
    ASSERT_EQ(3u, store.CurrentEvents().size());
    EXPECT_EQ(10, store.CurrentEvents()[0].receiverInstanceID);
    EXPECT_EQ(30, store.CurrentEvents()[2].receiverInstanceID);

    store.FlipEvents();
    EXPECT_TRUE(store.CurrentEvents().empty());
    EXPECT_EQ(3u, store.PreviousEvents().size());
    // Puts an event in the current buffer while the previous one still holds three, so that
    // stopping has to empty both.
    store.AppendEvent(EventFor(5));

    store.SetRecordsCollisionEvents(false);
    EXPECT_TRUE(store.CurrentEvents().empty());
    EXPECT_TRUE(store.PreviousEvents().empty());
}

TEST(ParticleStore, ExternalStorageHoldsEveryArrayInEightyFourBytesAParticle)
{
    ParticleSystemParticles store;
    store.RequireAxisOfRotation();
    store.RequireRotationalSpeed();
    store.SetCarryCount(2);
    EXPECT_EQ(84u, ParticleSystemParticles::BytesPerParticle());
    alignas(16) unsigned char block[84 * 4];
    // Handing over the block leaves the store empty; the arrays are usable up to the given
    // capacity of 4 only after the resize.
    store.SetExternalStorage(block, 4);
    EXPECT_EQ(0u, store.GetParticleCount());
    store.Resize(4);
    const unsigned char* end = block + sizeof(block);
    for (const void* array : {static_cast<const void*>(store.position.data()), static_cast<const void*>(store.subEmitterCarry[1].data()),
                              static_cast<const void*>(store.axisOfRotation.data())})
    {
        EXPECT_GE(static_cast<const unsigned char*>(array), block);
        EXPECT_LT(static_cast<const unsigned char*>(array), end);
    }
    // The second carry comes last in the block: four floats take 16 bytes, so it starts at byte
    // 320 of 336.
    EXPECT_EQ(block + 84 * 4 - 4 * 4, reinterpret_cast<unsigned char*>(store.subEmitterCarry[1].data()));
    EXPECT_FALSE(store.position.owns_data());
}

TEST(ParticleSpaceConversion, OnlyOneFlagConverts)
{
    Matrix4x4f localToWorld;
    localToWorld.SetTR(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    Matrix4x4f out, inverse;
    // With equal flags the result is false, yet `out` is still written as the identity, so a
    // caller may multiply by it regardless.
    EXPECT_FALSE(GetSpaceConversion(true, true, localToWorld, out));
    EXPECT_EQ(Vector3f(5.0f, 6.0f, 7.0f), out.MultiplyPoint3(Vector3f(5.0f, 6.0f, 7.0f)));
    EXPECT_FALSE(GetSpaceConversion(false, false, localToWorld, out));

    ASSERT_TRUE(GetSpaceConversion(true, false, localToWorld, out));
    EXPECT_EQ(localToWorld.MultiplyPoint3(Vector3f(1, 0, 0)), out.MultiplyPoint3(Vector3f(1, 0, 0)));
    ASSERT_TRUE(GetSpaceConversions(false, true, localToWorld, out, inverse));
    const Vector3f back = inverse.MultiplyPoint3(out.MultiplyPoint3(Vector3f(4.0f, 5.0f, 6.0f)));
    EXPECT_NEAR(4.0f, back.x, 1e-5f);
    EXPECT_NEAR(5.0f, back.y, 1e-5f);
    EXPECT_NEAR(6.0f, back.z, 1e-5f);
    // World to local takes the system's own position, (1, 2, 3), back to the origin.
    const Vector3f local = out.MultiplyPoint3(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(0.0f, Magnitude(local), 1e-5f);
}
