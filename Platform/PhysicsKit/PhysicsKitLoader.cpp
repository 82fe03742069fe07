/*
 * Offers the whole physics kit interface without loading the module behind it until something
 * needs it. Settings, scenes and materials are first recorded here; creating an actor, joint,
 * cloth, mesh or the like calls Realise, which loads the module, makes the kit's SDK and replays
 * the records into it. From then on calls are forwarded to the kit's objects. The SDK, cooking and
 * controller manager share one module state under a mutex, and a failed load is remembered.
 * InstallPhysicsKitLoader sets the module's path and has to run before the first use.
 */
#include "Platform/PhysicsKit/PhysicsKitLoader.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <mutex>
#include <vector>

#include "Platform/PhysicsKit/KitSettings.h"
#include "Platform/PhysicsKit/PhysicsKitModule.h"
#include "Runtime/Core/LibraryFunctions.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Physics/PhysicsKit.h"

namespace
{
// The kit's module, looked for once per installed loader and then kept for
// the process (objects it made may live until exit).
struct ModuleState
{
    std::mutex mutex;
    std::string path;
    // Tells a module not yet looked for from one that failed to load; kit is null in both cases.
    bool tried = false;
    const NxPhysicsKit* kit = nullptr;
};
ModuleState gModule;

// The module receives this by address, so it is a constant that lasts as long as the process
// rather than a local of LoadModule.
const PhysicsKitModuleHost kModuleHost = {MallocWithLabel, FreeWithLabel};

std::string ModuleBesideExecutable()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return ARDYN_PHYSICS_KIT_MODULE_FILE;
    // readlink does not terminate the buffer, so the length it returned sets the string's end.
    const std::string executable(buffer, size_t(length));
    // The slash is kept: /opt/game/run gives /opt/game/ plus the module's file name. Without a
    // slash, rfind returns npos, npos + 1 wraps to 0 and only the file name remains.
    return executable.substr(0, executable.rfind('/') + 1) + ARDYN_PHYSICS_KIT_MODULE_FILE;
}

// The kit's entry points from its module; null (logged the first time)
// when the module cannot be loaded.
const NxPhysicsKit* LoadModule()
{
    // Held through the whole load, so a second thread waits for the result instead of loading
    // again. Callers may already hold their own m_Realising, so nothing run under this lock may
    // call back into a Realise.
    std::lock_guard<std::mutex> lock(gModule.mutex);
    if (gModule.tried)
        return gModule.kit;
    // Set before the attempt, so that each failure path below is final and later calls return null
    // without logging again.
    gModule.tried = true;
    const std::string file = gModule.path.empty() ? ModuleBesideExecutable() : gModule.path;
    PhysicsKitModuleEntry entry = nullptr;
    std::string failure;
    if (!LoadLibraryFunctions(
            file.c_str(), "the physics kit module",
            [&](LibraryFunctionBinder& bind) { bind(entry, ARDYN_PHYSICS_KIT_MODULE_ENTRY); }, failure))
    {
        ErrorStringMsg("Couldn't load physics: %s; no 3D physics object can be made", failure.c_str());
        return nullptr;
    }
    // The entry point starts the module and returns its table of functions. Null means it was
    // loaded but did not start, which is logged apart from a failed load.
    gModule.kit = entry(&kModuleHost);
    if (gModule.kit == nullptr)
        ErrorStringMsg(
            "Couldn't load physics: the physics kit module %s did not start; no 3D physics object can be "
            "made",
            file.c_str());
    return gModule.kit;
}

class LoaderSDK;
class LoaderScene;

// A material as the engine sees it, the same object before and after the kit is loaded. While
// m_Real is null, m_Desc holds its values; afterwards the kit's material does, and m_Desc is
// neither read nor updated by these methods. The engine can therefore keep its pointer across the
// change.
class LoaderMaterial final : public NxMaterial
{
public:
    LoaderMaterial(LoaderScene& scene, NxU16 index, NxMaterial* real)
        : m_Scene(scene), m_Index(index), m_Real(real)
    {
    }
    // Answered here even when the kit's material exists, which is why LoaderScene::MakeReal takes
    // care to have both use the same index.
    NxU16 getMaterialIndex() override { return m_Index; }
    void loadFromDesc(const NxMaterialDesc& desc) override;
    void saveToDesc(NxMaterialDesc& desc) const override
    {
        if (m_Real != nullptr)
            return m_Real->saveToDesc(desc);
        desc = m_Desc;
    }
    void setDirOfAnisotropy(const NxVec3& direction) override;
    NxVec3 getDirOfAnisotropy() const override
    {
        return m_Real != nullptr ? m_Real->getDirOfAnisotropy() : m_Desc.dirOfAnisotropy;
    }
    void setFlags(NxU32 flags) override
    {
        if (m_Real != nullptr)
            return m_Real->setFlags(flags);
        m_Desc.flags = flags;
    }
    NxU32 getFlags() const override { return m_Real != nullptr ? m_Real->getFlags() : m_Desc.flags; }
    NxScene& getScene() override;

