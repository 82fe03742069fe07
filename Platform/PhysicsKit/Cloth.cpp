/*
 * Runs cloth as a Bullet soft body, with nodes from the mesh's vertices, links along its edges and
 * faces from its triangles. Setters change both the kept description m_Desc and the body.
 * PrepareStep comes before the world step, moving pinned vertices and adding forces; FinishStep
 * comes after it, applies pins, constraints, tearing and sleep, and copies the result into the
 * caller's buffers. Two lists must grow and shrink with Bullet's arrays: m_AnchorTearable with the
 * anchors and m_Parents with the nodes. The scene functions create and release cloths and count
 * references to their mesh.
 */
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletSoftBody/btSoftBodyInternals.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
// Edges of this length or less get no link, and its square is the area a triangle must exceed, so
// no link has a rest length near zero.
const float kSmallestLength = 1e-6f;

bool Finite(float v)
{
    return std::isfinite(v);
}

// The node's point, or a stride's worth of floats, from a caller's buffer.
btVector3 ReadPoint(const void* buffer, NxU32 stride, size_t i)
{
    // The stride is in bytes, so the offset is taken on a char pointer before the cast to float.
    const auto* p = reinterpret_cast<const float*>(static_cast<const char*>(buffer) + i * stride);
    return btVector3(p[0], p[1], p[2]);
}

void WritePoint(void* buffer, NxU32 stride, size_t i, const btVector3& v)
{
    auto* p = reinterpret_cast<float*>(static_cast<char*>(buffer) + i * stride);
    p[0] = float(v.x());
    p[1] = float(v.y());
    p[2] = float(v.z());
}

void WriteIndex(void* buffer, NxU32 stride, bool sixteenBit, size_t i, NxU32 value)
{
    char* at = static_cast<char*>(buffer) + i * stride;
    if (sixteenBit)
        *reinterpret_cast<NxU16*>(at) = NxU16(value);
    else
        *reinterpret_cast<NxU32*>(at) = value;
}

// Works for a node inside the body's own m_nodes: the array is contiguous, so the distance from
// its first element is the index.
int NodeIndex(const btSoftBody& body, const btSoftBody::Node* node)
{
    return int(node - &body.m_nodes[0]);
}
} // namespace

