/*
 * Links a kit cloth to the skinned buffers of a renderer it does not own. Create builds the cloth
 * and registers it with the renderer; SetUpSkinnedBuffers then feeds skinned vertices in as
 * constraints and remembers the buffers, and WriteBackSkinnedVertices puts the simulated vertices
 * into them. The two share the simulated arrays, the vertex remap and the back rotation, so the
 * hand-over must come first. LateUpdate turns the root's motion into an acceleration and moves the
 * blend weight that SetCoefficients applies. The buffer pointers are borrowed: Create, Cleanup,
 * disabling and the write-back itself forget them.
 */
#include "Runtime/Physics/SkinnedCloth.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// The stride is in bytes: index 2 with stride 24 reads at byte 48. Copying the bytes works for an
// interleaved buffer whatever its alignment, where a cast to Vector3f would not be guaranteed to.
Vector3f ReadVector(const uint8_t* base, size_t index, size_t stride)
{
    Vector3f v;
    std::memcpy(&v, base + index * stride, sizeof v);
    return v;
}

void WriteVector(uint8_t* base, size_t index, size_t stride, const Vector3f& v)
{
    std::memcpy(base + index * stride, &v, sizeof v);
}

const TimeManager* Time()
{
    return static_cast<const TimeManager*>(GetManagerPtrByIndex(kTimeManagerSlot));
}
} // namespace

namespace Ardyn
{
// Weight 0 with target 1 and time 0.1 means that a new cloth starts with its maximum distances
// scaled to zero and is let loose over a tenth of a second.
SkinnedCloth::SkinnedCloth(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_BlendWeight(0), m_BlendTarget(1), m_BlendTime(0.1f), m_ResetPositions(true),
      m_SkinnedPositions(nullptr), m_SkinnedNormals(nullptr), m_SkinnedTangents(nullptr), m_Stride(0),
      m_LastRootPosition(0, 0, 0), m_LastRootMotion(0, 0, 0), m_WorldVelocityScale(0.5f),
      m_WorldAccelerationScale(1)
{
    // Stays in use until a hand-over finds a root transform, so the write-back then leaves the
    // vectors unturned.
    m_BackRotation.SetIdentity();
}

SkinnedCloth::~SkinnedCloth()
{
    // The renderer lets go of this component before the base goes. In a
    // batch the game object and the renderer may be gone already: the
    // clean-up finds the renderer by its ID.
    Cleanup();
}

// The blend state is not transferred, so a loaded cloth fades in from the constructor's values.
// The coefficient count may differ from the mesh: SetCoefficients adjusts it.
template <class TransferFunction> void SkinnedCloth::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_WorldVelocityScale, "m_WorldVelocityScale");
    transfer.Transfer(m_WorldAccelerationScale, "m_WorldAccelerationScale");
    transfer.Transfer(m_Coefficients, "m_Coefficients", 1);
}

void SkinnedCloth::Reset()
{
    Super::Reset();
    m_WorldVelocityScale = 0.5f;
    m_WorldAccelerationScale = 1;
}

SkinnedMeshRenderer* SkinnedCloth::GetRenderer() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    return gameObject != nullptr
               ? static_cast<SkinnedMeshRenderer*>(gameObject->GetComponentOfClass(ClassID::SkinnedMeshRenderer))
               : nullptr;
}

Vector3f SkinnedCloth::RootPosition(SkinnedMeshRenderer& renderer) const
{
    Transform* root = renderer.GetRootBoneOrTransform();
    return root != nullptr ? root->GetPosition() : Vector3f(0, 0, 0);
}

// Builds from scratch, letting go of the old cloth and renderer link first. Without a renderer or
// mesh it stops there, with no cloth.
void SkinnedCloth::Create()
{
    Cleanup();
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return;
    // Starts the motion history at the present position, so the first LateUpdate does not take the
    // distance from an old position for speed.
    m_LastRootPosition = RootPosition(*renderer);
    m_LastRootMotion = Vector3f(0, 0, 0);
    renderer->SetSkinnedCloth(static_cast<Object*>(this));
    m_LinkedRendererID = renderer->GetInstanceID();
    m_Mesh = mesh;
    if (!SetupMeshData(false, true, 1))
        return;
    NxClothDesc desc;
    FillClothDesc(desc, false);
    desc.flags |= NX_CLF_DISABLE_COLLISION;
    PhysicsManager* manager = GetPhysicsManager();
    CreateInScene(manager != nullptr ? manager->GetClothScene() : nullptr, desc);
    // Has to follow CreateInScene: without a kit cloth SetCoefficients only resizes the records.
    SetCoefficients();
    m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
    m_Stride = 0;
}

