// The bare library's side of the ragdoll workload (RagdollBareWorkload.h):
// the same bodies, fixtures and joints made with the library's own calls,
// and the same press schedule switching the motors directly.
#include <box2d/box2d.h>

#include <vector>

#include "Benchmarks/RagdollBare/BodyPoses.h"
#include "Benchmarks/RagdollBare/RagdollBareWorkload.h"
#include "Benchmarks/RagdollWorkload.h"

namespace
{
namespace W = RagdollWorkload;

// Both joints belong to the b2World, which frees them along with itself; a Leg only points at them
// so that Press can drive their motors.
struct Leg
{
    b2RevoluteJoint* hip;
    b2RevoluteJoint* knee;
};

struct Player
{
    // Either 1 or -1. It scales the hip and knee motor speeds, so neighbouring ragdolls kick
    // opposite ways.
    float direction;
    Leg legs[2];
    bool pressed;
};

struct Scene
{
    b2World world{b2Vec2(0.0f, W::kGravityY)};
    b2Body* ground = nullptr;
    std::vector<Player> players;
    // Starts from a fixed state, so two scenes with the same count toggle the same players at the
    // same steps.
    W::Xorshift random;

    // The static boxes are fixtures of one ground body at the origin, placed
    // in world space; a dynamic box is its own body's. The corners go through
    // the library's hull, starting where it starts, as the engine's do.
    b2Body* Box(const W::Box& box, float dx, bool dynamic)
    {
        // A static box needs ground to be set already, which is why the constructor makes that
        // body before any Box call.
        b2Body* b = ground;
        float cx = box.x + dx, cy = box.y;
        if (dynamic)
        {
            b2BodyDef body;
            body.type = b2_dynamicBody;
            body.position.Set(cx, cy);
            b = world.CreateBody(&body);
            // The body's position now carries the centre, so the corners become local to it;
            // leaving cx and cy as they were would apply the offset twice.
            cx = 0.0f;
            cy = 0.0f;
        }
        const float hw = box.w * 0.5f, hh = box.h * 0.5f;
        const b2Vec2 corners[4] = {b2Vec2(cx - hw, cy - hh), b2Vec2(cx + hw, cy - hh), b2Vec2(cx + hw, cy + hh),
                                   b2Vec2(cx - hw, cy + hh)};
        b2PolygonShape shape;
        shape.Set(corners, 4);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.friction = W::kFriction;
        b->CreateFixture(&fixture);
        return b;
    }

    b2Body* Circle(float x, float y, float radius, float density, float restitution)
    {
        b2BodyDef body;
        body.type = b2_dynamicBody;
        body.position.Set(x, y);
        b2Body* b = world.CreateBody(&body);
        b2CircleShape shape;
        shape.m_radius = radius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = density;
        fixture.friction = W::kCircleFriction;
        fixture.restitution = restitution;
        b->CreateFixture(&fixture);
        return b;
    }

    // The anchor x, y is in world space. Initialize derives the local anchors and the reference
    // angle from where the two bodies stand, so both must already be in their starting pose, and
    // lower and upper are measured from that pose. The motor stays off until EnableMotor is
    // called.
    b2RevoluteJoint* Hinge(b2Body* a, b2Body* b, float x, float y, float lower, float upper, float torque)
    {
        b2RevoluteJointDef joint;
        joint.Initialize(a, b, b2Vec2(x, y));
        joint.enableLimit = true;
        joint.lowerAngle = lower;
        joint.upperAngle = upper;
        joint.maxMotorTorque = torque;
        return static_cast<b2RevoluteJoint*>(world.CreateJoint(&joint));
    }

    // The order of creation is the order Poses reports: the ball, then torso, head, thigh, shin,
    // thigh, shin for each ragdoll, so 10 ragdolls give 61 dynamic bodies.
    explicit Scene(int count) : players(size_t(count))
    {
        b2BodyDef groundBody;
        ground = world.CreateBody(&groundBody);
        Box(W::kGround, 0.0f, false);
        Box(W::kLeftWall, 0.0f, false);
        Box(W::kRightWall, 0.0f, false);
        Circle(W::kBallX, W::kBallY, W::kBallRadius, W::kBallDensity, W::kBallRestitution);
        for (int i = 0; i < count; ++i)
        {
            const float x = W::RagdollX(i, count);
            Player& player = players[size_t(i)];
            player.direction = W::Direction(i);
            player.pressed = false;
            b2Body* torso = Box(W::kTorso, x, true);
            b2Body* head = Circle(x, W::kHeadY, W::kHeadRadius, W::kHeadDensity, 0.0f);
            Hinge(torso, head, x, W::kNeckY, W::kNeckLower, W::kNeckUpper, 0.0f);
            for (int k = 0; k < 2; ++k)
            {
                const float dx = W::kLegOffsets[k];
                b2Body* thigh = Box(W::kThigh, x + dx, true);
                player.legs[k].hip = Hinge(torso, thigh, x + dx, W::kHipY, W::kHipLower, W::kHipUpper, W::kHipTorque);
                // No speed is set yet, so the motor aims for 0 and the hips resist swinging until
                // the first toggle, while the knees hang free within their limits.
                player.legs[k].hip->EnableMotor(true);
                b2Body* shin = Box(W::kShin, x + dx, true);
                player.legs[k].knee =
                    Hinge(thigh, shin, x + dx, W::kKneeY, W::kKneeLower, W::kKneeUpper, W::kKneeTorque);
            }
        }
    }

    // With direction 1 a press drives hip 0 at 8 and hip 1 at -8, and a release swaps them to -8
    // and 8. Both knees turn the same way at 4 while pressed and lose their motors on release.
    static void Press(Player& player, bool on)
    {
        player.pressed = on;
        const float speed = (on ? W::kHipSpeed : -W::kHipSpeed) * player.direction;
        player.legs[0].hip->SetMotorSpeed(speed);
        player.legs[1].hip->SetMotorSpeed(-speed);
        player.legs[0].knee->EnableMotor(on);
        player.legs[1].knee->EnableMotor(on);
        if (on)
        {
            player.legs[0].knee->SetMotorSpeed(W::kKneeSpeed * player.direction);
            player.legs[1].knee->SetMotorSpeed(W::kKneeSpeed * player.direction);
        }
    }
};

void* Create(int count)
{
    return new Scene(count);
}

// The time returned covers the draws and the motor switches as well as the world's own step.
double Step(void* world)
{
    Scene& scene = *static_cast<Scene*>(world);
    const double start = W::ThreadSeconds();
    for (Player& player : scene.players)
    {
        if (scene.random.Next() < W::kToggleChance)
            Scene::Press(player, !player.pressed);
    }
    scene.world.Step(W::kStep, W::kVelocityIterations, W::kPositionIterations);
    return W::ThreadSeconds() - start;
}

void Destroy(void* world)
{
    delete static_cast<Scene*>(world);
}

int Poses(void* world, float* poses, int capacity)
{
    return DynamicBodyPoses(static_cast<Scene*>(world)->world, poses, capacity);
}

// Filled by position, so the order must follow the fields of RagdollBareWorkload.
const RagdollBareWorkload kFunctions = {Create, Step, Destroy, Poses};
} // namespace

// C linkage keeps the symbol unmangled, so a lookup by the text of RAGDOLL_BARE_WORKLOAD_ENTRY
// finds it.
extern "C" const RagdollBareWorkload* RagdollBareWorkloadFunctions()
{
    return &kFunctions;
}