    LoaderScene& m_Scene;
    const NxU16 m_Index;
    // What the material holds until the kit's scene is made.
    NxMaterialDesc m_Desc;
    // Not owned: the wrapper's destruction leaves the kit's material alone, and LoaderScene
    // releases it through the kit's scene.
    NxMaterial* m_Real;
};

// A scene that works as an empty one until the kit's scene exists. Setters check and record,
// getters answer from the record, and queries find nothing, while creating an actor, joint or
// cloth calls Realise. Once m_Real is set, nearly all calls go straight to it; materials still
// pass through the wrappers in m_Materials.
class LoaderScene final : public NxScene
{
public:
    LoaderScene(LoaderSDK& sdk, const NxSceneDesc& desc, NxScene* real);
    ~LoaderScene() override;

    NxActor* createActor(const NxActorDesc& desc) override
    {
        // An actor has to be simulated, so this is a point where the kit is really needed. The
        // caller gets the kit's own actor, not a wrapper, and null when the kit's scene cannot be
        // made.
        NxScene* real = Realise();
        return real != nullptr ? real->createActor(desc) : nullptr;
    }
    void releaseActor(NxActor& actor) override
    {
        // Without a kit scene no actor can have come from this scene, so there is nothing to
        // release.
        if (NxScene* real = Real())
            real->releaseActor(actor);
    }
    NxU32 getNbActors() const override { return Real() != nullptr ? Real()->getNbActors() : 0; }
    NxActor** getActors() override { return Real() != nullptr ? Real()->getActors() : nullptr; }
    NxMaterial* createMaterial(const NxMaterialDesc& desc) override;
    void releaseMaterial(NxMaterial& material) override;
    NxMaterial* getMaterialFromIndex(NxU16 index) override
    {
        // Hands out the wrapper, never the kit's material. Released slots and indices past the end
        // both give null.
        return index < m_Materials.size() ? m_Materials[index] : nullptr;
    }
    void setGravity(const NxVec3& gravity) override
    {
        if (NxScene* real = Real())
            return real->setGravity(gravity);
        // Checked here only while the value is being recorded; with a kit scene the call has
        // already been passed on.
        if (!gravity.isFinite())
            return Report("Gravity must be finite", __LINE__);
        m_Gravity = gravity;
    }
    NxVec3 getGravity() const override { return Real() != nullptr ? Real()->getGravity() : m_Gravity; }
    // An empty scene: nothing moves, nothing touches, nothing reports.
    void simulate(float dt) override
    {
        if (NxScene* real = Real())
            return real->simulate(dt);
        // Refuses NaN, infinities and negative steps; a step of 0 is accepted.
        if (!std::isfinite(dt) || dt < 0)
            Report("Simulation time step must be finite and not negative", __LINE__);
    }
    // With no kit scene there is no step to wait for, so the results count as ready at once.
    bool fetchResults() override { return Real() != nullptr ? Real()->fetchResults() : true; }
    void setGroupCollisionFlag(NxU16 group1, NxU16 group2, bool enable) override
    {
        if (NxScene* real = Real())
            return real->setGroupCollisionFlag(group1, group2, enable);
        if (!m_Groups.SetCollision(group1, group2, enable))
            Report("Collision groups are 0 to 31", __LINE__);
    }
    bool getGroupCollisionFlag(NxU16 group1, NxU16 group2) const override
    {
        return Real() != nullptr ? Real()->getGroupCollisionFlag(group1, group2)
                                 : m_Groups.Collides(group1, group2);
    }
    void setActorGroupPairFlags(NxU16 group1, NxU16 group2, NxU32 flags) override
    {
        if (NxScene* real = Real())
            return real->setActorGroupPairFlags(group1, group2, flags);
        m_Groups.SetActorPairFlags(group1, group2, flags);
    }
    NxU32 getActorGroupPairFlags(NxU16 group1, NxU16 group2) const override
    {
        return Real() != nullptr ? Real()->getActorGroupPairFlags(group1, group2)
                                 : m_Groups.ActorPairFlags(group1, group2);
    }
    NxShape* raycastClosestShape(const NxRay& worldRay, NxShapesType shapeType, NxRaycastHit& hit,
                                 NxU32 groups, float maxDist) override
    {
        // Uses Real and not Realise: a scene without a kit scene holds no shapes, so a miss is the
        // right answer and not worth loading the module for. In that case hit is left untouched.
        NxScene* real = Real();
        return real != nullptr ? real->raycastClosestShape(worldRay, shapeType, hit, groups, maxDist)
                               : nullptr;
    }
    bool raycastAnyShape(const NxRay& worldRay, NxShapesType shapeType, NxU32 groups, float maxDist) override
    {
        NxScene* real = Real();
        return real != nullptr && real->raycastAnyShape(worldRay, shapeType, groups, maxDist);
    }
    NxU32 overlapAABBShapes(const NxBounds3& worldBounds, NxShapesType shapeType, NxU32 nbShapes,
                            NxShape** shapes, NxU32 activeGroups) override
    {
        NxScene* real = Real();
        return real != nullptr
                   ? real->overlapAABBShapes(worldBounds, shapeType, nbShapes, shapes, activeGroups)
                   : 0;
    }
    void setUserContactReport(NxUserContactReport* report) override
    {
        if (NxScene* real = Real())
            return real->setUserContactReport(report);
        // Only the pointer is kept, for MakeReal to pass on, so the report object must still exist
        // when the kit's scene is made.
        m_ContactReport = report;
    }
    NxUserContactReport* getUserContactReport() const override
    {
        return Real() != nullptr ? Real()->getUserContactReport() : m_ContactReport;
    }
    void setUserTriggerReport(NxUserTriggerReport* report) override
    {
        if (NxScene* real = Real())
            return real->setUserTriggerReport(report);
        m_TriggerReport = report;
    }
    NxUserTriggerReport* getUserTriggerReport() const override
    {
        return Real() != nullptr ? Real()->getUserTriggerReport() : m_TriggerReport;
    }
    NxJoint* createJoint(const NxJointDesc& desc) override
    {
        NxScene* real = Realise();
        return real != nullptr ? real->createJoint(desc) : nullptr;
    }
    void releaseJoint(NxJoint& joint) override
    {
        if (NxScene* real = Real())
            real->releaseJoint(joint);
    }
    NxU32 getNbJoints() const override { return Real() != nullptr ? Real()->getNbJoints() : 0; }
    void setUserNotify(NxUserNotify* notify) override
    {
        if (NxScene* real = Real())
            return real->setUserNotify(notify);
        m_Notify = notify;
    }
    NxUserNotify* getUserNotify() const override
    {
        return Real() != nullptr ? Real()->getUserNotify() : m_Notify;
    }
    NxCloth* createCloth(const NxClothDesc& desc) override
    {
        NxScene* real = Realise();
        return real != nullptr ? real->createCloth(desc) : nullptr;
    }
    void releaseCloth(NxCloth& cloth) override
    {
        if (NxScene* real = Real())
            real->releaseCloth(cloth);
    }
    NxU32 getNbCloths() const override { return Real() != nullptr ? Real()->getNbCloths() : 0; }
    NxCloth** getCloths() override { return Real() != nullptr ? Real()->getCloths() : nullptr; }

