/*
 * Creates the one physics SDK a process may have at a time and routes Bullet's memory through it.
 * The engine reaches CreateSDK through the kPlatformKit table, and gSDK then serves the allocator
 * hooks, the error reports and GetKitSDK. The SDK owns its scenes and meshes: a mesh released
 * while still referenced stays alive until its last Unreference. The conversions between the kit's
 * vectors and poses and Bullet's are here too.
 */
#include <LinearMath/btAlignedAllocator.h>

#include <cmath>

#include "Platform/PhysicsKit/KitObjects.h"
#include "Platform/PhysicsKit/PlatformPhysicsKit.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
KitSDK* gSDK = nullptr;

// Bullet allocates through the SDK's allocator; between SDKs through the
// same label, so a block may outlive the SDK that took it.
void* BulletAlloc(size_t size, int alignment)
{
    if (gSDK != nullptr && gSDK->m_Allocator != nullptr && alignment <= 16)
        return gSDK->m_Allocator->malloc(size);
    return MallocWithLabel(size, size_t(alignment), kMemPhysicsId);
}

void BulletFree(void* memory)
{
    if (memory == nullptr)
        return;
    if (gSDK != nullptr && gSDK->m_Allocator != nullptr)
        gSDK->m_Allocator->free(memory);
    else
        FreeWithLabel(memory, kMemPhysicsId);
}

// Returns null for a wrong version or while another SDK is alive. Both errors go to the output
// passed in, because KitReportError would reach the existing SDK's output or none at all.
NxPhysicsSDK* CreateSDK(NxU32 version, NxUserAllocator* allocator, NxUserOutputStream* output,
                        const NxPhysicsSDKDesc&)
{
    if (version != NX_PHYSICS_SDK_VERSION)
    {
        if (output != nullptr)
            output->reportError(NXE_INVALID_PARAMETER, "Physics SDK version mismatch", __FILE__, __LINE__);
        return nullptr;
    }
    if (gSDK != nullptr)
    {
        if (output != nullptr)
            output->reportError(NXE_INVALID_OPERATION, "A physics SDK already exists", __FILE__, __LINE__);
        return nullptr;
    }
    static bool hooked = false;
    // The hooks are Bullet globals and look up gSDK on every call, so setting them once serves
    // later SDKs as well.
    if (!hooked)
    {
        btAlignedAllocSetCustomAligned(BulletAlloc, BulletFree);
        hooked = true;
    }
    // The allocator and output are kept as raw pointers, so both must outlive the SDK.
    gSDK = new KitSDK(allocator, output);
    return gSDK;
}

}
NxCookingInterface* GetCookingLibImpl(NxU32 version);
NxControllerManager* CreateKitControllerManager(NxUserAllocator* allocator);
void ReleaseKitControllerManager(NxControllerManager& manager);
namespace
{

const NxPhysicsKit kPlatformKit = {CreateSDK, GetCookingLibImpl, CreateKitControllerManager,
                                   ReleaseKitControllerManager};
}

const NxPhysicsKit& GetPlatformPhysicsKit()
{
    return kPlatformKit;
}

void InstallPlatformPhysicsKit()
{
    InstallPhysicsKit(&kPlatformKit);
}

KitSDK* GetKitSDK()
{
    return gSDK;
}

// The message is dropped when there is no SDK or it was created without an output.
void KitReportError(const char* message, const char* file, int line)
{
    if (gSDK != nullptr && gSDK->m_Output != nullptr)
        gSDK->m_Output->reportError(NXE_INVALID_PARAMETER, message, file, line);
}

btVector3 ToBt(const NxVec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

NxVec3 FromBt(const btVector3& v)
{
    return NxVec3(v.x(), v.y(), v.z());
}

btTransform ToBt(const NxMat34& pose)
{
    const auto& m = pose.M.m;
    // Both matrices are given row by row, so nothing is transposed; FromBt reads back by the same
    // row and column.
    btMatrix3x3 basis(m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]);
    return btTransform(basis, ToBt(pose.t));
}

NxMat34 FromBt(const btTransform& transform)
{
    NxMat34 pose;
    const btMatrix3x3& basis = transform.getBasis();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pose.M.m[r][c] = basis[r][c];
    pose.t = FromBt(transform.getOrigin());
    return pose;
}

// The sleep time is a Bullet global, so it applies to every world in the process.
KitSDK::KitSDK(NxUserAllocator* allocator, NxUserOutputStream* output) : m_Allocator(allocator), m_Output(output)
{
    // Bodies slow enough for this long go to sleep: the wake counter.
    gDeactivationTime = 0.4f;
}

