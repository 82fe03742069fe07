// Continuous collision. A shape may carry a skeleton: a small closed mesh
// around its origin. A fast body's step is swept afterwards with, for each
// such shape, the largest sphere inside its skeleton; when a sphere meets a
// shape the body may touch on its way, the body goes back to that moment
// (less the kit's CCD epsilon) and keeps its velocity, so that the next
// step's contacts stop it instead of letting it pass through.

#include <algorithm>
#include <cmath>
#include <map>

#include "Platform/PhysicsKit/KitObjects.h"

namespace
{
// Each edge of a closed mesh is shared by exactly two triangles.
bool IsClosed(const std::vector<NxU32>& triangles)
{
    std::map<std::pair<NxU32, NxU32>, int> edges;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        for (int e = 0; e < 3; ++e)
        {
            const NxU32 a = triangles[t + size_t(e)], b = triangles[t + size_t((e + 1) % 3)];
            ++edges[{std::min(a, b), std::max(a, b)}];
        }
    for (const auto& edge : edges)
        if (edge.second != 2)
            return false;
    return !edges.empty();
}

// The distance from the origin to the nearest face plane; 0 when the origin
// is not on the inner side of every face (the side of the points' centre,
// whichever way a face is wound) or a face is degenerate.
btScalar InnerRadius(const std::vector<btVector3>& points, const std::vector<NxU32>& triangles)
{
    btVector3 centre(0, 0, 0);
    for (const btVector3& point : points)
        centre += point;
    centre /= btScalar(points.size());
    btScalar radius = BT_LARGE_FLOAT;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const btVector3& a = points[triangles[t]];
        const btVector3 normal = (points[triangles[t + 1]] - a).cross(points[triangles[t + 2]] - a);
        const btScalar length = normal.length();
        if (!(length > 0))
            return 0;
        const btScalar origin = -a.dot(normal) / length, inside = (centre - a).dot(normal) / length;
        if (origin * inside <= 0)
            return 0;
        radius = std::min(radius, btFabs(origin));
    }
    return radius;
}

// The nearest shape in front of a sweep that the swept shape may touch:
// not its own body, a moving body only with dynamic-against-dynamic sweeps,
// and never one that only slides along or leaves the surface.
class SweepResult : public btCollisionWorld::ClosestConvexResultCallback
{
public:
    SweepResult(const KitShape& swept, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), m_Swept(swept), m_Motion(to - from)
    {
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const btRigidBody* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (body == nullptr || body == m_Swept.m_Actor.m_Body.get())
            return false;
        const KitActor* other = static_cast<const KitActor*>(body->getUserPointer());
        if (other == nullptr)
            return false;
        if (other->m_Dynamic && !other->IsKinematic() && (m_Swept.m_Flags & NX_SF_DYNAMIC_DYNAMIC_CCD) == 0)
            return false;
        for (const KitShape* shape : other->m_Shapes)
            if (m_Swept.m_Actor.m_Scene.ShapesCollide(m_Swept, *shape))
                return true;
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        if (normal.dot(m_Motion) >= 0)
            return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const KitShape& m_Swept;
    btVector3 m_Motion;
};

btTransform Between(const btTransform& from, const btTransform& to, btScalar fraction)
{
    btTransform between;
    between.setOrigin(from.getOrigin().lerp(to.getOrigin(), fraction));
    between.setRotation(from.getRotation().slerp(to.getRotation(), fraction));
    return between;
}
} // namespace

