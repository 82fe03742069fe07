/*
 * Checks the raycast interface with single rays, with batches of segments and with batches from
 * several threads. The tests build colliders through the fixture and query them through
 * GetIRaycast without stepping physics, so a collider has to be found as soon as it is made. Hits
 * come back as instance ids, which the tests compare with those of the components they expect. A
 * batch returns the number of hits and fills the result array from the front.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"
#include "Tests/Physics/PhysicsTestEnvironment.h"

namespace PhysicsTests
{
namespace
{
using RaycastServiceTest = PhysicsTest;

// The first member is 0 in each segment, so the segmentIndex that comes back is the position in
// the batch, not a copy of this value.
IRaycast::Segment Segment(const Vector3f& start, const Vector3f& end)
{
    return IRaycast::Segment{0, start, end};
}

TEST_F(RaycastServiceTest, OneRayNamesTheColliderAndItsBody)
{
    ASSERT_NE(GetIRaycast(), nullptr);
    Ardyn::GameObject& wall = Make("wall", Vector3f(0, 0, 5), "BoxCollider", nullptr);
    Ardyn::GameObject& body = Make("body", Vector3f(0, 0, 10), "SphereCollider", "Rigidbody", nullptr);
    Get<Rigidbody>(body).SetUseGravity(false);
    IRaycast::HitInfo hit{};
    ASSERT_TRUE(GetIRaycast()->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), 100, -1, hit));
    EXPECT_EQ(hit.colliderInstanceID, Get<BoxCollider>(wall).GetInstanceID());
    EXPECT_EQ(hit.rigidBodyOrColliderInstanceID, Get<BoxCollider>(wall).GetInstanceID());
    // The box at z = 5 is 1 deep, so its front is at 4.5 and the normal there points back at the
    // ray's start.
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    // From the other side the sphere at 10 comes before the wall at 5. It has a rigid body, so the
    // second id names the body, where for the wall it repeated the collider.
    ASSERT_TRUE(GetIRaycast()->Raycast(Vector3f(0, 0, 20), Vector3f(0, 0, -1), 100, -1, hit));
    EXPECT_EQ(hit.colliderInstanceID, Get<SphereCollider>(body).GetInstanceID());
    EXPECT_EQ(hit.rigidBodyOrColliderInstanceID, Get<Rigidbody>(body).GetInstanceID());
    EXPECT_FALSE(GetIRaycast()->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, -1), 100, -1, hit));
}

TEST_F(RaycastServiceTest, BatchesHitTheNearestSolidColliderOfEachSegment)
{
    Ardyn::GameObject& nearBox = Make("near", Vector3f(0, 0, 3), "BoxCollider", nullptr);
    Make("far", Vector3f(0, 0, 6), "BoxCollider", nullptr);
    Ardyn::GameObject& trigger = Make("trigger", Vector3f(5, 0, 3), "BoxCollider", nullptr);
    Get<BoxCollider>(trigger).SetIsTrigger(true);
    Ardyn::GameObject& behind = Make("behind", Vector3f(5, 0, 6), "BoxCollider", nullptr);
    Ardyn::GameObject& moving = Make("moving", Vector3f(-5, 0, 3), "BoxCollider", "Rigidbody", nullptr);
    Get<Rigidbody>(moving).SetUseGravity(false);
    struct Case
    {
        const char* name;
        IRaycast::Segment segment;
        bool staticOnly;
        // Null where no hit is expected.
        Ardyn::GameObject* hit;
    };
    // The short segment ends at z = 2, before the near box's front at 2.5. The one of zero length
    // lies at that box's centre and still counts as a miss.
    const Case cases[] = {
        {"of two colliders the nearer", Segment({0, 0, 0}, {0, 0, 10}), false, &nearBox},
        {"a trigger is passed for the one behind", Segment({5, 0, 0}, {5, 0, 10}), false, &behind},
        {"a moving body", Segment({-5, 0, 0}, {-5, 0, 10}), false, &moving},
        {"static only passes the moving body", Segment({-5, 0, 0}, {-5, 0, 10}), true, nullptr},
        {"zero length", Segment({0, 0, 3}, {0, 0, 3}), false, nullptr},
        {"too short", Segment({0, 0, 0}, {0, 0, 2}), false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IRaycast::SegmentHit result[2] = {};
        // One segment is passed but two slots are given: -7 is no valid index, so a write to the
        // second slot would show.
        result[1].segmentIndex = -7;
        const int count = GetIRaycast()->RaycastSegments(&c.segment, 1, result, -1, c.staticOnly);
        ASSERT_EQ(count, c.hit != nullptr ? 1 : 0);
        // Never past one result per segment.
        EXPECT_EQ(result[1].segmentIndex, -7);
        if (c.hit == nullptr)
            continue;
        EXPECT_EQ(result[0].segmentIndex, 0);
        // Looked up by the base class, so the check does not depend on the kind of collider.
        const Ardyn::Component* collider = c.hit->GetComponentOfClass(ClassID::Collider);
        EXPECT_EQ(result[0].hitInfo.colliderInstanceID, collider->GetInstanceID());
        const Ardyn::Component* body = c.hit->GetComponentOfClass(ClassID::Rigidbody);
        EXPECT_EQ(result[0].hitInfo.rigidBodyOrColliderInstanceID, (body != nullptr ? body : collider)->GetInstanceID());
    }

    // Several segments at once: results in segment order, misses left out.
    const IRaycast::Segment batch[3] = {Segment({0, 0, 0}, {0, 0, 10}), Segment({0, 50, 0}, {0, 50, 10}),
                                        Segment({5, 0, 0}, {5, 0, 10})};
    IRaycast::SegmentHit results[3] = {};
    ASSERT_EQ(GetIRaycast()->RaycastSegments(batch, 3, results, -1, false), 2);
    EXPECT_EQ(results[0].segmentIndex, 0);
    // The second slot holds the third segment, because the one at y = 50 hits nothing. Slot and
    // segment numbers differ after a miss, and segmentIndex is the link between them.
    EXPECT_EQ(results[1].segmentIndex, 2);
}

// Each of the 20 segments runs through the middle of its own box, so a correct batch returns 20
// hits whatever the other threads do. Eight threads with 50 rounds make 400 batches. Only the
// counts are compared.
TEST_F(RaycastServiceTest, BatchesFromEightThreadsAtOnceAgree)
{
    for (int i = 0; i < 20; ++i)
        Make("box", Vector3f(float(i), 0, 3), "BoxCollider", nullptr);
    std::vector<IRaycast::Segment> segments;
    for (int i = 0; i < 20; ++i)
        segments.push_back(Segment({float(i), 0, 0}, {float(i), 0, 10}));
    // Atomic because the threads add to it together; the test's own check waits until they are
    // done.
    std::atomic<int> wrong(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]
            {
                for (int round = 0; round < 50; ++round)
                {
                    // Each round has its own result array, and the threads only read the shared
                    // segments.
                    std::vector<IRaycast::SegmentHit> results(segments.size());
                    if (GetIRaycast()->RaycastSegments(segments.data(), segments.size(), results.data(), -1,
                                                       false) != int(segments.size()))
                        ++wrong;
                }
            });
    // The threads hold references to this function's locals, so they must end before it returns
    // and before the count is read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
}
} // namespace
} // namespace PhysicsTests