// Expects a description and mesh that createCloth has checked. Order matters: nodes come before
// links, stretching links before ApplyBendingLinks, which reads them, and faces before
// ApplyCollisions, which may build clusters from them.
KitCloth::KitCloth(KitScene& scene, const NxClothDesc& desc)
    : m_Scene(scene), m_Mesh(static_cast<KitClothMesh*>(desc.clothMesh)), m_Desc(desc),
      m_WakeCounter(desc.wakeUpCounter)
{
    userData = desc.userData;
    // The nodes live in world space, so the pose is worked into the points here, once.
    const btTransform pose = ToBt(desc.globalPose);
    const size_t vertexCount = m_Mesh->m_Positions.size() / 3;
    std::vector<btVector3> points(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i)
        points[i] = pose * btVector3(m_Mesh->m_Positions[3 * i], m_Mesh->m_Positions[3 * i + 1],
                                     m_Mesh->m_Positions[3 * i + 2]);
    // Node masses from the area of their triangles; a vertex on no triangle
    // keeps a small mass so that it never becomes a pinned point.
    std::vector<btScalar> masses(vertexCount, 0);
    const std::vector<uint16_t>& indices = m_Mesh->m_Indices;
    std::vector<bool> faceKept(indices.size() / 3, false);
    double totalArea = 0;
    for (size_t f = 0; f + 2 < indices.size(); f += 3)
    {
        const btVector3& a = points[indices[f]];
        const btVector3& b = points[indices[f + 1]];
        const btVector3& c = points[indices[f + 2]];
        const btScalar area = (b - a).cross(c - a).length() * btScalar(0.5);
        // Written as "not greater" so that a NaN area is refused too. A repeated index would link
        // a node to itself.
        if (!(area > kSmallestLength * kSmallestLength) || indices[f] == indices[f + 1] ||
            indices[f + 1] == indices[f + 2] || indices[f] == indices[f + 2])
            continue;
        faceKept[f / 3] = true;
        totalArea += area;
        // Each corner takes a third of the triangle's mass: area 0.5 at density 0.3 adds 0.05 to
        // each of the three.
        for (int k = 0; k < 3; ++k)
            masses[indices[f + size_t(k)]] += area * desc.density / 3;
    }
    // One hundredth of the mean vertex mass, but at least 0.000001. An area of 1 at density 1 over
    // 100 vertices has a mean of 0.01 and so a floor of 0.0001. With no area at all the floor is
    // 0.001.
    const btScalar smallest =
        btScalar(std::max(1e-6, totalArea > 0 ? totalArea * desc.density / double(vertexCount) * 0.01 : 1e-3));
    for (btScalar& m : masses)
        m = std::max(m, smallest);

    btSoftBodyWorldInfo& info = m_Scene.World().getWorldInfo();
    // With no nodes yet (but its default material): room is reserved first.
    m_Body = std::make_unique<btSoftBody>(&info, 0, nullptr, nullptr);
    m_Body->setUserPointer(this);
    // Room for tearing up front: nodes never move in memory, so the node
    // tree, anchors and links keep pointing at their nodes.
    const size_t faces = indices.size() / 3;
    const bool tearable = m_Mesh->m_Tearable;
    // The caller's buffers set the room if they are given, though not below what the mesh needs.
    // Otherwise a tearable mesh gets double: 100 vertices leave room for 200. TearLinks stops at
    // these limits.
    m_VertexRoom = NxU32(desc.meshData.verticesPosBegin != nullptr ? std::max<size_t>(desc.meshData.maxVertices, vertexCount)
                                                                   : vertexCount * (tearable ? 2 : 1));
    m_FaceRoom = NxU32(desc.meshData.indicesBegin != nullptr ? std::max<size_t>(desc.meshData.maxIndices / 3, faces)
                                                             : faces * (tearable ? 2 : 1));
    m_Body->m_nodes.reserve(int(m_VertexRoom) + 2);
    m_Body->m_faces.reserve(int(m_FaceRoom) + 4);
    for (size_t i = 0; i < vertexCount; ++i)
        m_Body->appendNode(points[i], masses[i]);

    // Stretching links on the edges of the kept triangles.
    double restSum = 0;
    int restCount = 0;
    for (size_t f = 0; f < faces; ++f)
    {
        if (!faceKept[f])
            continue;
        const int n[3] = {indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]};
        for (int k = 0; k < 3; ++k)
        {
            // Neighbouring triangles share an edge, and checkLink keeps it from being linked
            // twice.
            const int a = n[k], b = n[(k + 1) % 3];
            if (m_Body->checkLink(a, b) || (points[size_t(a)] - points[size_t(b)]).length() <= kSmallestLength)
                continue;
            m_Body->appendLink(a, b);
            restSum += m_Body->m_links[m_Body->m_links.size() - 1].m_rl;
            ++restCount;
        }
        m_Body->appendFace(n[0], n[1], n[2]);
    }
    m_MeanRestLength = restCount > 0 ? float(restSum / restCount) : 0.0f;
    // Each vertex starts as its own parent; TearLinks appends entries for the vertices it makes.
    m_Parents.resize(vertexCount);
    for (size_t i = 0; i < vertexCount; ++i)
        m_Parents[i] = NxU32(i);

    // The first material serves the stretching links and the second the bending links, so one
    // stiffness can change without the other.
    m_Body->m_materials[0]->m_kLST = desc.stretchingStiffness;
    m_BendMaterial = m_Body->appendMaterial();
    m_BendMaterial->m_kLST = desc.bendingStiffness;
    ApplyBendingLinks();
    // Bullet shuffles the links and faces here, so their order no longer follows the mesh and
    // nothing may rely on it.
    m_Body->randomizeConstraints();
    m_Body->m_cfg.piterations = int(std::max<NxU32>(desc.solverIterations, 1));
    // Damping and pressure act while their flags are set. m_Desc keeps the values either way, so
    // setFlags can bring them back.
    m_Body->m_cfg.kDP = (desc.flags & NX_CLF_DAMPING) ? desc.dampingCoefficient : 0;
    m_Body->m_cfg.kDF = desc.friction;
    m_Body->m_cfg.kPR = (desc.flags & NX_CLF_PRESSURE) ? desc.pressure : 0;
    m_Body->getCollisionShape()->setMargin(desc.thickness);
    m_Scene.World().addSoftBody(m_Body.get());
    ApplyCollisions();
    ApplyActivation();
    // Fills the caller's buffers at once, so they hold the starting shape before a first step.
    WriteOutput();
}

// The world holds a plain pointer to the body, so the body is taken out before it is destroyed.
KitCloth::~KitCloth()
{
    if (m_Body)
        m_Scene.World().removeSoftBody(m_Body.get());
    m_Body.reset();
}

// Can be called repeatedly, since it returns when bending is off or bending links exist. Bullet
// takes a link's rest length from the node positions at that moment, so links made by a later flag
// change rest in the cloth's current shape.
void KitCloth::ApplyBendingLinks()
{
    if ((m_Desc.flags & NX_CLF_BENDING) == 0 || m_Desc.bendingStiffness <= 0)
        return;
    for (int i = 0; i < m_Body->m_links.size(); ++i)
        if (m_Body->m_links[i].m_bbending)
            return; // made once
    // Vertices two edges apart (and not one) are tied by a bending link.
    const int nodes = m_Body->m_nodes.size();
    std::vector<std::vector<int>> neighbours(static_cast<size_t>(nodes));
    // No bending link exists at this point, so these are neighbours along stretching links alone.
    for (int i = 0; i < m_Body->m_links.size(); ++i)
    {
        const int a = NodeIndex(*m_Body, m_Body->m_links[i].m_n[0]);
        const int b = NodeIndex(*m_Body, m_Body->m_links[i].m_n[1]);
        neighbours[size_t(a)].push_back(b);
        neighbours[size_t(b)].push_back(a);
    }
    std::vector<std::pair<int, int>> pairs;
    for (int a = 0; a < nodes; ++a)
    {
        // near holds the direct neighbours and far the vertices one edge beyond them. The
        // triangles 0-1-2 and 2-1-3 share the edge 1-2, so 0 and 3 become a pair.
        std::unordered_set<int> near(neighbours[size_t(a)].begin(), neighbours[size_t(a)].end());
        std::unordered_set<int> far;
        // Taking c above a yields each pair once and keeps a vertex from being paired with itself.
        for (int b : neighbours[size_t(a)])
            for (int c : neighbours[size_t(b)])
                if (c > a && near.count(c) == 0)
                    far.insert(c);
        for (int c : far)
            pairs.emplace_back(a, c);
    }
    // The sets have no fixed order; sorting makes the links of a given mesh go in the same order
    // each time.
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [a, c] : pairs)
    {
        if ((m_Body->m_nodes[a].m_x - m_Body->m_nodes[c].m_x).length() <= kSmallestLength)
            continue;
        m_Body->appendLink(a, c, m_BendMaterial);
        m_Body->m_links[m_Body->m_links.size() - 1].m_bbending = 1;
    }
}