    // The acquire load pairs with the release store at the end of MakeReal: a thread that sees the
    // pointer also sees the finished replay, including each material's m_Real.
    NxScene* Real() const { return m_Real.load(std::memory_order_acquire); }
    // The kit's scene, made (with the module loaded) when there is none yet;
    // null when the module cannot be loaded.
    NxScene* Realise();
    // Makes the kit's scene in the kit's SDK and gives it what this one kept.
    void MakeReal(NxPhysicsSDK& sdk);
    void Report(const char* message, int line) const;

private:
    LoaderSDK& m_SDK;
    // The description as first given, kept because the kit's scene may be made from it much later.
    // Gravity changes since then are in m_Gravity.
    const NxSceneDesc m_Desc;
    NxVec3 m_Gravity;
    KitGroupTables m_Groups;
    // By index, null where a material was released; each hands its calls
    // to the kit's material of the same index once the kit's scene is made.
    std::vector<LoaderMaterial*> m_Materials;
    NxUserContactReport* m_ContactReport = nullptr;
    NxUserTriggerReport* m_TriggerReport = nullptr;
    NxUserNotify* m_Notify = nullptr;
    std::atomic<NxScene*> m_Real{nullptr};
};

class LoaderSDK;
// The one SDK that may exist at a time; CreateLoaderSDK refuses a second, and release clears this
// so that another can be made.
LoaderSDK* gLoaderSDK = nullptr;

