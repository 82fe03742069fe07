// The engine's 2D fixed step on the game's ragdoll workload
// (RagdollWorkload.h), built from game objects with Rigidbody2D, box and
// circle colliders and HingeJoint2D, and one player behaviour per ragdoll
// that switches its motors in FixedUpdate on the workload's press schedule.
// A step is what the player loop's fixed step runs for 2D physics: the
// behaviours' FixedUpdate, then the 2D physics step (the world step, the
// transform write-back and the contact report).
//
// Its baselines run in the same process, in turns of a few steps with it:
// the bare library on the same workload (RagdollBare/), compiled into this
// program against the engine's Box2D build, and compiled against Debian's
// libbox2d into the module "bench-modules/libragdoll_bare_debian.so" of the
// build folder, which is loaded in a link namespace of its own.
// Every step is timed in its thread's processor time; the counters are the
// medians per step and their ratios. Without the module the Debian
// counters are 0.
#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "Benchmarks/RagdollBare/BodyPoses.h"
#include "Benchmarks/RagdollBare/RagdollBareWorkload.h"
#include "Benchmarks/RagdollWorkload.h"
#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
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
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/MonoBehaviourStandIn.h"
#include "Tests/Support/StandInHostServices.h"

namespace
{
namespace W = RagdollWorkload;
using TestSupport::MonoBehaviour;

double gClock = 100.0;
double ReadClock()
{
    return gClock;
}

struct Player
{
    float direction = 1.0f;
    bool pressed = false;
    HingeJoint2D* hips[2] = {nullptr, nullptr};
    HingeJoint2D* knees[2] = {nullptr, nullptr};
};

// Stands in for the game's player script: in FixedUpdate each player
// draws from the schedule's generator and toggles its press, which drives
// the hip motors one way or the other and switches the knee motors.
class PlayerScript : public MonoBehaviour::Observer
{
public:
    void Called(MonoBehaviour& behaviour, MonoBehaviour::Pass pass) override
    {
        if (pass != MonoBehaviour::kFixedUpdate)
            return;
        auto found = players.find(&behaviour);
        if (found == players.end())
            return;
        Player& player = found->second;
        if (random.Next() < W::kToggleChance)
            Press(player, !player.pressed);
    }

    static void Press(Player& player, bool on)
    {
        player.pressed = on;
        const float speed = (on ? W::kHipSpeed : -W::kHipSpeed) * player.direction * kRadiansToDegrees2D;
        player.hips[0]->SetMotor(JointMotor2D{speed, W::kHipTorque});
        player.hips[1]->SetMotor(JointMotor2D{-speed, W::kHipTorque});
        for (HingeJoint2D* knee : player.knees)
        {
            knee->SetUseMotor(on);
            if (on)
                knee->SetMotor(JointMotor2D{W::kKneeSpeed * player.direction * kRadiansToDegrees2D, W::kKneeTorque});
        }
    }