// Can run repeatedly, as Create and the destructor both call it: the link ID is zeroed after use,
// and the renderer is released only while it still names this cloth, so another cloth that took
// its place stays registered.
void SkinnedCloth::Cleanup()
{
    Super::Cleanup();
    if (m_LinkedRendererID != 0)
    {
        Object* linked = FindObjectForInstanceID(m_LinkedRendererID);
        if (SkinnedMeshRenderer* renderer = dynamic_cast<SkinnedMeshRenderer*>(linked))
            if (renderer->GetSkinnedCloth() == static_cast<Object*>(this))
                renderer->SetSkinnedCloth(nullptr);
        m_LinkedRendererID = 0;
    }
    m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
    m_Stride = 0;
}

void SkinnedCloth::SetCoefficients()
{
    // Added vertices get default records and surplus records are dropped. This happens even
    // without a kit cloth, so that the list matches the simulated vertices.
    m_Coefficients.resize(m_MeshData.m_SimulatedVertexCount);
    if (m_Cloth == nullptr || m_Coefficients.empty())
        return;
    static_assert(sizeof(ClothConstrainCoefficients) == sizeof(NxClothConstrainCoefficients));
    // At full weight the records go to the kit as they are, 16 bytes apart (four floats). The cast
    // needs the same field order as well as the same size; the assertion checks the size alone.
    if (m_BlendWeight == 1)
    {
        m_Cloth->setConstrainCoefficients(reinterpret_cast<const NxClothConstrainCoefficients*>(m_Coefficients.data()),
                                          16);
        return;
    }
    std::vector<NxClothConstrainCoefficients> blended(m_Coefficients.size());
    for (size_t i = 0; i < blended.size(); ++i)
    {
        const ClothConstrainCoefficients& c = m_Coefficients[i];
        // Only the maximum distance is scaled: 0.05 at weight 0.5 lets a vertex stray 0.025, and
        // at weight 0 the distance is 0. The stored records keep their full values, so repeated
        // blending does not wear them down.
        blended[i] = {c.maxDistance * m_BlendWeight, c.maxDistanceBias, c.collisionSphereRadius,
                      c.collisionSphereDistance};
    }
    m_Cloth->setConstrainCoefficients(blended.data(), 16);
}