// Owns the scenes and the parameters set before the kit is loaded, and runs the change-over to the
// kit. Scenes are wrapped, whereas meshes, height fields and skeletons are the kit's own objects,
// so their release calls pass them on unchanged.
class LoaderSDK final : public NxPhysicsSDK
{
public:
    LoaderSDK(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* output,
              const NxPhysicsSDKDesc& desc)
        : m_Version(version), m_Allocator(allocator), m_Output(output), m_Desc(desc)
    {
    }

    void release() override
    {
        // releaseScene takes the scene out of m_Scenes, which ends the loop. Scenes go before the
        // kit's SDK because releasing a kit scene needs that SDK.
        while (!m_Scenes.empty())
            releaseScene(*m_Scenes.back());
        if (NxPhysicsSDK* real = Real())
            real->release();
        if (gLoaderSDK == this)
            gLoaderSDK = nullptr;
        delete this;
    }
    bool setParameter(NxParameter parameter, float value) override
    {
        if (NxPhysicsSDK* real = Real())
            return real->setParameter(parameter, value);
        char message[96];
        // Set fills message with the reason when it refuses the value.
        if (m_Parameters.Set(parameter, value, message, sizeof(message)))
            return true;
        Report(NXE_INVALID_PARAMETER, message, __LINE__);
        return false;
    }
    float getParameter(NxParameter parameter) const override
    {
        return Real() != nullptr ? Real()->getParameter(parameter) : m_Parameters.Get(parameter);
    }
    NxScene* createScene(const NxSceneDesc& desc) override
    {
        NxScene* real = nullptr;
        if (NxPhysicsSDK* sdk = Real())
        {
            // With the kit already running, its scene is made at once, and a refusal leaves no
            // wrapper behind.
            real = sdk->createScene(desc);
            if (real == nullptr)
                return nullptr;
        }
        else if (!desc.gravity.isFinite())
        {
            Report(NXE_INVALID_PARAMETER, "Scene gravity is not finite", __LINE__);
            return nullptr;
        }
        // Here real is null while the kit is not loaded; the new scene then waits in m_Scenes for
        // Realise to call its MakeReal.
        auto* scene = new LoaderScene(*this, desc, real);
        m_Scenes.push_back(scene);
        return scene;
    }
    void releaseScene(NxScene& scene) override
    {
        const auto found = std::find(m_Scenes.begin(), m_Scenes.end(), &scene);
        // A scene that is not in the list, such as one of another SDK, is ignored.
        if (found == m_Scenes.end())
            return;
        LoaderScene* released = *found;
        m_Scenes.erase(found);
        // The kit's scene is reached through the wrapper, so it is released before the wrapper is
        // deleted.
        if (NxScene* real = released->Real())
            Real()->releaseScene(*real);
        delete released;
    }
    NxTriangleMesh* createTriangleMesh(NxStream& stream) override
    {
        // Only the kit can read a cooked stream. If it cannot be loaded, the result is null and
        // the stream has not been read.
        NxPhysicsSDK* real = Realise();
        return real != nullptr ? real->createTriangleMesh(stream) : nullptr;
    }
    void releaseTriangleMesh(NxTriangleMesh& mesh) override
    {
        if (NxPhysicsSDK* real = Real())
            real->releaseTriangleMesh(mesh);
    }
    NxConvexMesh* createConvexMesh(NxStream& stream) override
    {
        NxPhysicsSDK* real = Realise();
        return real != nullptr ? real->createConvexMesh(stream) : nullptr;
    }
    void releaseConvexMesh(NxConvexMesh& mesh) override
    {
        if (NxPhysicsSDK* real = Real())
            real->releaseConvexMesh(mesh);
    }
    NxCCDSkeleton* createCCDSkeleton(const NxSimpleTriangleMesh& mesh) override
    {
        NxPhysicsSDK* real = Realise();
        return real != nullptr ? real->createCCDSkeleton(mesh) : nullptr;
    }
    void releaseCCDSkeleton(NxCCDSkeleton& skeleton) override
    {
        if (NxPhysicsSDK* real = Real())
            real->releaseCCDSkeleton(skeleton);
    }
    NxHeightField* createHeightField(const NxHeightFieldDesc& desc) override
    {
        NxPhysicsSDK* real = Realise();
        return real != nullptr ? real->createHeightField(desc) : nullptr;
    }
    void releaseHeightField(NxHeightField& heightField) override
    {
        if (NxPhysicsSDK* real = Real())
            real->releaseHeightField(heightField);
    }
    NxClothMesh* createClothMesh(NxStream& stream) override
    {
        NxPhysicsSDK* real = Realise();
        return real != nullptr ? real->createClothMesh(stream) : nullptr;
    }
    void releaseClothMesh(NxClothMesh& mesh) override
    {
        if (NxPhysicsSDK* real = Real())
            real->releaseClothMesh(mesh);
    }

