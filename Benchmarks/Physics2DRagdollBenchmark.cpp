// The engine's 2D fixed step on the game's workload: N ragdolls of 6 bodies
// and 5 motor hinges each, a ball, ground and two walls, stepped at 0.017 s
// with 8 velocity and 3 position iterations. Each iteration runs, in the
// same run and on the same scene:
//   - the engine's fixed step: a behaviour per ragdoll reading the input
//     (the pressed state of the touch-emulated mouse button) and switching
//     its hinge motors, the Box2D step, the transform write-back and the
//     contact report;
//   - the bare Box2D step of a copy of the same bodies, fixtures and joints
//     in a second world of the same library build, with the same motor
//     switches made on its joints directly.
// The two take turns at going first. The counters give the mean and the
// median time of each per step and their ratios (engine / bare).
//
// Every body is kept awake (the players never rest in a match), so both worlds
// do the same work on every step.
//
// Three runs on the shared 8-core development machine (RelWithDebInfo, load
// average 15 to 19); the means swing with the load, the medians much less:
//
// | benchmark                 | median engine | median bare | median ratio | mean ratio  |
// |---------------------------|---------------|-------------|--------------|-------------|
// | BM_RagdollFixedStep/4     | 20.3-24.2 us  | 20.0-22.2 us| 1.02-1.09    | 0.93-1.22   |
// | BM_RagdollFixedStep/100   | 690-765 us    | 661-696 us  | 1.04-1.10    | 1.04-1.12   |
//
// Inside the engine's step the world step costs what the bare one does; the
// rest is the write-back of 25 transforms with their change messages (about
// 2 us at 4 ragdolls), the contact report (about 1 us) and the scripts'
// motor calls.
#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "Tests/Support/StandInHostServices.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/MonoBehaviourStandIn.h"