void KitCloth::ApplyCollisions()
{
    // SDF_RS is Bullet's test of soft body nodes against rigid shapes, and CL_SELF its test of the
    // body's clusters against each other.
    int collisions = 0;
    if ((m_Desc.flags & NX_CLF_DISABLE_COLLISION) == 0)
        collisions |= btSoftBody::fCollision::SDF_RS;
    if (m_Desc.flags & NX_CLF_SELFCOLLISION)
    {
        // Clusters are made on first need and kept. Their number is an eighth of the faces, held
        // between 1 and 64: 200 faces ask for 25, 4 for 1 and 1000 for 64.
        if (m_Body->m_clusters.size() == 0)
            m_Body->generateClusters(std::max(1, std::min(64, m_Body->m_faces.size() / 8)));
        collisions |= btSoftBody::fCollision::CL_SELF;
    }
    m_Body->m_cfg.collisions = collisions;
}

// Bullet's ordinary setActivationState does not leave DISABLE_SIMULATION, so the state is forced.
void KitCloth::ApplyActivation()
{
    m_Body->forceActivationState(Simulated() ? ACTIVE_TAG : DISABLE_SIMULATION);
}

void KitCloth::setThickness(float thickness)
{
    if (!Finite(thickness) || thickness < 0)
        return KIT_ERROR("Cloth thickness must not be negative");
    m_Desc.thickness = thickness;
    m_Body->getCollisionShape()->setMargin(thickness);
}

void KitCloth::setSelfCollisionThickness(float thickness)
{
    if (!Finite(thickness) || thickness < 0)
        return KIT_ERROR("Cloth self-collision thickness must not be negative");
    m_Desc.selfCollisionThickness = thickness;
}

void KitCloth::setBendingStiffness(float stiffness)
{
    if (!Finite(stiffness) || stiffness < 0 || stiffness > 1)
        return KIT_ERROR("Cloth bending stiffness must lie in [0, 1]");
    // Stored before ApplyBendingLinks, which makes no links while the stiffness is 0; the first
    // value above 0 can thus create them.
    m_Desc.bendingStiffness = stiffness;
    m_BendMaterial->m_kLST = (m_Desc.flags & NX_CLF_BENDING) ? stiffness : 0;
    ApplyBendingLinks();
}

void KitCloth::setStretchingStiffness(float stiffness)
{
    if (!Finite(stiffness) || stiffness < 0 || stiffness > 1)
        return KIT_ERROR("Cloth stretching stiffness must lie in [0, 1]");
    m_Desc.stretchingStiffness = stiffness;
    m_Body->m_materials[0]->m_kLST = stiffness;
    // Bullet works out link constants from the stiffness in advance, and this flag makes it do so
    // again.
    m_Body->m_bUpdateRtCst = true;
}

void KitCloth::setDampingCoefficient(float damping)
{
    if (!Finite(damping) || damping < 0 || damping > 1)
        return KIT_ERROR("Cloth damping must lie in [0, 1]");
    m_Desc.dampingCoefficient = damping;
    m_Body->m_cfg.kDP = (m_Desc.flags & NX_CLF_DAMPING) ? damping : 0;
}

void KitCloth::setFriction(float friction)
{
    if (!Finite(friction) || friction < 0 || friction > 1)
        return KIT_ERROR("Cloth friction must lie in [0, 1]");
    m_Desc.friction = friction;
    m_Body->m_cfg.kDF = friction;
}

void KitCloth::setPressure(float pressure)
{
    if (!Finite(pressure) || pressure < 0)
        return KIT_ERROR("Cloth pressure must not be negative");
    m_Desc.pressure = pressure;
    m_Body->m_cfg.kPR = (m_Desc.flags & NX_CLF_PRESSURE) ? pressure : 0;
}

// The factor is a ratio of current to rest length: 1.5 lets a link of 0.2 stretch to 0.3. At 1 or
// below, links would tear at rest.
void KitCloth::setTearFactor(float factor)
{
    if (!Finite(factor) || factor <= 1)
        return KIT_ERROR("Cloth tear factor must be greater than 1");
    m_Desc.tearFactor = factor;
}

// TearAttachments uses this as a stretch ratio for pinned vertices and turns it into a distance
// for anchors.
void KitCloth::setAttachmentTearFactor(float factor)
{
    if (!Finite(factor) || factor <= 1)
        return KIT_ERROR("Cloth attachment tear factor must be greater than 1");
    m_Desc.attachmentTearFactor = factor;
}

void KitCloth::setCollisionResponseCoefficient(float coefficient)
{
    if (!Finite(coefficient) || coefficient < 0)
        return KIT_ERROR("Cloth collision response must not be negative");
    m_Desc.collisionResponseCoefficient = coefficient;
}