    NxPhysicsSDK* Real() const { return m_Real.load(std::memory_order_acquire); }

    // Loads the module, makes the kit's SDK and one kit scene for each
    // scene, each given what was set before; once. Null when the module
    // cannot be loaded (and from then on).
    NxPhysicsSDK* Realise()
    {
        // The common case after loading takes no lock.
        if (NxPhysicsSDK* real = Real())
            return real;
        std::lock_guard<std::mutex> lock(m_Realising);
        // Looked at again under the lock, as another thread may have finished the work while this
        // one waited. Without this, two kit SDKs could be made.
        if (NxPhysicsSDK* real = Real())
            return real;
        if (m_Failed)
            return nullptr;
        const NxPhysicsKit* kit = LoadModule();
        NxPhysicsSDK* real = kit != nullptr && kit->createSDK != nullptr
                                 ? kit->createSDK(m_Version, m_Allocator, m_Output, m_Desc)
                                 : nullptr;
        if (real == nullptr)
        {
            // The failure lasts for this SDK's lifetime, even if createSDK refused rather than the
            // module being absent.
            m_Failed = true;
            return nullptr;
        }
        for (int i = 0; i < NX_PARAMS_NUM_VALUES; ++i)
        {
            const NxParameter parameter = NxParameter(i);
            // Only values that differ from the default are replayed, so this relies on the kit's
            // new SDK starting from the same defaults as KitParameters.
            if (m_Parameters.Get(parameter) != KitParameters::Default(parameter))
                real->setParameter(parameter, m_Parameters.Get(parameter));
        }
        // Real() still returns null at this point, so the scenes are given the SDK as an argument.
        // Calling Realise from MakeReal would lock m_Realising twice in one thread.
        for (LoaderScene* scene : m_Scenes)
            scene->MakeReal(*real);
        // Stored after the scenes are done, so whoever sees the SDK through Real() finds them
        // already replayed.
        m_Real.store(real, std::memory_order_release);
        return real;
    }

    void Report(int code, const char* message, int line) const
    {
        if (m_Output != nullptr)
            m_Output->reportError(code, message, __FILE__, line);
    }

private:
    const NxU32 m_Version;
    NxUserAllocator* const m_Allocator;
    NxUserOutputStream* const m_Output;
    const NxPhysicsSDKDesc m_Desc;
    KitParameters m_Parameters;
    std::vector<LoaderScene*> m_Scenes;
    std::atomic<NxPhysicsSDK*> m_Real{nullptr};
    std::mutex m_Realising;
    // Read and written only while m_Realising is held, so it need not be atomic.
    bool m_Failed = false;
};

// Each scene starts with a default material at index 0, which MakeReal and releaseMaterial count
// on. It is tied to the kit's default material at once if the kit's scene exists, otherwise in
// MakeReal.
LoaderScene::LoaderScene(LoaderSDK& sdk, const NxSceneDesc& desc, NxScene* real)
    : m_SDK(sdk), m_Desc(desc), m_Gravity(desc.gravity), m_Real(real)
{
    userData = desc.userData;
    auto* defaults = new LoaderMaterial(*this, 0, real != nullptr ? real->getMaterialFromIndex(0) : nullptr);
    defaults->m_Desc = KitDefaultMaterialDesc();
    m_Materials.push_back(defaults);
}

LoaderScene::~LoaderScene()
{
    // Frees the wrappers only. Slots of released materials are null, which delete accepts.
    for (LoaderMaterial* material : m_Materials)
        delete material;
}

NxScene* LoaderScene::Realise()
{
    if (NxScene* real = Real())
        return real;
    // Goes through the SDK because it moves all its scenes over together. The pointer is then read
    // anew: it stays null if the module failed or the kit refused this scene.
    m_SDK.Realise();
    return Real();
}

