// The ragdoll workload (RagdollWorkload.h) on the bare Box2D library: the
// baseline of Physics2DRagdollBenchmark. The same source is built twice, as
// Physics2DRagdollBareBenchmark against the engine's own Box2D build and as
// Physics2DRagdollBareDebianBenchmark against Debian's libbox2d, each a
// program of its own because the two libraries define the same symbols.
// Benchmarks/run-ragdoll-table runs them with the engine's benchmark in one
// run.
//
// Each benchmark runs the workload's steps from a freshly built world; the
// counters give the median and the mean processor time of one step (the press
// switches and the world step).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/RagdollWorkload.h"

namespace
{
namespace W = RagdollWorkload;

// Builds a Box2D scene of jointed ragdolls and times its steps. The Scene constructor creates the
// static boxes and the ball, then one ragdoll after another, keeping the hip and knee joints in
// Player records. The benchmark loop draws a random number per player, flips that player's motors
// through Press when the draw is below the toggle chance, then steps the world. The world owns the
// joints, so the stored pointers are valid only while it lives.
struct Leg
{
    b2RevoluteJoint* hip;
    b2RevoluteJoint* knee;
};

struct Player
{
    float direction;
    Leg legs[2];
    bool pressed;
};

struct Scene
{
    b2World world{b2Vec2(0.0f, W::kGravityY)};
    std::vector<Player> players;

    b2Body* Box(const W::Box& box, float dx, bool dynamic)
    {
        b2BodyDef body;
        body.type = dynamic ? b2_dynamicBody : b2_staticBody;
        body.position.Set(box.x + dx, box.y);
        b2Body* b = world.CreateBody(&body);
        b2PolygonShape shape;
        // SetAsBox takes half extents. With density 1 a dynamic box's mass is its area, w times h;
        // a static body has no mass whatever its density.
        shape.SetAsBox(box.w / 2.0f, box.h / 2.0f);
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

    // Initialize turns the world point into an anchor local to each body and takes their present
    // angles as the joint's zero, so both must already stand in their start poses. The motor
    // starts disabled, with its torque limit stored for a later EnableMotor.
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

    explicit Scene(int count) : players(size_t(count))
    {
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
                // No speed is set yet, so until the first press the motor resists turning of the
                // hip with up to kHipTorque.
                player.legs[k].hip->EnableMotor(true);
                b2Body* shin = Box(W::kShin, x + dx, true);
                player.legs[k].knee =
                    Hinge(thigh, shin, x + dx, W::kKneeY, W::kKneeLower, W::kKneeUpper, W::kKneeTorque);
            }
        }
    }

    // The hip motors stay enabled and reverse: with direction 1 a press gives leg 0 +kHipSpeed and
    // leg 1 -kHipSpeed, and a release swaps the signs. The knee motors run only while pressed;
    // otherwise the knees turn freely within their limits.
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

// Works on a copy because nth_element reorders its input, which must not be empty. An even count
// gives the upper middle value: index 2 of 4.
double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

void BM_RagdollBareStep(benchmark::State& state)
{
    Scene scene(int(state.range(0)));
    W::Xorshift random;
    std::vector<double> steps;
    steps.reserve(size_t(state.max_iterations));
    for (auto _ : state)
    {
        const double start = W::ThreadSeconds();
        for (Player& player : scene.players)
        {
            // A number is drawn whether or not the player toggles, so the order of the players
            // decides who gets which draw.
            if (random.Next() < W::kToggleChance)
                Scene::Press(player, !player.pressed);
        }
        scene.world.Step(W::kStep, W::kVelocityIterations, W::kPositionIterations);
        steps.push_back(W::ThreadSeconds() - start);
    }
    double total = 0.0;
    for (double seconds : steps)
        total += seconds;
    state.counters["median_us"] = Median(steps) * 1e6;
    state.counters["mean_us"] = total / double(steps.size()) * 1e6;
}
// A ragdoll has 6 bodies and 5 hinges, so with the ball these sizes simulate 25 and 601 dynamic
// bodies.
BENCHMARK(BM_RagdollBareStep)->Arg(4)->Arg(100)->Iterations(W::kSteps)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