void KitCloth::setAttachmentResponseCoefficient(float coefficient)
{
    if (!Finite(coefficient) || coefficient < 0 || coefficient > 1)
        return KIT_ERROR("Cloth attachment response must lie in [0, 1]");
    m_Desc.attachmentResponseCoefficient = coefficient;
}

void KitCloth::setExternalAcceleration(const NxVec3& acceleration)
{
    if (!acceleration.isFinite())
        return KIT_ERROR("Cloth acceleration must be finite");
    m_Desc.externalAcceleration = acceleration;
}

// Replaces the whole flag set. Values whose flag is off stay in m_Desc, and existing bending links
// stay in the body with a stiffness of 0.
void KitCloth::setFlags(NxU32 flags)
{
    const NxU32 before = m_Desc.flags;
    // A cloth's mesh decides whether it can tear at all.
    if ((flags & NX_CLF_TEARABLE) && !m_Mesh->m_Tearable)
        flags &= ~NxU32(NX_CLF_TEARABLE);
    // Stored before the calls below, which read the flags from m_Desc.
    m_Desc.flags = flags;
    m_Body->m_cfg.kDP = (flags & NX_CLF_DAMPING) ? m_Desc.dampingCoefficient : 0;
    m_Body->m_cfg.kPR = (flags & NX_CLF_PRESSURE) ? m_Desc.pressure : 0;
    m_BendMaterial->m_kLST = (flags & NX_CLF_BENDING) ? m_Desc.bendingStiffness : 0;
    if ((flags & NX_CLF_BENDING) && !(before & NX_CLF_BENDING))
        ApplyBendingLinks();
    m_Body->m_bUpdateRtCst = true;
    ApplyCollisions();
    ApplyActivation();
}

// A negative time counts as 0, and one that is not finite gives the description's own
// wakeUpCounter.
void KitCloth::wakeUp(float wakeCounterValue)
{
    m_Sleeping = false;
    m_WakeCounter = Finite(wakeCounterValue) ? std::max(wakeCounterValue, 0.0f) : m_Desc.wakeUpCounter;
    ApplyActivation();
}

// Velocities are cleared so that the cloth does not carry on with its old motion when it wakes.
void KitCloth::putToSleep()
{
    m_Sleeping = true;
    m_WakeCounter = 0;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        m_Body->m_nodes[i].m_v.setZero();
    ApplyActivation();
}

bool KitCloth::Touches(const KitShape& shape) const
{
    if (!KitScene::TakesPartInCollision(shape) || (shape.m_Flags & (NX_TRIGGER_ENABLE | NX_SF_DISABLE_COLLISION)))
        return false;
    return m_Scene.getGroupCollisionFlag(m_Desc.collisionGroup, shape.m_Group);
}

// Ties each vertex inside the shape to the shape's body, with a Bullet anchor for a two-way
// attachment or a Pin for a one-way one. The vertices are chosen by where they are at the time of
// the call; if none is inside, nothing is attached and no error is raised.
void KitCloth::attachToShape(const NxShape* shape, NxU32 attachmentFlags)
{
    if (shape == nullptr)
        return KIT_ERROR("Cloth attachment needs a shape");
    KitShape* kit = nullptr;
    // The face is looked up by address in this scene's actors, so a shape from another scene is
    // refused.
    for (KitActor* actor : m_Scene.m_Actors)
        for (KitShape* candidate : actor->m_Shapes)
            if (&candidate->m_Face == shape)
                kit = candidate;
    if (kit == nullptr)
        return KIT_ERROR("Cloth attachment shape is not in the cloth's scene");
    if (kit->m_Collision == nullptr || !kit->m_Collision->isConvex())
        return; // only solid convex shapes hold vertices
    const btTransform world = kit->WorldTransform();
    const auto* convex = static_cast<const btConvexShape*>(kit->m_Collision);
    btRigidBody* body = kit->m_Actor.m_Body.get();
    // Inside, give or take rounding: a sheet touching a box is not hung on it.
    const btScalar reach = btScalar(1e-3);
    const bool tearable = (attachmentFlags & NX_CLOTH_ATTACHMENT_TEARABLE) != 0;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btGjkEpaSolver2::sResults results;
        // The point is moved into the shape's own space, which is why the shape gets an identity
        // transform. The distance is negative inside.
        const btVector3 local = world.invXform(m_Body->m_nodes[i].m_x);
        const btScalar distance = btGjkEpaSolver2::SignedDistance(local, 0, convex, btTransform::getIdentity(), results);
        // With a reach of 0.001 a vertex 0.0005 outside is held and one 0.005 outside is not. A
        // NaN distance is skipped as well.
        if (!(distance <= reach))
            continue;
        if (attachmentFlags & NX_CLOTH_ATTACHMENT_TWOWAY)
        {
            // Bullet's anchor pulls both ways.
            m_Body->appendAnchor(i, body, true, 1);
            // Pushed together with the anchor so that both lists share an index, which
            // RemoveAnchor relies on.
            m_AnchorTearable.push_back(tearable);
            continue;
        }
        // One way: the vertex is carried by the body and weighs nothing to it.
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // The pin keeps the vertex's place in body space and its inverse mass, which RemovePin
        // puts back. With an inverse mass of 0 the solver does not move the vertex.
        m_Pins.push_back({i, body, body->getWorldTransform().inverse() * node.m_x, node.m_im, tearable});
        node.m_im = 0;
        m_Body->m_bUpdateRtCst = true;
        // findLinearSearch returns the size when the body is absent, so each body is entered once.
        if (m_Body->m_collisionDisabledObjects.findLinearSearch(body) == m_Body->m_collisionDisabledObjects.size())
            m_Body->m_collisionDisabledObjects.push_back(body);
    }
}

