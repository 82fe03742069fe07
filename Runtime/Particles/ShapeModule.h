#pragma once

// Where in the emitter a new particle starts and which way it leaves:
// inside or on a sphere or hemisphere, on or inside a cone, inside a box, or
// on a mesh's vertices, edges or triangles. Positions are made in the
// shape's own space, scaled by the world scale and turned into the
// emission frame.

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class Mesh;
class ParticleSystem;
class ParticleSystemParticles;
struct Matrix4x4f;

class ShapeModule : public ParticleSystemModule
{
public:
    enum Type
    {
        kSphere = 0,
        kSphereShell = 1,
        kHemiSphere = 2,
        kHemiSphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMesh = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
        kTypeCount = 10
    };
    enum Placement
    {
        kVertex = 0,
        kEdge = 1,
        kTriangle = 2
    };

    struct MeshVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
    };
    struct MeshTriangle
    {
        float area;
        uint16_t indices[3];
    };

    explicit ShapeModule(ParticleSystem* owner);
    ~ShapeModule() override;

    // Leaves the old mesh's users, resolves the reference, joins the new
    // mesh's users, rebuilds the emission data and reseeds.
    void OnLoaded(uint32_t randomSeed);
    void Seed(uint32_t randomSeed);
    void RebuildMeshData();
    // The mesh is being deleted.
    void ForgetMesh();
    Mesh* GetMesh() const { return m_ResolvedMesh; }
    const dynamic_array<MeshVertex>& GetMeshVertices() const { return m_Vertices; }
    const dynamic_array<MeshTriangle>& GetMeshTriangles() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }

    // Places particles [from, count) after the start values: frame's
    // rotation turns the shape, worldScale scales it.
    void Start(ParticleSystemParticles& particles, size_t from, const Matrix4x4f& frame, const Vector3f& worldScale);
    // The box (min, max) that particles may reach, d0 and d1 the shortest
    // and longest travel.
    void GetTravelBounds(const Vector3f& worldScale, float d0, float d1, Vector3f& outMin, Vector3f& outMax) const;

    static const char* GetTypeString() { return "ShapeModule"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        ParticleSystemModule::Transfer(transfer);
        transfer.Transfer(type, "type");
        transfer.Transfer(radius, "radius");
        transfer.Transfer(angle, "angle");
        transfer.Transfer(length, "length");
        transfer.Transfer(boxX, "boxX");
        transfer.Transfer(boxY, "boxY");
        transfer.Transfer(boxZ, "boxZ");
        transfer.Transfer(placementMode, "placementMode");
        transfer.Transfer(m_Mesh, "m_Mesh");
        transfer.Transfer(randomDirection, "randomDirection");
        transfer.Align();
        CheckConsistency();
    }
    void CheckConsistency()
    {
        type = std::clamp(type, 0, int(kTypeCount) - 1);
        placementMode = std::clamp(placementMode, 0, 2);
        angle = ClampBetween(angle, 0.0f, 90.0f);
        radius = ClampAtLeast(radius, 0.01f);
        length = ClampAtLeast(length, 0.0f);
        boxX = ClampAtLeast(boxX, 0.0f);
        boxY = ClampAtLeast(boxY, 0.0f);
        boxZ = ClampAtLeast(boxZ, 0.0f);
    }

    int type;
    float radius;
    // Cone half angle in degrees.
    float angle;
    float length;
    float boxX, boxY, boxZ;
    int placementMode;
    PPtr<Mesh> m_Mesh;
    bool randomDirection;

private:
    void PlaceParticle(ParticleSystemParticles& particles, size_t i, const Matrix4x4f& frame,
                       const Vector3f& worldScale, Vector3f pos, Vector3f dir, bool random);
    void PlaceOnMesh(ParticleSystemParticles& particles, size_t i, const Matrix4x4f& frame,
                     const Vector3f& worldScale);
    float NextUnit() { return Rand::ToFloat(m_Random.Next()); }

    Mesh* m_ResolvedMesh;
    dynamic_array<MeshVertex> m_Vertices;
    dynamic_array<MeshTriangle> m_Triangles;
    float m_TotalArea;
    ListNode<Object> m_MeshNode;
    ParticleSystem* m_Owner;
    Rand m_Random;
};