void SkinnedCloth::SetUpSkinnedBuffers(void* positions, void* normals, void* tangents, size_t stride)
{
    if (positions == nullptr || stride < sizeof(Vector3f))
        return;
    SkinnedMeshRenderer* renderer = GetRenderer();
    Mesh* current = renderer != nullptr ? renderer->GetMesh() : nullptr;
    Mesh* built = m_Mesh.Resolve();
    // An exchanged or changed mesh is built anew first.
    if (current != built || (built != nullptr && built->GetVertexCount() != m_MeshData.m_VertexRemap.size()))
        Create();
    if (renderer != nullptr)
        if (Transform* root = renderer->GetRootBoneOrTransform())
            QuaternionToMatrix3x3(Conjugate(root->GetRotation()), m_BackRotation);

    const uint8_t* sourcePositions = static_cast<const uint8_t*>(positions);
    const uint8_t* sourceNormals = static_cast<const uint8_t*>(normals);
    const size_t simulated = m_MeshData.m_SimulatedPositions.size();
    for (size_t i = 0; i < m_MeshData.m_VertexRemap.size(); ++i)
    {
        const size_t target = m_MeshData.m_VertexRemap[i];
        // The remap leads from a mesh vertex to a simulated one. Targets outside the simulated
        // array are skipped; where several mesh vertices share a target, the last one read wins.
        if (target >= simulated)
            continue;
        m_MeshData.m_SimulatedPositions[target] = ReadVector(sourcePositions, i, stride);
        if (sourceNormals != nullptr && target < m_MeshData.m_SimulatedNormals.size())
            m_MeshData.m_SimulatedNormals[target] = ReadVector(sourceNormals, i, stride);
    }
    if (m_Cloth != nullptr)
    {
        // After construction or enabling, the particles are placed on the skinned pose once. Later
        // hand-overs only move the constraints, as placing the particles again would wipe out the
        // simulated motion.
        if (m_ResetPositions)
        {
            m_ResetPositions = false;
            m_Cloth->setPositions(m_MeshData.m_SimulatedPositions.data(), sizeof(Vector3f));
        }
        m_Cloth->setConstrainPositions(m_MeshData.m_SimulatedPositions.data(), sizeof(Vector3f));
        if (sourceNormals != nullptr && !m_MeshData.m_SimulatedNormals.empty())
            m_Cloth->setConstrainNormals(m_MeshData.m_SimulatedNormals.data(), sizeof(Vector3f));
    }
    m_Stride = int32_t(stride);
    const PhysicsManager* manager = GetPhysicsManager();
    m_HandOverUpdate = manager != nullptr ? manager->GetClothUpdateCount() : 0;
    // Stored last because Create, which may have run above, clears these pointers.
    m_SkinnedPositions = static_cast<uint8_t*>(positions);
    m_SkinnedNormals = static_cast<uint8_t*>(normals);
    m_SkinnedTangents = static_cast<uint8_t*>(tangents);
}

void SkinnedCloth::WriteBackSkinnedVertices()
{
    if (m_SkinnedPositions == nullptr)
        return;
    // Only the step that follows the hand-over writes, once: the buffers are
    // then forgotten.
    const PhysicsManager* manager = GetPhysicsManager();
    // A hand-over recorded at count 7 is dropped once the count reads 8, without touching memory
    // the renderer may have released.
    if (manager == nullptr || manager->GetClothUpdateCount() != m_HandOverUpdate)
    {
        m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
        return;
    }
    const size_t stride = size_t(m_Stride);
    // The smaller of the two counts bounds the loops below, so neither a shorter array nor a remap
    // entry beyond it is read out of range.
    const size_t simulated = std::min<size_t>(m_MeshData.m_SimulatedVertexCount, m_MeshData.m_SimulatedPositions.size());
    // Turns the vectors in place before they are spread over the mesh vertices. Doing it in the
    // loop below would turn a shared vertex once for every mesh vertex that uses it.
    for (size_t i = 0; i < simulated; ++i)
        m_MeshData.m_SimulatedPositions[i] = m_BackRotation.MultiplyVector3(m_MeshData.m_SimulatedPositions[i]);
    const size_t normals = std::min(simulated, m_MeshData.m_SimulatedNormals.size());
    for (size_t i = 0; i < normals; ++i)
        m_MeshData.m_SimulatedNormals[i] = m_BackRotation.MultiplyVector3(m_MeshData.m_SimulatedNormals[i]);
    const size_t vertices = m_MeshData.m_VertexRemap.size();
    for (size_t i = 0; i < vertices; ++i)
    {
        const size_t source = m_MeshData.m_VertexRemap[i];
        if (source < simulated)
            WriteVector(m_SkinnedPositions, i, stride, m_MeshData.m_SimulatedPositions[source]);
        if (m_SkinnedNormals != nullptr && source < normals)
            WriteVector(m_SkinnedNormals, i, stride, m_MeshData.m_SimulatedNormals[source]);
    }
    // Tangents are not simulated: the skinned ones are turned where they lie. Three floats are
    // rewritten, and whatever follows them in the vertex is kept.
    if (m_SkinnedTangents != nullptr)
        for (size_t i = 0; i < vertices; ++i)
            WriteVector(m_SkinnedTangents, i, stride,
                        m_BackRotation.MultiplyVector3(ReadVector(m_SkinnedTangents, i, stride)));
    m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
}