// Fills the gap with the last anchor instead of shifting the rest. The callers walk from the end
// down, so the anchor that lands in the gap has been looked at already.
void KitCloth::RemoveAnchor(int index)
{
    btSoftBody::Node* node = m_Body->m_anchors[index].m_node;
    const int last = m_Body->m_anchors.size() - 1;
    m_Body->m_anchors.swap(index, last);
    m_Body->m_anchors.pop_back();
    m_AnchorTearable[size_t(index)] = m_AnchorTearable[size_t(last)];
    m_AnchorTearable.pop_back();
    // A node can have several anchors, so its attached mark is cleared with the last of them.
    bool still = false;
    for (int i = 0; i < m_Body->m_anchors.size(); ++i)
        still = still || m_Body->m_anchors[i].m_node == node;
    if (!still)
        node->m_battach = 0;
}

void KitCloth::RemovePin(size_t index)
{
    m_Body->m_nodes[m_Pins[index].node].m_im = m_Pins[index].inverseMass;
    // Link constants depend on the inverse masses of both ends, so they must be worked out again.
    m_Body->m_bUpdateRtCst = true;
    m_Pins.erase(m_Pins.begin() + long(index));
}

// Has to run while the actor still has its body, since pins and anchors are matched by the body's
// address.
void KitCloth::ActorReleased(const KitActor* actor)
{
    for (size_t i = m_Pins.size(); i-- > 0;)
        if (m_Pins[i].body == actor->m_Body.get())
            RemovePin(i);
    for (int i = m_Body->m_anchors.size(); i-- > 0;)
        if (m_Body->m_anchors[i].m_body == actor->m_Body.get())
            RemoveAnchor(i);
    // The body no longer exists to be left out of the cloth's collisions.
    m_Body->m_collisionDisabledObjects.remove(actor->m_Body.get());
}

// Places the vertices without adding motion: the previous position m_q is set as well and the
// velocity cleared. A point that is not finite leaves its vertex alone. The least stride, 12
// bytes, is three floats.
void KitCloth::setPositions(const void* buffer, NxU32 byteStride)
{
    if (buffer == nullptr || byteStride < 12)
        return KIT_ERROR("Cloth positions need a buffer with a stride of at least 12 bytes");
    const int count = std::min<int>(m_Body->m_nodes.size(), int(m_Parents.size()));
    for (int i = 0; i < count; ++i)
    {
        const btVector3 x = ReadPoint(buffer, byteStride, size_t(i));
        if (!std::isfinite(x.x()) || !std::isfinite(x.y()) || !std::isfinite(x.z()))
            continue;
        m_Body->m_nodes[i].m_x = m_Body->m_nodes[i].m_q = x;
        m_Body->m_nodes[i].m_v.setZero();
    }
    m_Body->updateBounds();
}

namespace
{
// Up to count finite points of the buffer; a point that is not finite
// keeps the one stored before (or zero).
void ReadPoints(std::vector<btVector3>& points, const void* buffer, NxU32 stride, size_t count)
{
    points.resize(count, btVector3(0, 0, 0));
    for (size_t i = 0; i < count; ++i)
    {
        const btVector3 x = ReadPoint(buffer, stride, i);
        if (std::isfinite(x.x()) && std::isfinite(x.y()) && std::isfinite(x.z()))
            points[i] = x;
    }
}
} // namespace

void KitCloth::setConstrainPositions(const void* buffer, NxU32 byteStride)
{
    if (buffer == nullptr || byteStride < 12)
        return KIT_ERROR("Cloth constrain positions need a buffer with a stride of at least 12 bytes");
    // Kept for comparison with the new targets. A target that moved by more than 0.000001 wakes
    // the cloth, and so does one beyond the old size, as on the first call.
    const std::vector<btVector3> before = m_ConstrainPositions;
    ReadPoints(m_ConstrainPositions, buffer, byteStride, size_t(m_Body->m_nodes.size()));
    // Targets on the move wake a sleeping cloth.
    if (m_Sleeping && (m_Desc.flags & NX_CLF_STATIC) == 0)
        for (size_t i = 0; i < m_ConstrainPositions.size(); ++i)
            if (i >= before.size() || (m_ConstrainPositions[i] - before[i]).length2() > 1e-12f)
            {
                wakeUp(m_Desc.wakeUpCounter);
                break;
            }
}

void KitCloth::setConstrainNormals(const void* buffer, NxU32 byteStride)
{
    if (buffer == nullptr || byteStride < 12)
        return KIT_ERROR("Cloth constrain normals need a buffer with a stride of at least 12 bytes");
    ReadPoints(m_ConstrainNormals, buffer, byteStride, size_t(m_Body->m_nodes.size()));
}

