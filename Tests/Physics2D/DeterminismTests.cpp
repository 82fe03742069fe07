/*
 * Simulates the same ragdoll scene twice and demands that the final transforms agree bit for bit.
 * Each run happens in a forked child, which starts from a copy of the parent's memory and sends
 * its poses back through a pipe. The parent never runs the scene itself, so the first run cannot
 * change the state from which the second one starts.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Physics2D/Physics2DTestEnvironment.h"

namespace Physics2DTests
{
namespace
{
class DeterminismTest : public Physics2DTest
{
protected:
    Ardyn::GameObject& Limb(const char* name, float x, float y, float w, float h)
    {
        Ardyn::GameObject& g = Make(name, Vector3f(x, y, 0), "Rigidbody2D", "BoxCollider2D", nullptr);
        Get<BoxCollider2D>(g).SetSize(Vector2f(w, h));
        return g;
    }
    // The anchor is in the limb's own space and the connected one in the space of the other body.
    // A pair has to name the same world point, or the joint starts out pulled apart.
    HingeJoint2D& Hinge(Ardyn::GameObject& limb, Ardyn::GameObject& to, const Vector2f& anchor,
                        const Vector2f& connected)
    {
        HingeJoint2D& hinge = *static_cast<HingeJoint2D*>(AddComponentForTest(limb, "HingeJoint2D"));
        hinge.SetAnchor(anchor);
        hinge.SetConnectedAnchor(connected);
        hinge.SetConnectedBody(&Get<Rigidbody2D>(to));
        hinge.SetLimits(JointAngleLimits2D{-60.0f, 60.0f});
        return hinge;
    }

    // A ragdoll of 6 bodies and 5 motor hinges kicking a ball on the ground
    // for 600 steps; the poses of every body after them, as raw floats.
    std::vector<float> RunMatch()
    {
        Ardyn::GameObject& ground = Make("Ground", Vector3f(0, -0.5f, 0), "BoxCollider2D", nullptr);
        Get<BoxCollider2D>(ground).SetSize(Vector2f(40.0f, 1.0f));
        Ardyn::GameObject& ball =
            Make("Ball", Vector3f(0.8f, 0.4f, 0), "Rigidbody2D", "CircleCollider2D", nullptr);
        Get<CircleCollider2D>(ball).SetRadius(0.4f);
        Ardyn::GameObject& torso = Limb("Torso", 0, 2.0f, 0.5f, 1.0f);
        Ardyn::GameObject& head = Limb("Head", 0, 2.8f, 0.5f, 0.5f);
        Ardyn::GameObject& thighL = Limb("ThighL", -0.15f, 1.2f, 0.2f, 0.6f);
        Ardyn::GameObject& thighR = Limb("ThighR", 0.15f, 1.2f, 0.2f, 0.6f);
        Ardyn::GameObject& shinL = Limb("ShinL", -0.15f, 0.6f, 0.2f, 0.6f);
        Ardyn::GameObject& shinR = Limb("ShinR", 0.15f, 0.6f, 0.2f, 0.6f);
        // The anchors meet in the start pose: the neck at 2.8 - 0.3 = 2.0 + 0.5 = 2.5, the hips at
        // 1.2 + 0.3 = 2.0 - 0.5 = 1.5, the knees at 0.6 + 0.3 = 1.2 - 0.3 = 0.9. A braced list is
        // evaluated from left to right, so the joints are created in the same order in every run.
        std::vector<HingeJoint2D*> hinges = {
            &Hinge(head, torso, {0, -0.3f}, {0, 0.5f}), &Hinge(thighL, torso, {0, 0.3f}, {-0.15f, -0.5f}),
            &Hinge(thighR, torso, {0, 0.3f}, {0.15f, -0.5f}), &Hinge(shinL, thighL, {0, 0.3f}, {0, -0.3f}),
            &Hinge(shinR, thighR, {0, 0.3f}, {0, -0.3f})};
        for (int step = 0; step < 600; ++step)
        {
            // The motors turn round every 40 steps: forwards in steps 0 to 39, backwards in 40 to
            // 79, and so on through 15 phases.
            const bool pressed = (step / 40) % 2 == 0;
            for (HingeJoint2D* hinge : hinges)
                hinge->SetMotor(JointMotor2D{pressed ? 300.0f : -300.0f, 400.0f});
            Step();
        }
        std::vector<float> poses;
        // Seven bodies with seven floats each make 49 values. RunMatchInChild sizes its buffer by
        // this count, so the two have to change together.
        for (Ardyn::GameObject* g : {&ball, &torso, &head, &thighL, &thighR, &shinL, &shinR})
        {
            const Vector3f p = TransformOf(*g).GetPosition();
            const Quaternionf q = TransformOf(*g).GetRotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        for (Ardyn::GameObject* g : {&ground, &ball, &torso, &head, &thighL, &thighR, &shinL, &shinR})
            DestroyObjectImmediate(g);
        return poses;
    }

    // The match run in a child process started from this process's state,
    // as two headless runs of the player start from the same state.
    std::vector<float> RunMatchInChild()
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        if (child == 0)
        {
            close(fds[0]);
            const std::vector<float> poses = RunMatch();
            const ssize_t bytes = ssize_t(poses.size() * sizeof(float));
            // The 196 bytes fit into a pipe in one piece, so a single write is enough and a short
            // one counts as failure.
            const bool written = write(fds[1], poses.data(), size_t(bytes)) == bytes;
            // Leaves without returning into the test, which would otherwise run on in the child as
            // a second copy. The exit code carries the result of the write.
            _exit(written ? 0 : 1);
        }
        // While the parent holds a write end open, a child that dies early would never show up as
        // end of file, and the read below would wait forever.
        close(fds[1]);
        std::vector<float> poses(7 * 7);
        const ssize_t bytes = ssize_t(poses.size() * sizeof(float));
        ssize_t got = 0;
        // A read may return fewer bytes than asked for, so the loop collects them. End of file or
        // an error ends it early, and the check of got then fails.
        while (got < bytes)
        {
            const ssize_t n = read(fds[0], reinterpret_cast<char*>(poses.data()) + got, size_t(bytes - got));
            if (n <= 0)
                break;
            got += n;
        }
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that crashed has not exited normally, so it fails here even if its poses had
        // arrived.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_EQ(got, bytes);
        return poses;
    }
};

TEST_F(DeterminismTest, TwoRunsOfTheSameMatchEndInBitIdenticalTransforms)
{
    const std::vector<float> first = RunMatchInChild();
    const std::vector<float> second = RunMatchInChild();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 are equal as numbers but
    // differ here.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    // The match did move things.
    EXPECT_NE(first[0], 0.8f);
}
} // namespace
} // namespace Physics2DTests