namespace
{
const float kStep = 0.017f;
const int kVelocityIterations = 8;
const int kPositionIterations = 3;
const int kMouseButton0 = kFirstMouseButtonKeyCode;

double gClock = 100.0;
double ReadClock()
{
    return gClock;
}

// Stands in for the game's player script: while the button is held the
// legs' motors swing one way, otherwise back. The tests' script stand-in
// carries it; each player's hinges are kept here by behaviour.
using TestSupport::MonoBehaviour;
class PlayerScript : public MonoBehaviour::Observer
{
public:
    void Called(MonoBehaviour& behaviour, MonoBehaviour::Pass pass) override
    {
        if (pass != MonoBehaviour::kFixedUpdate)
            return;
        const bool pressed = GetInputManager().GetMouseButton(0);
        for (HingeJoint2D* hinge : hinges[&behaviour])
            hinge->SetMotor(JointMotor2D{pressed ? 360.0f : -360.0f, 500.0f});
    }
    std::map<MonoBehaviour*, std::vector<HingeJoint2D*>> hinges;
};
PlayerScript gPlayerScript;

Ardyn::GameObject& Body(const char* name, float x, float y, bool box, float w, float h)
{
    Ardyn::GameObject* g = CreateGameObject(name, "Transform", "Rigidbody2D", nullptr);
    g->GetTransform()->SetPosition(Vector3f(x, y, 0.0f));
    // Players never rest in a match; a sleeping pile would measure nothing.
    g->QueryComponent<Rigidbody2D>()->SetSleepingMode(Rigidbody2D::kNeverSleep);
    if (box)
        static_cast<BoxCollider2D*>(AddComponentFromScript(*g, "BoxCollider2D"))->SetSize(Vector2f(w, h));
    else
        static_cast<CircleCollider2D*>(AddComponentFromScript(*g, "CircleCollider2D"))->SetRadius(w);
    return *g;
}

HingeJoint2D& Hinge(Ardyn::GameObject& limb, Ardyn::GameObject& to, const Vector2f& anchor,
                    const Vector2f& connected)
{
    HingeJoint2D* hinge = static_cast<HingeJoint2D*>(AddComponentFromScript(limb, "HingeJoint2D"));
    hinge->SetAnchor(anchor);
    hinge->SetConnectedAnchor(connected);
    hinge->SetConnectedBody(to.QueryComponent<Rigidbody2D>());
    hinge->SetLimits(JointAngleLimits2D{-60.0f, 60.0f});
    hinge->SetMotor(JointMotor2D{0.0f, 500.0f});
    return *hinge;
}

struct Scene
{
    std::vector<int> gameObjects;
    b2World* bare = nullptr;
    std::vector<b2RevoluteJoint*> bareHinges;
};

// The ragdoll: torso, head, two upper and two lower legs; five hinges.
void MakeRagdoll(Scene& scene, float x)
{
    Ardyn::GameObject& torso = Body("Torso", x, 2.0f, true, 0.5f, 1.0f);
    Ardyn::GameObject& head = Body("Head", x, 2.8f, false, 0.3f, 0.0f);
    Ardyn::GameObject& thighL = Body("ThighL", x - 0.15f, 1.2f, true, 0.2f, 0.6f);
    Ardyn::GameObject& thighR = Body("ThighR", x + 0.15f, 1.2f, true, 0.2f, 0.6f);
    Ardyn::GameObject& shinL = Body("ShinL", x - 0.15f, 0.6f, true, 0.2f, 0.6f);
    Ardyn::GameObject& shinR = Body("ShinR", x + 0.15f, 0.6f, true, 0.2f, 0.6f);
    MonoBehaviour* script = static_cast<MonoBehaviour*>(AddComponentFromScript(torso, "MonoBehaviour"));
    gPlayerScript.hinges[script].push_back(&Hinge(head, torso, Vector2f(0, -0.3f), Vector2f(0, 0.5f)));
    gPlayerScript.hinges[script].push_back(&Hinge(thighL, torso, Vector2f(0, 0.3f), Vector2f(-0.15f, -0.5f)));
    gPlayerScript.hinges[script].push_back(&Hinge(thighR, torso, Vector2f(0, 0.3f), Vector2f(0.15f, -0.5f)));
    gPlayerScript.hinges[script].push_back(&Hinge(shinL, thighL, Vector2f(0, 0.3f), Vector2f(0, -0.3f)));
    gPlayerScript.hinges[script].push_back(&Hinge(shinR, thighR, Vector2f(0, 0.3f), Vector2f(0, -0.3f)));
    for (Ardyn::GameObject* g : {&torso, &head, &thighL, &thighR, &shinL, &shinR})
        scene.gameObjects.push_back(g->GetInstanceID());
}

Ardyn::GameObject& Static(Scene& scene, float x, float y, float w, float h)
{
    Ardyn::GameObject* g = CreateGameObject("Static", "Transform", "BoxCollider2D", nullptr);
    g->GetTransform()->SetPosition(Vector3f(x, y, 0.0f));
    g->QueryComponent<BoxCollider2D>()->SetSize(Vector2f(w, h));
    scene.gameObjects.push_back(g->GetInstanceID());
    return *g;
}

// The same bodies, fixtures and joints in a world of their own.
void CopyWorld(Scene& scene)
{
    b2World& source = *GetPhysics2DWorld();
    scene.bare = new b2World(source.GetGravity());
    std::vector<std::pair<b2Body*, b2Body*>> bodies;
    for (b2Body* body = source.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        b2BodyDef definition;
        definition.type = body->GetType();
        definition.position = body->GetPosition();
        definition.angle = body->GetAngle();
        definition.linearDamping = body->GetLinearDamping();
        definition.angularDamping = body->GetAngularDamping();
        definition.allowSleep = body->IsSleepingAllowed();
        b2Body* copy = scene.bare->CreateBody(&definition);
        for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            b2FixtureDef fixtureDefinition;
            fixtureDefinition.shape = fixture->GetShape();
            fixtureDefinition.density = fixture->GetDensity();
            fixtureDefinition.friction = fixture->GetFriction();
            fixtureDefinition.restitution = fixture->GetRestitution();
            copy->CreateFixture(&fixtureDefinition);
        }
        b2MassData mass;
        body->GetMassData(&mass);
        copy->SetMassData(&mass);
        bodies.push_back({body, copy});
    }
    auto copyOf = [&](b2Body* body)
    {
        for (auto& pair : bodies)
            if (pair.first == body)
                return pair.second;
        return static_cast<b2Body*>(nullptr);
    };
    for (b2Joint* joint = source.GetJointList(); joint != nullptr; joint = joint->GetNext())
    {
        b2RevoluteJoint* revolute = static_cast<b2RevoluteJoint*>(joint);
        b2RevoluteJointDef definition;
        definition.bodyA = copyOf(joint->GetBodyA());
        definition.bodyB = copyOf(joint->GetBodyB());
        definition.localAnchorA = revolute->GetLocalAnchorA();
        definition.localAnchorB = revolute->GetLocalAnchorB();
        definition.referenceAngle = revolute->GetReferenceAngle();
        definition.enableLimit = revolute->IsLimitEnabled();
        definition.lowerAngle = revolute->GetLowerLimit();
        definition.upperAngle = revolute->GetUpperLimit();
        definition.enableMotor = revolute->IsMotorEnabled();
        definition.maxMotorTorque = revolute->GetMaxMotorTorque();
        scene.bareHinges.push_back(static_cast<b2RevoluteJoint*>(scene.bare->CreateJoint(&definition)));
    }
}