void KitCloth::setConstrainCoefficients(const NxClothConstrainCoefficients* coefficients, NxU32 byteStride)
{
    if (coefficients == nullptr || byteStride < sizeof(NxClothConstrainCoefficients))
        return KIT_ERROR("Cloth constrain coefficients need a buffer with a stride of at least 16 bytes");
    // One entry is read per current node, and tearing adds nodes, so the buffer has to cover those
    // too.
    const size_t count = size_t(m_Body->m_nodes.size());
    m_ConstrainCoefficients.resize(count);
    const char* bytes = reinterpret_cast<const char*>(coefficients);
    for (size_t i = 0; i < count; ++i)
        std::memcpy(&m_ConstrainCoefficients[i], bytes + i * byteStride, sizeof(NxClothConstrainCoefficients));
}

// Moves vertices back within their limits after a step. The lowest of the three sizes is used, so
// vertices that have no target or coefficients yet stay free.
void KitCloth::ApplyConstraints(float dt)
{
    const size_t count = std::min({size_t(m_Body->m_nodes.size()), m_ConstrainPositions.size(),
                                   m_ConstrainCoefficients.size()});
    for (size_t i = 0; i < count; ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        const NxClothConstrainCoefficients& c = m_ConstrainCoefficients[i];
        const btVector3& target = m_ConstrainPositions[i];
        btVector3 x = node.m_x;
        if (i < m_ConstrainNormals.size() && c.collisionSphereDistance > 0 && c.collisionSphereRadius > 0 &&
            std::isfinite(c.collisionSphereRadius + c.collisionSphereDistance))
        {
            const btVector3& normal = m_ConstrainNormals[i];
            if (normal.length2() > 1e-12f)
            {
                // The sphere lies behind the target, and a vertex inside it is pushed out to its
                // surface. With the target at the origin, normal +y, distance 0.1 and radius 1,
                // the centre is at y = -1.1, and a vertex at y = -0.5 moves to y = -0.1.
                const btVector3 centre =
                    target - normal.normalized() * (c.collisionSphereDistance + c.collisionSphereRadius);
                const btVector3 out = x - centre;
                const btScalar distance = out.length();
                if (distance < c.collisionSphereRadius)
                    x = centre + (distance > 1e-9f ? out / distance : normal.normalized()) * c.collisionSphereRadius;
            }
        }
        // Comes after the sphere and so has the last word. With a limit of 0.2, a vertex 0.5 away
        // is brought to 0.2 from the target. A limit of 0 puts it on the target, and a negative or
        // infinite one does nothing.
        if (c.maxDistance >= 0 && std::isfinite(c.maxDistance))
        {
            const btVector3 away = x - target;
            const btScalar distance = away.length();
            if (distance > c.maxDistance)
                x = distance > 1e-9f ? target + away * (c.maxDistance / distance) : target;
        }
        if (x != node.m_x)
        {
            // The velocity follows from the corrected move since m_q, the position at the start of
            // the step. Otherwise the vertex would keep the speed that took it past its limit.
            node.m_x = x;
            if (dt > 0)
                node.m_v = (x - node.m_q) / dt;
        }
    }
}

void KitCloth::PrepareStep()
{
    if (m_Sleeping)
    {
        // A body it hangs from moving wakes it.
        const float threshold = std::sqrt(std::max(m_Scene.m_SDK.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.0f));
        for (int i = 0; i < m_Body->m_anchors.size(); ++i)
            if (m_Body->m_anchors[i].m_body->getLinearVelocity().length() > threshold)
            {
                wakeUp(m_Desc.wakeUpCounter);
                break;
            }
    }
    if (!Simulated())
        return;
    // Pinned vertices move with their bodies through the step.
    for (const Pin& pin : m_Pins)
    {
        // The velocity is that of the body at this very point, turning included, and not just that
        // of its centre.
        btSoftBody::Node& node = m_Body->m_nodes[pin.node];
        node.m_x = pin.body->getWorldTransform() * pin.local;
        node.m_v = pin.body->getVelocityInLocalPoint(node.m_x - pin.body->getWorldTransform().getOrigin());
    }
    btVector3 acceleration = ToBt(m_Desc.externalAcceleration);
    // Bullet adds the world's gravity to soft bodies itself, so without the flag an equal push the
    // other way cancels it: gravity (0, -10, 0) adds (0, 10, 0).
    if ((m_Desc.flags & NX_CLF_GRAVITY) == 0)
        acceleration -= m_Scene.World().getWorldInfo().m_gravity;
    if (acceleration.isZero())
        return;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[i];
        // Force is mass times acceleration, and 1 / m_im is the mass. Pinned vertices, at 0, are
        // skipped to avoid dividing by zero.
        if (node.m_im > 0)
            node.m_f += acceleration / node.m_im;
    }
}

void KitCloth::TearAttachments()
{
    // A pinned vertex lets go when an edge from it stretches past the
    // attachment tear factor.
    for (size_t p = m_Pins.size(); p-- > 0;)
    {
        if (!m_Pins[p].tearable)
            continue;
        const btSoftBody::Node* node = &m_Body->m_nodes[m_Pins[p].node];
        for (int i = 0; i < m_Body->m_links.size(); ++i)
        {
            const btSoftBody::Link& link = m_Body->m_links[i];
            if (link.m_bbending || (link.m_n[0] != node && link.m_n[1] != node) || link.m_rl <= 0)
                continue;
            if ((link.m_n[0]->m_x - link.m_n[1]->m_x).length() > btScalar(m_Desc.attachmentTearFactor) * link.m_rl)
            {
                RemovePin(p);
                break;
            }
        }
    }
    // Anchors are judged by how far the vertex has drifted from its hold point. A factor of 1.5
    // and a mean rest length of 0.1 allow 0.05. The 0.01 keeps the limit above zero for a cloth
    // without links.
    const btScalar limit = btScalar((m_Desc.attachmentTearFactor - 1) * std::max(m_MeanRestLength, 0.01f));
    for (int i = m_Body->m_anchors.size(); i-- > 0;)
    {
        if (!m_AnchorTearable[size_t(i)])
            continue;
        const btSoftBody::Anchor& anchor = m_Body->m_anchors[i];
        const btVector3 held = anchor.m_body->getWorldTransform() * anchor.m_local;
        if ((anchor.m_node->m_x - held).length() > limit)
            RemoveAnchor(i);
    }
}