KitSDK::~KitSDK()
{
    // Scenes go before meshes, because a scene being destroyed calls Unreference on its cloths'
    // meshes. releaseScene takes each scene off the list, which ends the loop.
    while (!m_Scenes.empty())
        releaseScene(*m_Scenes.back());
    for (KitTriangleMesh* mesh : m_TriangleMeshes)
        delete mesh;
    for (KitConvexMesh* mesh : m_ConvexMeshes)
        delete mesh;
    for (KitHeightField* field : m_HeightFields)
        delete field;
    for (KitClothMesh* mesh : m_ClothMeshes)
        delete mesh;
    for (KitCCDSkeleton* skeleton : m_Skeletons)
        delete skeleton;
}

void KitSDK::release()
{
    // gSDK is cleared only after the delete, so the blocks Bullet frees while the scenes are torn
    // down still go back to this SDK's allocator.
    delete this;
    gSDK = nullptr;
}

bool KitSDK::setParameter(NxParameter parameter, float value)
{
    char message[96];
    // Set fills the message when it refuses a value, and that text is what gets reported.
    if (m_Parameters.Set(parameter, value, message, sizeof(message)))
        return true;
    KIT_ERROR(message);
    return false;
}

float KitSDK::getParameter(NxParameter parameter) const
{
    return m_Parameters.Get(parameter);
}

NxScene* KitSDK::createScene(const NxSceneDesc& desc)
{
    if (!desc.gravity.isFinite())
    {
        KIT_ERROR("Scene gravity is not finite");
        return nullptr;
    }
    auto* scene = new KitScene(*this, desc);
    m_Scenes.push_back(scene);
    return scene;
}

void KitSDK::releaseScene(NxScene& scene)
{
    // A scene that is not in the list is ignored.
    for (size_t i = 0; i < m_Scenes.size(); ++i)
        if (m_Scenes[i] == &scene)
        {
            m_Scenes.erase(m_Scenes.begin() + long(i));
            delete static_cast<KitScene*>(&scene);
            return;
        }
}

NxTriangleMesh* KitSDK::createTriangleMesh(NxStream& stream)
{
    KitTriangleMesh* mesh = LoadTriangleMesh(stream);
    // A stream that fails to load gives null, which is returned but never listed.
    if (mesh != nullptr)
        m_TriangleMeshes.push_back(mesh);
    return mesh;
}

NxConvexMesh* KitSDK::createConvexMesh(NxStream& stream)
{
    KitConvexMesh* mesh = LoadConvexMesh(stream);
    if (mesh != nullptr)
        m_ConvexMeshes.push_back(mesh);
    return mesh;
}

namespace
{
template <class Mesh>
void ReleaseMesh(std::vector<Mesh*>& meshes, Mesh* mesh)
{
    for (size_t i = 0; i < meshes.size(); ++i)
        if (meshes[i] == mesh)
        {
            // A mesh in use is only marked. With two references, the release sets m_Released, the
            // first Unreference leaves one, and the second reaches zero and deletes it.
            if (mesh->m_References > 0)
            {
                mesh->m_Released = true;
                return;
            }
            meshes.erase(meshes.begin() + long(i));
            delete mesh;
            return;
        }
}

template <class Mesh>
void UnreferenceMesh(std::vector<Mesh*>& meshes, Mesh* mesh)
{
    // The count stops at zero. A mesh nobody released stays listed at zero references and can be
    // used again.
    if (mesh->m_References > 0)
        --mesh->m_References;
    if (mesh->m_References == 0 && mesh->m_Released)
        ReleaseMesh(meshes, mesh);
}
}

void KitSDK::releaseTriangleMesh(NxTriangleMesh& mesh)
{
    ReleaseMesh(m_TriangleMeshes, static_cast<KitTriangleMesh*>(&mesh));
}

void KitSDK::releaseConvexMesh(NxConvexMesh& mesh)
{
    ReleaseMesh(m_ConvexMeshes, static_cast<KitConvexMesh*>(&mesh));
}

NxClothMesh* KitSDK::createClothMesh(NxStream& stream)
{
    KitClothMesh* mesh = LoadClothMesh(stream);
    if (mesh != nullptr)
        m_ClothMeshes.push_back(mesh);
    return mesh;
}

void KitSDK::releaseClothMesh(NxClothMesh& mesh)
{
    ReleaseMesh(m_ClothMeshes, static_cast<KitClothMesh*>(&mesh));
}

void KitSDK::Unreference(KitTriangleMesh* mesh)
{
    UnreferenceMesh(m_TriangleMeshes, mesh);
}

void KitSDK::Unreference(KitConvexMesh* mesh)
{
    UnreferenceMesh(m_ConvexMeshes, mesh);
}

void KitSDK::Unreference(KitClothMesh* mesh)
{
    UnreferenceMesh(m_ClothMeshes, mesh);
}