void BuildScene(Scene& scene, int ragdolls)
{
    Static(scene, 0.0f, -0.5f, 400.0f, 1.0f);
    Static(scene, -200.0f, 10.0f, 1.0f, 20.0f);
    Static(scene, 200.0f, 10.0f, 1.0f, 20.0f);
    Ardyn::GameObject& ball = Body("Ball", 0.0f, 5.0f, false, 0.4f, 0.0f);
    scene.gameObjects.push_back(ball.GetInstanceID());
    for (int i = 0; i < ragdolls; ++i)
        MakeRagdoll(scene, -190.0f + 380.0f * (float(i) + 0.5f) / float(ragdolls));
    CopyWorld(scene);
}

void DestroyScene(Scene& scene)
{
    for (int id : scene.gameObjects)
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
    gPlayerScript.hinges.clear();
    delete scene.bare;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double>& values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The engine's fixed step: the scripts, the world step, the write-back and
// the contact report. Seconds.
double EngineStep(Physics2DManager& manager)
{
    auto start = std::chrono::steady_clock::now();
    GetFixedBehaviourManager().Update();
    manager.Step();
    return Seconds(std::chrono::steady_clock::now() - start);
}

// The same motor switches made on the copy's joints, and its world step.
double BareStep(Scene& scene, bool pressed)
{
    auto start = std::chrono::steady_clock::now();
    for (b2RevoluteJoint* hinge : scene.bareHinges)
    {
        hinge->EnableMotor(true);
        hinge->SetMotorSpeed((pressed ? 360.0f : -360.0f) * 0.017453292f);
        hinge->SetMaxMotorTorque(500.0f);
    }
    scene.bare->Step(kStep, kVelocityIterations, kPositionIterations);
    return Seconds(std::chrono::steady_clock::now() - start);
}

void BM_RagdollFixedStep(benchmark::State& state)
{
    Scene scene;
    BuildScene(scene, int(state.range(0)));
    Physics2DManager& manager = *GetPhysics2DManager();
    std::vector<double> engine;
    std::vector<double> bare;
    engine.reserve(size_t(state.max_iterations));
    bare.reserve(size_t(state.max_iterations));
    int step = 0;
    for (auto _ : state)
    {
        // The button is held for half a second, then let go for as long.
        const bool pressed = (step / 30) % 2 == 0;
        GetInputManager().SetKeyState(kMouseButton0, pressed);
        ++step;

        // The two steps take turns at going first, so that neither always
        // finds the caches as the other left them.
        if (step % 2 == 0)
        {
            engine.push_back(EngineStep(manager));
            bare.push_back(BareStep(scene, pressed));
        }
        else
        {
            bare.push_back(BareStep(scene, pressed));
            engine.push_back(EngineStep(manager));
        }
    }
    // Means and medians: on a shared machine a step that loses its core now
    // and then moves the means; the medians show the typical step.
    double engineTotal = 0.0;
    double bareTotal = 0.0;
    for (double seconds : engine)
        engineTotal += seconds;
    for (double seconds : bare)
        bareTotal += seconds;
    const double engineMedian = Median(engine);
    const double bareMedian = Median(bare);
    const double steps = double(engine.size());
    state.counters["engine_us"] = engineTotal / steps * 1e6;
    state.counters["bare_us"] = bareTotal / steps * 1e6;
    state.counters["ratio"] = bareTotal > 0.0 ? engineTotal / bareTotal : 0.0;
    state.counters["engine_median_us"] = engineMedian * 1e6;
    state.counters["bare_median_us"] = bareMedian * 1e6;
    state.counters["median_ratio"] = bareMedian > 0.0 ? engineMedian / bareMedian : 0.0;
    DestroyScene(scene);
}
BENCHMARK(BM_RagdollFixedStep)->Arg(4)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RagdollFixedStep)->Arg(100)->Iterations(1200)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    InitializeEngineGlobals();
    SetElapsedTimeSource(ReadClock);
    MonoBehaviour::SetObserver(&gPlayerScript);
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    SetCurrentDirectory(ARDYN_BENCHMARK_DATA_FOLDER);
    std::string error;
    LoadGlobalManagers(error, "mainData");
    if (!error.empty())
        return 1;
    PlayerLoadFirstLevel();
    GetTimeManager().SetFixedDeltaTime(kStep);
    GetPhysics2DSettings()->SetIterations(kVelocityIterations, kPositionIterations);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    PlayerCleanup(true, true);
    ShutdownEngineGlobals();
    return 0;
}