// Splits overstretched edges at their middle, the most stretched first, so that these get whatever
// room is left.
void KitCloth::TearLinks()
{
    // Holds node indices and not links, because cutLink changes the link array while the
    // candidates are worked through.
    struct Candidate
    {
        btScalar stretch;
        int a, b;
    };
    std::vector<Candidate> candidates;
    const btScalar factor = btScalar(m_Desc.tearFactor);
    for (int i = 0; i < m_Body->m_links.size(); ++i)
    {
        const btSoftBody::Link& link = m_Body->m_links[i];
        if (link.m_bbending || link.m_rl <= 0)
            continue;
        const btScalar length = (link.m_n[0]->m_x - link.m_n[1]->m_x).length();
        if (length > factor * link.m_rl)
            candidates.push_back({length / link.m_rl, NodeIndex(*m_Body, link.m_n[0]), NodeIndex(*m_Body, link.m_n[1])});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& x, const Candidate& y) { return x.stretch > y.stretch; });
    for (const Candidate& c : candidates)
    {
        // A cut adds two vertices and one triangle per triangle on the edge;
        // it stops when the receive buffers could not take them.
        int sharing = 0;
        // An edge inside the sheet lies on two triangles and one at the rim on one, so a cut needs
        // room for two or one more faces.
        for (int f = 0; f < m_Body->m_faces.size(); ++f)
        {
            const btSoftBody::Face& face = m_Body->m_faces[f];
            int found = 0;
            for (int k = 0; k < 3; ++k)
            {
                const int n = NodeIndex(*m_Body, face.m_n[k]);
                found += (n == c.a || n == c.b) ? 1 : 0;
            }
            sharing += found == 2 ? 1 : 0;
        }
        if (NxU32(m_Body->m_nodes.size()) + 2 > m_VertexRoom ||
            NxU32(m_Body->m_faces.size() + sharing) > m_FaceRoom)
            break;
        btSoftBody::Node* first = &m_Body->m_nodes[0];
        // These are inverse masses, read before the cut because cutLink gives its new nodes a mass
        // of its own.
        const btScalar massA = m_Body->m_nodes[c.a].m_im, massB = m_Body->m_nodes[c.b].m_im;
        // When nothing was cut no nodes were added, and m_Parents must not grow either.
        if (!m_Body->cutLink(c.a, c.b, btScalar(0.5)))
            continue;
        btAssert(first == &m_Body->m_nodes[0]);
        (void)first;
        const int added = m_Body->m_nodes.size();
        // The two new vertices weigh what their sides weigh, and remember them.
        m_Body->m_nodes[added - 2].m_im = massA;
        m_Body->m_nodes[added - 1].m_im = massB;
        // Pushed in the order of the new nodes, which keeps m_Parents as long as m_nodes. A parent
        // can itself be a vertex that an earlier tear added.
        m_Parents.push_back(NxU32(c.a));
        m_Parents.push_back(NxU32(c.b));
        m_Body->m_bUpdateRtCst = true;
    }
}

void KitCloth::FinishStep(float dt)
{
    // A skinned cloth's receive buffers are refilled with targets between
    // steps: asleep, it still shows where it rests.
    if (!Simulated())
    {
        if (!m_ConstrainPositions.empty())
            WriteOutput();
        return;
    }
    // The bodies moved during the step, so pinned vertices are set again to where their bodies
    // ended up.
    for (const Pin& pin : m_Pins)
        m_Body->m_nodes[pin.node].m_x = pin.body->getWorldTransform() * pin.local;
    ApplyConstraints(dt);
    // Tearing follows the pins and constraints, so it measures the corrected edge lengths.
    if (m_Desc.flags & NX_CLF_TEARABLE)
        TearLinks();
    TearAttachments();
    // Slow for as long as the wake counter lasts: asleep.
    const float threshold = m_Desc.sleepLinearVelocity >= 0
                                ? m_Desc.sleepLinearVelocity
                                : std::sqrt(std::max(m_Scene.m_SDK.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED), 0.0f));
    btScalar fastest = 0;
    for (int i = 0; i < m_Body->m_nodes.size(); ++i)
        fastest = std::max(fastest, m_Body->m_nodes[i].m_v.length());
    if (fastest < threshold)
    {
        // Counts slow time: from a counter of 0.4, steps of 0.02 put the cloth to sleep after
        // about 20 slow ones in a row. A single fast step starts the count again.
        m_WakeCounter -= dt;
        if (m_WakeCounter <= 0)
            putToSleep();
    }
    else
        m_WakeCounter = m_Desc.wakeUpCounter;
    WriteOutput();
}