    std::map<MonoBehaviour*, Player> players;
    W::Xorshift random;
};
PlayerScript gPlayerScript;

struct Scene
{
    std::vector<int> objects;
    PhysicsMaterial2D* head = nullptr;
    PhysicsMaterial2D* ball = nullptr;
};

PhysicsMaterial2D* Material(float friction, float bounciness)
{
    PhysicsMaterial2D* material = static_cast<PhysicsMaterial2D*>(
        Object::CreateObjectByClassID(ClassID::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    material->SetFriction(friction);
    material->SetBounciness(bounciness);
    return material;
}

Ardyn::GameObject& Make(Scene& scene, const char* name, float x, float y)
{
    Ardyn::GameObject* g = CreateGameObject(name, "Transform", nullptr);
    g->GetTransform()->SetPosition(Vector3f(x, y, 0.0f));
    scene.objects.push_back(g->GetInstanceID());
    return *g;
}

// A body's mass is its density times its area, as the library computes it.
void AddBody(Ardyn::GameObject& g, float mass)
{
    Rigidbody2D* body = static_cast<Rigidbody2D*>(AddComponentFromScript(g, "Rigidbody2D"));
    body->SetMass(mass);
    body->SetAngularDrag(0.0f);
}

Ardyn::GameObject& Box(Scene& scene, const char* name, const W::Box& box, float dx, bool dynamic)
{
    Ardyn::GameObject& g = Make(scene, name, box.x + dx, box.y);
    if (dynamic)
        AddBody(g, box.w * box.h);
    static_cast<BoxCollider2D*>(AddComponentFromScript(g, "BoxCollider2D"))->SetSize(Vector2f(box.w, box.h));
    return g;
}

Ardyn::GameObject& Circle(Scene& scene, const char* name, float x, float y, float radius, float density,
                          PhysicsMaterial2D* material)
{
    Ardyn::GameObject& g = Make(scene, name, x, y);
    AddBody(g, density * 3.14159265f * radius * radius);
    CircleCollider2D* circle = static_cast<CircleCollider2D*>(AddComponentFromScript(g, "CircleCollider2D"));
    circle->SetMaterial(material);
    circle->SetRadius(radius);
    return g;
}

// A hinge on a at the world point (x, y), connected to b, limited to
// [lower, upper] radians, with its motor's torque and whether it runs.
HingeJoint2D& Hinge(Ardyn::GameObject& a, Ardyn::GameObject& b, float x, float y, float lower, float upper,
                    float torque, bool motor)
{
    HingeJoint2D* hinge = static_cast<HingeJoint2D*>(AddComponentFromScript(a, "HingeJoint2D"));
    const Vector3f pa = a.GetTransform()->GetPosition();
    const Vector3f pb = b.GetTransform()->GetPosition();
    hinge->SetAnchor(Vector2f(x - pa.x, y - pa.y));
    hinge->SetConnectedAnchor(Vector2f(x - pb.x, y - pb.y));
    hinge->SetConnectedBody(b.QueryComponent<Rigidbody2D>());
    hinge->SetLimits(JointAngleLimits2D{lower * kRadiansToDegrees2D, upper * kRadiansToDegrees2D});
    hinge->SetMotor(JointMotor2D{0.0f, torque});
    hinge->SetUseMotor(motor);
    return *hinge;
}

// The bodies in the order the bare baseline creates them.
void BuildScene(Scene& scene, int count)
{
    scene.head = Material(W::kCircleFriction, 0.0f);
    scene.ball = Material(W::kCircleFriction, W::kBallRestitution);
    Box(scene, "Ground", W::kGround, 0.0f, false);
    Box(scene, "LeftWall", W::kLeftWall, 0.0f, false);
    Box(scene, "RightWall", W::kRightWall, 0.0f, false);
    Circle(scene, "Ball", W::kBallX, W::kBallY, W::kBallRadius, W::kBallDensity, scene.ball);
    for (int i = 0; i < count; ++i)
    {
        const float x = W::RagdollX(i, count);
        Ardyn::GameObject& torso = Box(scene, "Torso", W::kTorso, x, true);
        MonoBehaviour* script = static_cast<MonoBehaviour*>(AddComponentFromScript(torso, "MonoBehaviour"));
        Player& player = gPlayerScript.players[script];
        player.direction = W::Direction(i);
        Ardyn::GameObject& head = Circle(scene, "Head", x, W::kHeadY, W::kHeadRadius, W::kHeadDensity, scene.head);
        Hinge(torso, head, x, W::kNeckY, W::kNeckLower, W::kNeckUpper, 0.0f, false);
        for (int k = 0; k < 2; ++k)
        {
            const float dx = W::kLegOffsets[k];
            Ardyn::GameObject& thigh = Box(scene, "Thigh", W::kThigh, x + dx, true);
            player.hips[k] = &Hinge(torso, thigh, x + dx, W::kHipY, W::kHipLower, W::kHipUpper, W::kHipTorque, true);
            Ardyn::GameObject& shin = Box(scene, "Shin", W::kShin, x + dx, true);
            player.knees[k] =
                &Hinge(thigh, shin, x + dx, W::kKneeY, W::kKneeLower, W::kKneeUpper, W::kKneeTorque, false);
        }
    }
}

void DestroyScene(Scene& scene)
{
    for (int id : scene.objects)
        if (Object* object = FindObjectForInstanceID(id))
            DestroyObjectImmediate(object);
    DestroyObjectImmediate(scene.head);
    DestroyObjectImmediate(scene.ball);
    gPlayerScript.players.clear();
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The workload on Debian's libbox2d, from the module in the build folder;
// null when it is missing.
const RagdollBareWorkload* DebianBareWorkload()
{
    static const RagdollBareWorkload* functions = []() -> const RagdollBareWorkload*
    {
        char self[4096];
        const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
        if (length <= 0)
            return nullptr;
        std::string path(self, size_t(length));
        path = path.substr(0, path.rfind('/') + 1) + "../bench-modules/libragdoll_bare_debian.so";
        // A namespace of its own: the module and its libraries see none of
        // this program's symbols (its Box2D, its operator new).
        void* module = dlmopen(LM_ID_NEWLM, path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
        {
            fprintf(stderr, "Physics2DRagdollBenchmark: no Debian baseline: %s\n", dlerror());
            return nullptr;
        }
        using Entry = const RagdollBareWorkload* (*)();
        Entry entry = reinterpret_cast<Entry>(dlsym(module, RAGDOLL_BARE_WORKLOAD_ENTRY));
        return entry != nullptr ? entry() : nullptr;
    }();
    return functions;
}

// Whether the engine's world and the bare one hold the same dynamic bodies
// at bit for bit the same poses: only then do the two time the same work.
bool SameWorld(const RagdollBareWorkload& bare, void* bareWorld)
{
    const int capacity = 8192;
    std::vector<float> engine(3 * capacity), other(3 * capacity);
    const int engineCount = DynamicBodyPoses(*GetPhysics2DWorld(), engine.data(), capacity);
    const int otherCount = bare.poses(bareWorld, other.data(), capacity);
    if (engineCount != otherCount || engineCount > capacity)
        return false;
    return memcmp(engine.data(), other.data(), sizeof(float) * 3 * size_t(engineCount)) == 0;
}

double EngineStep(Physics2DManager& manager)
{
    const double start = W::ThreadSeconds();
    GetFixedBehaviourManager().Update();
    manager.Step();
    return W::ThreadSeconds() - start;
}

void BM_RagdollFixedStep(benchmark::State& state)
{
    const int count = int(state.range(0));
    gPlayerScript.random = W::Xorshift();
    // A fresh world, as the bare library's is: a world that held an earlier
    // run's bodies hands out its broad phase's proxies in another order,
    // which orders the contacts, and so the solver's work, differently.
    Physics2DModuleState::Cleanup();
    Physics2DModuleState::Initialise();
    GetPhysics2DSettings()->SetGravity(Vector2f(0.0f, W::kGravityY));
    Scene scene;
    BuildScene(scene, count);
    Physics2DManager& manager = *GetPhysics2DManager();
    const RagdollBareWorkload* bare = RagdollBareWorkloadFunctions();
    const RagdollBareWorkload* debian = DebianBareWorkload();
    void* bareWorld = bare->create(count);
    void* debianWorld = debian != nullptr ? debian->create(count) : nullptr;

    std::vector<double> engineSteps, bareSteps, debianSteps;
    engineSteps.reserve(size_t(W::kSteps));
    bareSteps.reserve(size_t(W::kSteps));
    debianSteps.reserve(size_t(W::kSteps));
    // The three run in turns of a few steps each, so that each finds its own
    // data in the caches as it would alone, while a change in the machine's
    // load falls on all three alike. Each goes first, second and third in
    // turn.
    int turnIndex = 0;
    for (auto _ : state)
    {
        for (int turn = 0; turn < 3; ++turn)
        {
            const int which = (turnIndex + turn) % 3;
            for (int step = 0; step < W::kStepsPerTurn; ++step)
            {
                if (which == 0)
                    engineSteps.push_back(EngineStep(manager));
                else if (which == 1)
                    bareSteps.push_back(bare->step(bareWorld));
                else if (debianWorld != nullptr)
                    debianSteps.push_back(debian->step(debianWorld));
            }
        }
        ++turnIndex;
    }
    const double engineMedian = Median(engineSteps) * 1e6;
    const double bareMedian = Median(bareSteps) * 1e6;
    const double debianMedian = debianSteps.empty() ? 0.0 : Median(debianSteps) * 1e6;
    state.counters["engine_us"] = engineMedian;
    state.counters["bare_us"] = bareMedian;
    state.counters["debian_us"] = debianMedian;
    state.counters["engine/bare"] = engineMedian / bareMedian;
    state.counters["engine/debian"] = debianMedian > 0.0 ? engineMedian / debianMedian : 0.0;
    state.counters["bare/debian"] = debianMedian > 0.0 ? bareMedian / debianMedian : 0.0;
    // 1 when the engine's bodies end where the bare library's do.
    state.counters["same_world"] = SameWorld(*bare, bareWorld) ? 1.0 : 0.0;
    bare->destroy(bareWorld);
    if (debianWorld != nullptr)
        debian->destroy(debianWorld);
    DestroyScene(scene);
}
// An iteration is one turn of each of the three.
BENCHMARK(BM_RagdollFixedStep)
    ->Arg(4)
    ->Arg(100)
    ->Iterations(W::kSteps / W::kStepsPerTurn)
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    SetIHost(&TestSupport::GetStandInHostServices());
    InitializeEngineGlobals();
    SetElapsedTimeSource(ReadClock);
    MonoBehaviour::SetObserver(&gPlayerScript);
    // The player script has no collision methods.
    MonoBehaviour::SetTakesCollisions2D(false);
    // As in the headless player, the sound mixes in step: no mixer thread
    // wakes on the benchmark's processor between steps to take its time and
    // its caches.
    AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
    if (!InitializeEngine() || !InitializeEngineGraphics())
        return 1;
    SetCurrentDirectory(ARDYN_BENCHMARK_DATA_FOLDER);
    std::string error;
    LoadGlobalManagers(error, "mainData");
    if (!error.empty())
        return 1;
    PlayerLoadFirstLevel();
    GetTimeManager().SetFixedDeltaTime(W::kStep);
    GetPhysics2DSettings()->SetIterations(W::kVelocityIterations, W::kPositionIterations);
    GetPhysics2DSettings()->SetGravity(Vector2f(0.0f, W::kGravityY));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    PlayerCleanup(true, true);
    ShutdownEngineGlobals();
    return 0;
}
