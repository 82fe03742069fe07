/*
 * Emits particles from the shape module's types and checks where they start and which way they
 * point. EmitFromShape gives a system one common setup and runs a single short update, so that
 * positions and velocities still show what the shape chose. A table of predicates covers the cases
 * that need no mesh, while HandMadeMesh and UseMesh supply a small quad for the mesh placements,
 * always before the particles are emitted. Systems come from the fixture, which destroys them
 * after the test body has ended, and so after any mesh that is local to that body.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Tests/Particles/ParticleSimulationSupport.h"

using namespace ParticleTests;

namespace
{
// Wide enough to absorb the drift of the update itself: at speed 0.001 a particle moves at most
// 0.00003 in 0.03 s.
const float kEps = 1e-3f;
// 30 degrees in radians. It has to agree with the angle of 30 set in EmitFromShape, because the
// cone checks take their sine and cosine from it.
const float kDeg30 = 0.523598776f;

// Lengths of 1e-6 or less give the zero vector instead of a division by almost nothing, so a
// motionless particle fails the unit-length checks. The start speed of 0.001 is well above that
// limit.
Vector3f NormalizeSafe(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 1e-6f ? v / length : Vector3f(0, 0, 0);
}

// Distance from the z axis, along which the cones open.
float Radial(const Vector3f& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// A shape and what each new particle's start position p and direction d
// must satisfy.
struct ShapeCase
{
    const char* name;
    int type;
    bool randomDirection;
    // The lambdas stored here capture locals of the test by reference, so a case must not outlive
    // the test body that builds it.
    std::function<bool(const Vector3f& p, const Vector3f& d)> holds;
};

// Emits 300 nearly still particles from the shape.
void EmitFromShape(ParticleSystem& system, int type, bool randomDirection)
{
    // 10000 per second over the 0.03 s update below gives the 300 particles that the tests count.
    // The 5 s lifetime keeps any of them from dying in that time.
    system.GetEmissionModule().rate.SetScalar(10000.0f);
    system.GetInitialModule().startLifetime.SetScalar(5.0f);
    // Slow enough to leave the start position intact within kEps, but not zero, since Direction
    // recovers the aim from the velocity.
    system.GetInitialModule().startSpeed.SetScalar(0.001f);
    ShapeModule& shape = system.GetShapeModule();
    shape.enabled = true;
    shape.type = type;
    // The predicates repeat these dimensions as literals: radius 2, angle 30, length 3 and box
    // half-sizes 1, 2 and 3. Change both together.
    shape.radius = 2.0f;
    shape.angle = 30.0f;
    shape.length = 3.0f;
    shape.boxX = 2.0f, shape.boxY = 4.0f, shape.boxZ = 6.0f;
    shape.randomDirection = randomDirection;
    system.UpdateImmediate(0.03f, false, false, 0);
}

Vector3f Direction(const ParticleSystemParticles& particles, size_t i)
{
    return NormalizeSafe(particles.velocity[i]);
}
} // namespace

TEST_F(ParticleSimulation, EveryShapePlacesAndAimsItsParticles)
{
    const float s = std::sin(kDeg30), c = std::cos(kDeg30);
    auto unit = [](const Vector3f& d) { return std::fabs(Magnitude(d) - 1.0f) < kEps; };
    // The Magnitude(p) test comes before the division, so a particle at the centre, which has no
    // outward direction, counts as a failure.
    auto outward = [&](const Vector3f& p, const Vector3f& d) {
        return unit(d) && Magnitude(p) > kEps && Magnitude(d - p / Magnitude(p)) < kEps;
    };
    // Cone directions lean out by the angle in proportion to the distance from the axis.
    auto coneAim = [&](const Vector3f& p, const Vector3f& d) {
        // The 2.0 is the shape's radius. On the rim at x = 2 the direction is (0.5, 0, 0.866), a
        // lean of 30 degrees; at x = 1 it is (0.25, 0, 0.866) before normalizing, about 16
        // degrees; on the axis it is +z.
        const Vector3f expected = NormalizeSafe(Vector3f(s * p.x / 2.0f, s * p.y / 2.0f, c));
        return unit(d) && Magnitude(d - expected) < kEps;
    };
    const ShapeCase cases[] = {
        {"sphere", ShapeModule::kSphere, false,
         [&](const Vector3f& p, const Vector3f& d) { return Magnitude(p) <= 2.0f + kEps && outward(p, d); }},
        {"sphere shell", ShapeModule::kSphereShell, false,
         [&](const Vector3f& p, const Vector3f& d) { return std::fabs(Magnitude(p) - 2.0f) < kEps && outward(p, d); }},
        {"hemisphere", ShapeModule::kHemiSphere, false,
         [&](const Vector3f& p, const Vector3f& d) {
             return Magnitude(p) <= 2.0f + kEps && p.z >= -kEps && outward(p, d);
         }},
        {"hemisphere shell", ShapeModule::kHemiSphereShell, false,
         [&](const Vector3f& p, const Vector3f& d) {
             return std::fabs(Magnitude(p) - 2.0f) < kEps && p.z >= -kEps && outward(p, d);
         }},
        {"cone", ShapeModule::kCone, false,
         [&](const Vector3f& p, const Vector3f& d) {
             return std::fabs(p.z) < kEps && Radial(p) <= 2.0f + kEps && coneAim(p, d);
         }},
        {"cone shell", ShapeModule::kConeShell, false,
         [&](const Vector3f& p, const Vector3f& d) {
             return std::fabs(p.z) < kEps && std::fabs(Radial(p) - 2.0f) < kEps && coneAim(p, d);
         }},
        {"box", ShapeModule::kBox, false,
         [&](const Vector3f& p, const Vector3f& d) {
             // Full sizes 2, 4 and 6 centred on the origin give limits of 1, 2 and 3. The aim is
             // +z wherever in the box the particle starts.
             return std::fabs(p.x) <= 1.0f + kEps && std::fabs(p.y) <= 2.0f + kEps && std::fabs(p.z) <= 3.0f + kEps &&
                    Magnitude(d - Vector3f(0, 0, 1)) < kEps;
         }},
        {"cone volume", ShapeModule::kConeVolume, false,
         [&](const Vector3f& p, const Vector3f& d) {
             // Along its own direction from a point of the base disc.
             const float along = p.z / d.z;
             // Walks back along the direction to the plane z = 0. For a shell particle at z =
             // 2.598 with d.z = 0.866, along is 3; its distance from the axis, 3.5, shrinks by 3 *
             // 0.5 to the base radius 2.
             const Vector3f base = p - d * along;
             return unit(d) && d.z >= c - kEps && std::fabs(base.z) < kEps && Radial(base) <= 2.0f + kEps &&
                    along >= -kEps && along <= 3.0f + kEps;
         }},
        {"cone volume shell", ShapeModule::kConeVolumeShell, false,
         [&](const Vector3f& p, const Vector3f& d) {
             const float along = p.z / d.z;
             const Vector3f base = p - d * along;
             return unit(d) && std::fabs(d.z - c) < kEps && std::fabs(Radial(base) - 2.0f) < 2 * kEps &&
                    along >= -kEps && along <= 3.0f + kEps;
         }},
        {"mesh without a mesh", ShapeModule::kMesh, false,
         [&](const Vector3f& p, const Vector3f&) { return Magnitude(p) < kEps; }},
        {"sphere, random direction", ShapeModule::kSphere, true,
         [&](const Vector3f& p, const Vector3f& d) { return Magnitude(p) <= 2.0f + kEps && unit(d); }},
        {"cone, random direction", ShapeModule::kCone, true,
         [&](const Vector3f& p, const Vector3f& d) {
             // Aimed as if from a random point of the base.
             return std::fabs(p.z) < kEps && unit(d) && std::fabs(d.z) >= c - kEps;
         }},
    };
    for (const ShapeCase& shapeCase : cases)
    {
        SCOPED_TRACE(shapeCase.name);
        // Each case gets a fresh system, so no particles or settings carry over, and the same
        // seed, so the counts below are repeatable.
        ParticleSystem& system = System(7);
        EmitFromShape(system, shapeCase.type, shapeCase.randomDirection);
        const ParticleSystemParticles& particles = system.GetParticles();
        ASSERT_EQ(300u, particles.GetParticleCount());
        Vector3f low, high;
        system.GetShapeModule().GetTravelBounds(Vector3f(1, 1, 1), 0.0f, 0.0f, low, high);
        // Totals are checked once after the loop, so a broken shape reports one number instead of
        // up to 300 messages. A particle can add up to three to outside, one for each axis.
        int failures = 0, outside = 0, leaning = 0;
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            const Vector3f& p = particles.position[i];
            const Vector3f d = Direction(particles, i);
            failures += shapeCase.holds(p, d) ? 0 : 1;
            for (int k = 0; k < 3; ++k)
                outside += (p[k] < low[k] - kEps || p[k] > high[k] + kEps) ? 1 : 0;
            // For the sphere, whose own direction is straight out from the centre, a difference
            // above 0.1 means a turn of roughly 6 degrees or more.
            leaning += Magnitude(d - NormalizeSafe(p)) > 0.1f ? 1 : 0;
        }
        EXPECT_EQ(0, failures);
        EXPECT_EQ(0, outside);
        if (shapeCase.randomDirection)
        {
            EXPECT_GT(leaning, 200) << "random directions are not the shape's own";
        }
    }
}

TEST_F(ParticleSimulation, TheShapeIsScaledByTheEmittersScale)
{
    ParticleSystem& system = System(3);
    TransformOf(*system.GetGameObject()).SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    EmitFromShape(system, ShapeModule::kSphereShell, false);
    const ParticleSystemParticles& particles = system.GetParticles();
    ASSERT_GT(particles.GetParticleCount(), 0u);
    // Radius 2 times scale 2 puts the shell at 4.
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        ASSERT_NEAR(4.0f, Magnitude(particles.position[i]), 0.01f);
}

namespace
{
// A mesh made by hand: a unit quad in the xy plane, red, drawn as a strip
// or as another topology.
class HandMadeMesh
{
public:
    // The wrapper owns the mesh. The same four indices serve every topology: as a strip they form
    // two triangles that share the diagonal from (1, 0) to (0, 1), as points they form no triangle
    // at all.
    explicit HandMadeMesh(GfxPrimitiveType topology)
        : m_Mesh(static_cast<Mesh*>(Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault)))
    {
        m_Mesh->Reset();
        m_Mesh->OnLoaded(kOnLoadedCreatedOrCloned);
        const Vector3f positions[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        const Vector3f normals[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        const ColorRGBA32 colors[] = {ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255),
                                      ColorRGBA32(255, 0, 0, 255), ColorRGBA32(255, 0, 0, 255)};
        m_Mesh->SetVertices(positions, 4);
        m_Mesh->SetNormals(normals, 4);
        m_Mesh->SetColors32(colors, 4);
        const uint16_t strip[] = {0, 1, 2, 3};
        m_Mesh->SetIndicesChecked(strip, 4, 0, topology, Mesh::kIndicesAre16Bit);
        m_Mesh->RecalculateBounds();
    }
    ~HandMadeMesh()
    {
        // Null after Destroy, so the mesh is not destroyed a second time.
        if (m_Mesh != nullptr)
            DestroyObjectImmediate(m_Mesh);
    }
    Mesh* Get() const { return m_Mesh; }
    void Destroy()
    {
        DestroyObjectImmediate(m_Mesh);
        m_Mesh = nullptr;
    }

private:
    Mesh* m_Mesh;
};

// The fields are written first and OnLoaded is called last; the tests read the module's mesh data
// right after it. EmitFromShape leaves mesh and placement alone, so it can follow.
void UseMesh(ParticleSystem& system, Mesh* mesh, int placement)
{
    ShapeModule& shape = system.GetShapeModule();
    shape.m_Mesh = PPtr<Mesh>(mesh);
    shape.placementMode = placement;
    shape.OnLoaded(5);
}
} // namespace

TEST_F(ParticleSimulation, MeshShapesEmitFromVerticesEdgesAndTrianglesWithTheirColours)
{
    // Declared outside the loop, so one mesh serves three systems in turn.
    HandMadeMesh mesh(kPrimitiveTriangleStripDeprecated);
    struct PlacementCase
    {
        const char* name;
        int placement;
    };
    for (const PlacementCase& placement :
         {PlacementCase{"vertices", ShapeModule::kVertex}, PlacementCase{"edges", ShapeModule::kEdge},
          PlacementCase{"triangles", ShapeModule::kTriangle}})
    {
        SCOPED_TRACE(placement.name);
        ParticleSystem& system = System(11);
        UseMesh(system, mesh.Get(), placement.placement);
        // The strip's two triangles, each half the quad.
        ASSERT_EQ(2u, system.GetShapeModule().GetMeshTriangles().size());
        EXPECT_NEAR(1.0f, system.GetShapeModule().GetTotalArea(), 1e-5f);
        EmitFromShape(system, ShapeModule::kMesh, false);
        const ParticleSystemParticles& particles = system.GetParticles();
        ASSERT_EQ(300u, particles.GetParticleCount());
        int interior = 0;
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            const Vector3f& p = particles.position[i];
            ASSERT_TRUE(p.x >= -kEps && p.x <= 1 + kEps && p.y >= -kEps && p.y <= 1 + kEps && std::fabs(p.z) < kEps);
            // The normal's direction, the vertex colour over the white start colour.
            ASSERT_LT(Magnitude(Direction(particles, i) - Vector3f(0, 0, 1)), kEps);
            const ColorRGBA32 color = particles.color[i];
            ASSERT_EQ(255, color.r);
            ASSERT_EQ(0, color.g);
            ASSERT_EQ(0, color.b);
            // A corner needs both coordinates at 0 or 1, an edge only one of them, or x + y = 1
            // for the shared diagonal. So (1, 0) is a corner, (0.5, 0) and (0.3, 0.7) are on
            // edges, and (0.2, 0.3) is interior.
            const bool corner = (std::fabs(p.x) < kEps || std::fabs(p.x - 1) < kEps) &&
                                (std::fabs(p.y) < kEps || std::fabs(p.y - 1) < kEps);
            const bool onEdge = std::fabs(p.x) < kEps || std::fabs(p.x - 1) < kEps || std::fabs(p.y) < kEps ||
                                std::fabs(p.y - 1) < kEps || std::fabs(p.x + p.y - 1) < kEps;
            if (placement.placement == ShapeModule::kVertex)
            {
                ASSERT_TRUE(corner);
            }
            else if (placement.placement == ShapeModule::kEdge)
            {
                ASSERT_TRUE(onEdge);
            }
            interior += onEdge ? 0 : 1;
        }
        if (placement.placement == ShapeModule::kTriangle)
        {
            // Edge placement would also stay inside the quad, so this is what shows that triangles
            // are filled: only a thin band around the lines counts as edge.
            EXPECT_GT(interior, 250);
        }
    }
}

TEST_F(ParticleSimulation, MeshShapesFollowTheirMeshesChangesAndDeletion)
{
    HandMadeMesh points(kPrimitivePoints);
    ParticleSystem& other = System(2);
    UseMesh(other, points.Get(), ShapeModule::kTriangle);
    // Only triangles can be emitted from.
    EXPECT_EQ(nullptr, other.GetShapeModule().GetMesh());
    EmitFromShape(other, ShapeModule::kMesh, false);
    ASSERT_GT(other.GetParticles().GetParticleCount(), 0u);
    // With no usable mesh the particles still appear, at the origin.
    EXPECT_LT(Magnitude(other.GetParticles().position[0]), kEps);

    HandMadeMesh mesh(kPrimitiveTriangleStripDeprecated);
    ParticleSystem& system = System(3);
    UseMesh(system, mesh.Get(), ShapeModule::kVertex);
    ASSERT_EQ(mesh.Get(), system.GetShapeModule().GetMesh());
    const Vector3f moved[] = {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {6, 1, 0}};
    // UseMesh is not called again after this, so the module has to pick up the new vertices by
    // itself.
    mesh.Get()->SetVertices(moved, 4);
    ASSERT_EQ(4u, system.GetShapeModule().GetMeshVertices().size());
    EXPECT_EQ(5.0f, system.GetShapeModule().GetMeshVertices()[0].position.x);

    // The system still refers to the mesh here. The getters must then report no mesh and no
    // vertices, and emission must go on from the origin as it does for the point mesh.
    mesh.Destroy();
    EXPECT_EQ(nullptr, system.GetShapeModule().GetMesh());
    EXPECT_TRUE(system.GetShapeModule().GetMeshVertices().empty());
    EmitFromShape(system, ShapeModule::kMesh, false);
    ASSERT_GT(system.GetParticles().GetParticleCount(), 0u);
    EXPECT_LT(Magnitude(system.GetParticles().position[0]), kEps);
}

TEST_F(ParticleSimulation, AFlatConeAimsAlongZAndAFlatBoxIsALine)
{
    ParticleSystem& cone = System(4);
    // At angle 0 the sideways part of the direction vanishes, leaving +z at any distance from the
    // axis.
    cone.GetShapeModule().angle = 0.0f;
    cone.GetEmissionModule().rate.SetScalar(10000.0f);
    cone.GetInitialModule().startSpeed.SetScalar(0.001f);
    cone.GetShapeModule().type = ShapeModule::kCone;
    cone.GetShapeModule().radius = 2.0f;
    cone.UpdateImmediate(0.03f, false, false, 0);

    ParticleSystem& box = System(4);
    ShapeModule& shape = box.GetShapeModule();
    shape.type = ShapeModule::kBox;
    // Only x has an extent, so particles lie between -1 and 1 on the x axis.
    shape.boxX = 2.0f, shape.boxY = 0.0f, shape.boxZ = 0.0f;
    box.GetEmissionModule().rate.SetScalar(10000.0f);
    box.GetInitialModule().startSpeed.SetScalar(0.001f);
    box.UpdateImmediate(0.03f, false, false, 0);

    for (ParticleSystem* system : {&cone, &box})
    {
        const ParticleSystemParticles& particles = system->GetParticles();
        ASSERT_EQ(300u, particles.GetParticleCount());
        float spread = 0.0f;
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            ASSERT_LT(Magnitude(Direction(particles, i) - Vector3f(0, 0, 1)), kEps);
            spread = std::max(spread, Radial(particles.position[i]));
            if (system == &box)
            {
                ASSERT_LT(std::fabs(particles.position[i].y), kEps);
                ASSERT_LE(std::fabs(particles.position[i].x), 1.0f + kEps);
            }
        }
        // Particles all heaped at the origin would pass the checks in the loop; this one requires
        // the disc and the line to be really spread out.
        EXPECT_GT(spread, 0.5f);
    }
}