NxCCDSkeleton* KitSDK::createCCDSkeleton(const NxSimpleTriangleMesh& mesh)
{
    if (mesh.points == nullptr || mesh.triangles == nullptr || mesh.pointStrideBytes < 12 ||
        mesh.triangleStrideBytes < 12 || mesh.numVertices < 4 || mesh.numTriangles < 4)
    {
        KIT_ERROR("A CCD skeleton needs at least four points and four triangles");
        return nullptr;
    }
    auto skeleton = std::make_unique<KitCCDSkeleton>();
    const unsigned char* points = static_cast<const unsigned char*>(mesh.points);
    for (NxU32 i = 0; i < mesh.numVertices; ++i)
    {
        float p[3];
        std::memcpy(p, points + size_t(i) * mesh.pointStrideBytes, sizeof(p));
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        {
            KIT_ERROR("A CCD skeleton's points must be finite");
            return nullptr;
        }
        skeleton->m_Points.emplace_back(p[0], p[1], p[2]);
    }
    const unsigned char* triangles = static_cast<const unsigned char*>(mesh.triangles);
    for (NxU32 t = 0; t < mesh.numTriangles; ++t)
    {
        NxU32 corners[3];
        std::memcpy(corners, triangles + size_t(t) * mesh.triangleStrideBytes, sizeof(corners));
        for (NxU32 corner : corners)
        {
            if (corner >= mesh.numVertices)
            {
                KIT_ERROR("A CCD skeleton's triangle names a point it does not have");
                return nullptr;
            }
            skeleton->m_Triangles.push_back(corner);
        }
    }
    skeleton->m_InnerRadius = InnerRadius(skeleton->m_Points, skeleton->m_Triangles);
    if (!IsClosed(skeleton->m_Triangles) || !(skeleton->m_InnerRadius > 0))
    {
        KIT_ERROR("A CCD skeleton must be a closed mesh around its shape's origin");
        return nullptr;
    }
    m_Skeletons.push_back(skeleton.release());
    return m_Skeletons.back();
}

void KitSDK::releaseCCDSkeleton(NxCCDSkeleton& skeleton)
{
    auto found = std::find(m_Skeletons.begin(), m_Skeletons.end(), &skeleton);
    if (found == m_Skeletons.end())
        return KIT_ERROR("Released a CCD skeleton the SDK does not have");
    KitCCDSkeleton* kit = *found;
    m_Skeletons.erase(found);
    // Shapes still sweeping it go back to discrete collision.
    while (!kit->m_Users.empty())
        (*kit->m_Users.begin())->SetSkeleton(nullptr);
    delete kit;
}

void KitShape::SetSkeleton(KitCCDSkeleton* skeleton)
{
    if (m_Skeleton != nullptr)
        m_Skeleton->m_Users.erase(this);
    m_Skeleton = skeleton;
    if (m_Skeleton != nullptr)
        m_Skeleton->m_Users.insert(this);
}

void KitScene::SweepContinuousBodies()
{
    const btScalar epsilon = std::max(0.0f, m_SDK.getParameter(NX_CCD_EPSILON));
    for (KitActor* actor : m_Actors)
    {
        if (!actor->m_Sweeps || !actor->m_Body->isActive())
            continue;
        const btTransform start = actor->m_StepStart;
        const btTransform end = actor->m_Body->getWorldTransform();
        const btTransform toActor = actor->m_CenterOfMass.inverse();
        btScalar first = 1;
        for (const KitShape* shape : actor->m_Shapes)
        {
            if (shape->m_Skeleton == nullptr || (shape->m_Flags & (NX_TRIGGER_ENABLE | NX_SF_DISABLE_COLLISION)))
                continue;
            const btScalar radius = shape->m_Skeleton->m_InnerRadius;
            const btTransform from = start * toActor * shape->m_LocalPose;
            const btTransform to = end * toActor * shape->m_LocalPose;
            const btScalar distance = (to.getOrigin() - from.getOrigin()).length();
            // Within its own sphere's reach, or below the body's threshold,
            // the step's discrete contacts see everything on the way.
            if (distance <= radius || distance <= actor->m_CCDMotionThreshold)
                continue;
            btSphereShape sphere(radius);
            SweepResult result(*shape, from.getOrigin(), to.getOrigin());
            btTransform sweepFrom = btTransform::getIdentity(), sweepTo = btTransform::getIdentity();
            sweepFrom.setOrigin(from.getOrigin());
            sweepTo.setOrigin(to.getOrigin());
            m_World->convexSweepTest(&sphere, sweepFrom, sweepTo, result);
            if (result.hasHit())
                first = std::min(first, std::max(btScalar(0), result.m_closestHitFraction - epsilon / distance));
        }
        if (first >= 1)
            continue;
        const btTransform back = Between(start, end, first);
        actor->m_Body->setWorldTransform(back);
        actor->m_Body->setInterpolationWorldTransform(back);
        m_World->updateSingleAabb(actor->m_Body.get());
    }
}