// Replays what was recorded into a new kit scene. Called by LoaderSDK::Realise with its lock held,
// before the SDK is published.
void LoaderScene::MakeReal(NxPhysicsSDK& sdk)
{
    NxScene* real = sdk.createScene(m_Desc);
    if (real == nullptr)
        return;
    real->userData = userData;
    real->setGravity(m_Gravity);
    for (NxU16 i = 0; i < 32; ++i)
        for (NxU16 j = i; j < 32; ++j)
            if (!m_Groups.Collides(i, j))
                real->setGroupCollisionFlag(i, j, false);
    for (const KitGroupTables::ActorPair& pair : m_Groups.ActorPairs())
        real->setActorGroupPairFlags(pair.low, pair.high, pair.flags);
    // The kit gives each new material the lowest free index: made in index
    // order, with the free ones made and released again, they keep theirs.
    m_Materials[0]->m_Real = real->getMaterialFromIndex(0);
    // The default material may have been changed before the kit was loaded, so its recorded values
    // are written over the kit's.
    if (m_Materials[0]->m_Real != nullptr)
        m_Materials[0]->m_Real->loadFromDesc(m_Materials[0]->m_Desc);
    std::vector<NxMaterial*> unused;
    for (size_t i = 1; i < m_Materials.size(); ++i)
    {
        LoaderMaterial* material = m_Materials[i];
        // With materials at 1 and 3 and a free slot at 2, a placeholder is made at 2 so that the
        // next one gets 3.
        NxMaterial* made = real->createMaterial(material != nullptr ? material->m_Desc : NxMaterialDesc());
        if (made != nullptr && made->getMaterialIndex() != i)
            ErrorStringMsg("The physics kit gave material %u the index %u", unsigned(i),
                           unsigned(made->getMaterialIndex()));
        if (material != nullptr)
            material->m_Real = made;
        else if (made != nullptr)
            unused.push_back(made);
    }
    // Released only after the loop: a placeholder released earlier would free its index for the
    // next material and shift those that follow.
    for (NxMaterial* material : unused)
        real->releaseMaterial(*material);
    real->setUserContactReport(m_ContactReport);
    real->setUserTriggerReport(m_TriggerReport);
    real->setUserNotify(m_Notify);
    // Last, so that no other thread forwards calls to a scene whose settings or materials are
    // still being replayed.
    m_Real.store(real, std::memory_order_release);
}

NxMaterial* LoaderScene::createMaterial(const NxMaterialDesc& desc)
{
    if (NxScene* real = Real())
    {
        NxMaterial* made = real->createMaterial(desc);
        if (made == nullptr)
            return nullptr;
        const NxU16 index = made->getMaterialIndex();
        // The kit picks the index and the table follows it. For index 5 in a table of 2, it grows
        // to 6 and the slots between stay null.
        if (index >= m_Materials.size())
            m_Materials.resize(size_t(index) + 1, nullptr);
        // A wrapper still in this slot would belong to an index the kit has just given out anew;
        // for an empty slot this deletes null.
        delete m_Materials[index];
        m_Materials[index] = new LoaderMaterial(*this, index, made);
        return m_Materials[index];
    }
    const size_t index = FreeMaterialSlot(m_Materials);
    if (index == kNoMaterialSlot)
    {
        Report("No free material index", __LINE__);
        return nullptr;
    }
    auto* material = new LoaderMaterial(*this, NxU16(index), nullptr);
    // With no kit material yet, this checks and records the description. One that is not valid is
    // reported, and the material keeps the values it was constructed with.
    material->loadFromDesc(desc);
    PlaceMaterial(m_Materials, index, material);
    return material;
}

void LoaderScene::releaseMaterial(NxMaterial& material)
{
    const NxU16 index = material.getMaterialIndex();
    if (index == 0)
    {
        // With the kit's scene in place, the kit decides how to answer a request to release its
        // default material. The wrapper stays in slot 0 either way.
        if (NxScene* real = Real(); real != nullptr && m_Materials[0]->m_Real != nullptr)
            return real->releaseMaterial(*m_Materials[0]->m_Real);
        return Report("The default material cannot be released", __LINE__);
    }
    // The slot must hold this very material, so a material of another scene with the same index
    // releases nothing here.
    if (index >= m_Materials.size() || m_Materials[index] != &material)
        return;
    LoaderMaterial* released = m_Materials[index];
    // Emptying the slot keeps the other indices where they are; MakeReal later fills such a gap
    // with a placeholder.
    m_Materials[index] = nullptr;
    if (NxScene* real = Real(); real != nullptr && released->m_Real != nullptr)
        real->releaseMaterial(*released->m_Real);
    delete released;
}