void SkinnedCloth::LateUpdate()
{
    const TimeManager* time = Time();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (m_Cloth != nullptr && renderer != nullptr)
    {
        const float u1 = ClothRandom::Float();
        const float u2 = ClothRandom::Float();
        const float u3 = ClothRandom::Float();
        // A frame of almost no length would give a huge or infinite factor, so 1 is used instead.
        const float inverse = delta > 1e-5f ? 1.0f / delta : 1.0f;
        const Vector3f p = RootPosition(*renderer);
        // This is the root's velocity negated, and d below therefore comes out as its true
        // acceleration. Starting from rest, a move of 0.2 along x in 0.1 s gives m.x = -2 and d.x
        // = 20.
        const Vector3f m = (m_LastRootPosition - p) * inverse;
        const Vector3f d = (m_LastRootMotion - m) * inverse;
        m_LastRootPosition = p;
        m_LastRootMotion = m;
        const Vector3f& r = m_RandomAcceleration;
        const float speed = Magnitude(m);
        // The random part is r * (1 - 2u): u = 0.25 gives half of r. The root's part is a drag
        // that grows with the square of its speed, minus its acceleration. With scales 0.5 and 1,
        // the move above adds -2 * 2 * 0.5 - 20 = -22 along x.
        const Vector3f acceleration =
            m_ExternalAcceleration +
            Vector3f(r.x * (1 - u1) - r.x * u1, r.y * (1 - u2) - r.y * u2, r.z * (1 - u3) - r.z * u3) +
            m * speed * m_WorldVelocityScale - d * m_WorldAccelerationScale;
        // A non-finite sum is not passed on, and the kit keeps the acceleration it had.
        if (IsFiniteVector(acceleration))
            m_Cloth->setExternalAcceleration(ToKit(acceleration));
    }
    else if (m_Cloth != nullptr)
    {
        // Nothing sets it afresh without a renderer: zero, which the cloth
        // scene's scaling keeps at zero.
        m_Cloth->setExternalAcceleration(NxVec3(0, 0, 0));
    }
    if (m_BlendWeight != m_BlendTarget)
    {
        if (m_BlendTime == 0)
            m_BlendWeight = m_BlendTarget;
        else
        {
            // With time 0.1 and a frame of 0.02 the weight moves by 0.2, so a full fade takes
            // about five frames. Clamping to the target makes the two exactly equal at the end,
            // which the comparison above relies on.
            const float change = delta / m_BlendTime;
            m_BlendWeight = m_BlendWeight < m_BlendTarget ? std::min(m_BlendWeight + change, m_BlendTarget)
                                                          : std::max(m_BlendWeight - change, m_BlendTarget);
        }
        SetCoefficients();
        // A fade down to zero ends by disabling the component, which also takes it off the
        // renderer.
        if (m_BlendWeight == 0 && m_BlendTarget == 0)
            SetEnabled(false);
    }
}

void SkinnedCloth::SetEnabled(bool value)
{
    if (value == GetEnabled())
        return;
    Super::SetEnabled(value);
    // A disabled cloth lets go of the renderer's buffers, which the renderer
    // may then free or move.
    if (!value)
        m_SkinnedPositions = m_SkinnedNormals = m_SkinnedTangents = nullptr;
    SkinnedMeshRenderer* renderer = GetRenderer();
    if (renderer == nullptr)
        return;
    if (!value)
    {
        if (renderer->GetSkinnedCloth() == static_cast<Object*>(this))
            renderer->SetSkinnedCloth(nullptr);
        return;
    }
    // Enabling overrides whatever SetBlend left: the fade starts again from zero and the next
    // hand-over places the particles afresh.
    m_BlendWeight = 0;
    m_BlendTarget = 1;
    m_BlendTime = 0.1f;
    m_ResetPositions = true;
    renderer->SetSkinnedCloth(static_cast<Object*>(this));
    // Movement made while the cloth was off must not count as speed in the next LateUpdate.
    m_LastRootPosition = RootPosition(*renderer);
    m_LastRootMotion = Vector3f(0, 0, 0);
}

void SkinnedCloth::Enlist()
{
    GetLateBehaviourManager().AddBehaviour(m_UpdateNode, -1);
}

void SkinnedCloth::Delist()
{
    GetLateBehaviourManager().RemoveBehaviour(m_UpdateNode);
}

IMPLEMENT_OBJECT_CLASS(SkinnedCloth)
} // namespace Ardyn