// Writes through the pointers kept in m_Desc.meshData, so the caller's buffers must last as long
// as the cloth. Null pointers are skipped, and counts are cut to the limits the caller gave.
void KitCloth::WriteOutput()
{
    NxMeshData& out = m_Desc.meshData;
    const int nodes = m_Body->m_nodes.size();
    const NxU32 vertices = std::min<NxU32>(NxU32(nodes), out.maxVertices);
    if (out.verticesPosBegin != nullptr)
        for (NxU32 i = 0; i < vertices; ++i)
            WritePoint(out.verticesPosBegin, out.verticesPosByteStride, i, m_Body->m_nodes[int(i)].m_x);
    if (out.verticesNormalBegin != nullptr)
    {
        // Area-weighted face normals; a vertex on no triangle (or only on
        // degenerate ones) gets zero, never NaN.
        std::vector<btVector3> normals(size_t(nodes), btVector3(0, 0, 0));
        for (int f = 0; f < m_Body->m_faces.size(); ++f)
        {
            const btSoftBody::Face& face = m_Body->m_faces[f];
            // The cross product's length is twice the triangle's area, so adding it unscaled does
            // the weighting.
            const btVector3 n = (face.m_n[1]->m_x - face.m_n[0]->m_x).cross(face.m_n[2]->m_x - face.m_n[0]->m_x);
            for (int k = 0; k < 3; ++k)
                normals[size_t(NodeIndex(*m_Body, face.m_n[k]))] += n;
        }
        for (NxU32 i = 0; i < vertices; ++i)
        {
            btVector3 n = normals[i];
            const btScalar length = n.length();
            n = length > btScalar(1e-12) && std::isfinite(length) ? n / length : btVector3(0, 0, 0);
            WritePoint(out.verticesNormalBegin, out.verticesNormalByteStride, i, n);
        }
    }
    if (out.numVerticesPtr != nullptr)
        *out.numVerticesPtr = vertices;
    const bool sixteen = (out.flags & NX_MDF_16_BIT_INDICES) != 0;
    // Rounds down to whole triangles: room for 10 indices gives 3 triangles and 9 indices.
    const NxU32 triangles = std::min<NxU32>(NxU32(m_Body->m_faces.size()), out.maxIndices / 3);
    if (out.indicesBegin != nullptr)
        for (NxU32 f = 0; f < triangles; ++f)
            for (int k = 0; k < 3; ++k)
                WriteIndex(out.indicesBegin, out.indicesByteStride, sixteen, 3 * f + NxU32(k),
                           NxU32(NodeIndex(*m_Body, m_Body->m_faces[int(f)].m_n[k])));
    if (out.numIndicesPtr != nullptr)
        *out.numIndicesPtr = out.indicesBegin != nullptr ? triangles * 3 : 0;
    const NxU32 parents = std::min<NxU32>(NxU32(m_Parents.size()), out.maxParentIndices);
    // Parent indices are written in the same width as the triangle indices.
    if (out.parentIndicesBegin != nullptr)
        for (NxU32 i = 0; i < parents; ++i)
            WriteIndex(out.parentIndicesBegin, out.parentIndicesByteStride, sixteen, i, m_Parents[i]);
    if (out.numParentIndicesPtr != nullptr)
        *out.numParentIndicesPtr = out.parentIndicesBegin != nullptr ? parents : 0;
}

NxCloth* KitScene::createCloth(const NxClothDesc& desc)
{
    if (!desc.isValid())
    {
        KIT_ERROR("Cloth description is not valid");
        return nullptr;
    }
    auto* mesh = static_cast<KitClothMesh*>(desc.clothMesh);
    // The mesh is looked up by address before m_Released is read, so a pointer unknown to the SDK
    // is not followed here.
    if (std::find(m_SDK.m_ClothMeshes.begin(), m_SDK.m_ClothMeshes.end(), mesh) == m_SDK.m_ClothMeshes.end() ||
        mesh->m_Released)
    {
        KIT_ERROR("Cloth mesh is not one of the SDK's");
        return nullptr;
    }
    auto* cloth = new KitCloth(*this, desc);
    // Counted after the cloth is made; releaseCloth gives the reference back.
    ++mesh->m_References;
    m_Cloths.push_back(cloth);
    m_ClothFaces.push_back(cloth);
    return cloth;
}

void KitScene::releaseCloth(NxCloth& cloth)
{
    auto found = std::find(m_Cloths.begin(), m_Cloths.end(), static_cast<KitCloth*>(&cloth));
    if (found == m_Cloths.end())
        return KIT_ERROR("Cloth is not in this scene");
    // m_ClothFaces has the same order as m_Cloths. Its entry goes first, while found is still
    // valid for working out the index.
    m_ClothFaces.erase(m_ClothFaces.begin() + (found - m_Cloths.begin()));
    KitCloth* kit = *found;
    m_Cloths.erase(found);
    // Read before the delete, and given up after it, so the mesh outlasts the cloth that uses it.
    KitClothMesh* mesh = kit->m_Mesh;
    delete kit;
    m_SDK.Unreference(mesh);
}

// The soft body world caches distances by shape address. Without this call a new shape at the same
// address could be given the old one's distances. A null shape or a scene without a world is
// ignored.
void KitScene::ForgetCollisionShape(btCollisionShape* shape)
{
    if (shape != nullptr && m_World)
        m_World->getWorldInfo().m_sparsesdf.RemoveReferences(shape);
}