void LoaderScene::Report(const char* message, int line) const
{
    m_SDK.Report(NXE_INVALID_PARAMETER, message, line);
}

void LoaderMaterial::loadFromDesc(const NxMaterialDesc& desc)
{
    if (m_Real != nullptr)
        return m_Real->loadFromDesc(desc);
    // Checked before storing, so a refused description leaves the earlier values whole.
    if (!IsValidMaterialDesc(desc))
        return m_Scene.Report("Material description is not valid", __LINE__);
    m_Desc = desc;
}

void LoaderMaterial::setDirOfAnisotropy(const NxVec3& direction)
{
    if (m_Real != nullptr)
        return m_Real->setDirOfAnisotropy(direction);
    if (!direction.isFinite())
        return m_Scene.Report("Direction of anisotropy must be finite", __LINE__);
    m_Desc.dirOfAnisotropy = direction;
}

NxScene& LoaderMaterial::getScene()
{
    return m_Scene;
}

// Cooking reports through its own output stream: it may start before any SDK.
class LoaderCooking final : public NxCookingInterface
{
public:
    bool NxInitCooking(NxUserAllocator* allocator, NxUserOutputStream* outputStream) override
    {
        if (NxCookingInterface* real = Real())
            return real->NxInitCooking(allocator, outputStream);
        // Does not load the module. The arguments are kept and given to the kit's cooking when the
        // first mesh is cooked, so success here says nothing about whether the module can be
        // loaded.
        m_Allocator = allocator;
        m_Output = outputStream;
        return true;
    }
    void NxCloseCooking() override
    {
        if (NxCookingInterface* real = Real())
            return real->NxCloseCooking();
        m_Output = nullptr;
    }
    bool NxCookTriangleMesh(const NxTriangleMeshDesc& desc, NxStream& stream) override
    {
        // The first cooking call loads the module. False can mean either that it could not be
        // loaded or that the kit refused the mesh.
        NxCookingInterface* real = Realise();
        return real != nullptr && real->NxCookTriangleMesh(desc, stream);
    }
    bool NxCookConvexMesh(const NxConvexMeshDesc& desc, NxStream& stream) override
    {
        NxCookingInterface* real = Realise();
        return real != nullptr && real->NxCookConvexMesh(desc, stream);
    }
    bool NxCookClothMesh(const NxClothMeshDesc& desc, NxStream& stream) override
    {
        NxCookingInterface* real = Realise();
        return real != nullptr && real->NxCookClothMesh(desc, stream);
    }

    // A new loader starts over.
    void Reset()
    {
        // Forgets the cooking interface of the earlier module, so the next cooking call asks
        // LoadModule again. It takes no lock, so it must not run alongside cooking.
        m_Real.store(nullptr);
        m_Allocator = nullptr;
        m_Output = nullptr;
    }

private:
    NxCookingInterface* Real() const { return m_Real.load(std::memory_order_acquire); }
    NxCookingInterface* Realise()
    {
        if (NxCookingInterface* real = Real())
            return real;
        std::lock_guard<std::mutex> lock(m_Realising);
        if (NxCookingInterface* real = Real())
            return real;
        // No failure flag is needed here, as LoadModule remembers its own and returns null quickly
        // on later calls.
        const NxPhysicsKit* kit = LoadModule();
        NxCookingInterface* real = kit != nullptr && kit->getCookingLib != nullptr
                                       ? kit->getCookingLib(NX_PHYSICS_SDK_VERSION)
                                       : nullptr;
        if (real == nullptr)
            return nullptr;
        // Done before the pointer is stored, so no thread can cook through an interface that has
        // not been initialised.
        real->NxInitCooking(m_Allocator, m_Output);
        m_Real.store(real, std::memory_order_release);
        return real;
    }

    NxUserAllocator* m_Allocator = nullptr;
    NxUserOutputStream* m_Output = nullptr;
    std::atomic<NxCookingInterface*> m_Real{nullptr};
    std::mutex m_Realising;
};
// GetLoaderCooking gives out the address of this one object, so callers do not own it and all
// share its allocator and output.
LoaderCooking gCooking;

// Makes the kit's controller manager on the first createController and then forwards to it. Unlike
// the SDK and cooking it has no lock or atomic, so one manager must not be used from several
// threads at once.
class LoaderControllerManager final : public NxControllerManager
{
public:
    explicit LoaderControllerManager(NxUserAllocator* allocator) : m_Allocator(allocator) {}
    ~LoaderControllerManager() override
    {
        // Uses the table that made the manager, kept in m_Kit, because gModule may have been reset
        // by a new installation since then.
        if (m_Real != nullptr && m_Kit->releaseControllerManager != nullptr)
            m_Kit->releaseControllerManager(*m_Real);
    }
    NxController* createController(NxScene* scene, const NxCapsuleControllerDesc& desc) override
    {
        NxControllerManager* real = Realise();
        if (real == nullptr)
            return nullptr;
        // The kit's manager places controllers in the kit's scenes.
        if (auto* loaderScene = dynamic_cast<LoaderScene*>(scene))
        {
            scene = loaderScene->Realise();
            if (scene == nullptr)
                return nullptr;
        }
        return real->createController(scene, desc);
    }
    void releaseController(NxController& controller) override
    {
        if (m_Real != nullptr)
            m_Real->releaseController(controller);
    }
    NxU32 getNbControllers() const override { return m_Real != nullptr ? m_Real->getNbControllers() : 0; }

private:
    NxControllerManager* Realise()
    {
        // After a failure m_Real is null, so this one return serves both the finished and the
        // failed case.
        if (m_Real != nullptr || m_Failed)
            return m_Real;
        const NxPhysicsKit* kit = LoadModule();
        if (kit != nullptr && kit->createControllerManager != nullptr)
        {
            m_Kit = kit;
            m_Real = kit->createControllerManager(m_Allocator);
        }
        // Covers a missing module, a table without this function and a function that returned
        // null; none of them is tried again by this manager.
        m_Failed = m_Real == nullptr;
        return m_Real;
    }

    NxUserAllocator* const m_Allocator;
    const NxPhysicsKit* m_Kit = nullptr;
    NxControllerManager* m_Real = nullptr;
    bool m_Failed = false;
};

NxPhysicsSDK* CreateLoaderSDK(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* output,
                              const NxPhysicsSDKDesc& desc)
{
    // Checked first and without touching the module. Both refusals report through the caller's
    // stream, which may be null, since no SDK exists yet to report for it.
    if (version != NX_PHYSICS_SDK_VERSION)
    {
        if (output != nullptr)
            output->reportError(NXE_INVALID_PARAMETER, "Physics SDK version mismatch", __FILE__, __LINE__);
        return nullptr;
    }
    if (gLoaderSDK != nullptr)
    {
        if (output != nullptr)
            output->reportError(NXE_INVALID_OPERATION, "A physics SDK already exists", __FILE__, __LINE__);
        return nullptr;
    }
    gLoaderSDK = new LoaderSDK(version, allocator, output, desc);
    return gLoaderSDK;
}

NxCookingInterface* GetLoaderCooking(NxU32 version)
{
    return version == NX_PHYSICS_SDK_VERSION ? &gCooking : nullptr;
}

NxControllerManager* CreateLoaderControllerManager(NxUserAllocator* allocator)
{
    return new LoaderControllerManager(allocator);
}

void ReleaseLoaderControllerManager(NxControllerManager& manager)
{
    // The cast is unchecked, so the manager must come from CreateLoaderControllerManager. Its
    // destructor then releases the kit's manager.
    delete static_cast<LoaderControllerManager*>(&manager);
}

// The values are matched to NxPhysicsKit's members by position, so their order must follow that
// struct.
const NxPhysicsKit kLoaderKit = {CreateLoaderSDK, GetLoaderCooking, CreateLoaderControllerManager,
                                 ReleaseLoaderControllerManager};
} // namespace

// Points the loader at a module and makes its functions the installed kit; nothing is loaded yet.
// An empty path means the module beside the executable. SDKs and controller managers that already
// exist keep the kit objects they have.
void InstallPhysicsKitLoader(const std::string& modulePath)
{
    {
        std::lock_guard<std::mutex> lock(gModule.mutex);
        gModule.path = modulePath;
        // Lets LoadModule look again, also after an earlier failure. The block ends the lock here,
        // before the cooking is reset and the kit installed.
        gModule.tried = false;
        gModule.kit = nullptr;
    }
    gCooking.Reset();
    InstallPhysicsKit(&kLoaderKit);
}

bool IsPhysicsKitModuleLoaded()
{
    // Only looks and never loads: the answer is false before the first need for the kit, after a
    // failed load and after a new installation. While another thread is loading, this waits for
    // the outcome.
    std::lock_guard<std::mutex> lock(gModule.mutex);
    return gModule.kit != nullptr;
}
