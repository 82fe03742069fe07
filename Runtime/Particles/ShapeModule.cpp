/*
 * Gives newly emitted particles their start offset and direction from a sphere, cone, box or mesh,
 * and bounds where they can travel. OnLoaded resolves the mesh, joins its user list, copies its
 * first submesh into local arrays and seeds the generator; Start relies on those copies. Start
 * draws a point and a direction per particle and passes them to PlaceParticle, which scales,
 * rotates and stores them. All random draws come from one generator, so their number and order
 * decide the outcome for a seed. GetTravelBounds mirrors the shapes of Start and must change along
 * with them.
 */
#include "Runtime/Particles/ShapeModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/TriangleStrips.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemParticles.h"

namespace
{
const float kTwoPi = 6.28318530718f;
const float kDegToRad = 0.0174532925f;

// Height on a sphere is uniform for uniformly spread points, so z is drawn linearly and the circle
// radius follows from it. The max keeps a rounding error from reaching sqrt as a negative. u1 =
// 0.5 and u2 = 0 give about (1, 0, 0).
Vector3f UnitDirection(float u1, float u2)
{
    const float z = 1.0f - 2.0f * u1;
    const float phi = kTwoPi * (1.0f - u2);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(r * std::cos(phi), r * std::sin(phi), z);
}

Vector3f RotateByFrame(const Matrix4x4f& frame, const Vector3f& v)
{
    return frame.MultiplyVector3(v);
}

// Clamps, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float x)
{
    return uint8_t(std::floor(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// Whether a channel is stored in the form it is read in (colours are one
// packed value of four bytes).
bool ReadableAs(const VertexData& data, int channel, int format, int minimumDimension)
{
    const ChannelInfo& info = data.GetChannel(channel);
    return info.dimension >= minimumDimension && info.format == format;
}
} // namespace

ShapeModule::ShapeModule(ParticleSystem* owner)
    : ParticleSystemModule(true), type(kCone), radius(1.0f), angle(25.0f), length(5.0f), boxX(1.0f), boxY(1.0f),
      boxZ(1.0f), placementMode(kVertex), randomDirection(false), m_ResolvedMesh(nullptr),
      m_Vertices(kMemParticles), m_Triangles(kMemParticles), m_TotalArea(0.0f), m_MeshNode(owner), m_Owner(owner)
{
}

ShapeModule::~ShapeModule()
{
    // The node is a member of this module, so it must leave the mesh's user list before its memory
    // goes.
    m_MeshNode.RemoveFromList();
}

// With seed 0 the sequence differs from run to run only as far as NextSystemSeed does; a nonzero
// seed repeats it.
void ShapeModule::Seed(uint32_t randomSeed)
{
    m_Random.Seed(randomSeed != 0 ? randomSeed : NextSystemSeed());
}

void ShapeModule::OnLoaded(uint32_t randomSeed)
{
    // The node leaves the old mesh's list before the reference is resolved again, since the new
    // mesh may be another one or none.
    m_MeshNode.RemoveFromList();
    Object* object = DereferencePPtr(m_Mesh.GetInstanceID());
    m_ResolvedMesh = IsDerivedFrom<Mesh>(object) ? static_cast<Mesh*>(object) : nullptr;
    // Registering comes before the rebuild because RebuildMeshData may drop the mesh through
    // ForgetMesh, which must then find the node linked to take it out.
    if (m_ResolvedMesh != nullptr)
        m_ResolvedMesh->GetUsers().push_front(m_MeshNode);
    RebuildMeshData();
    Seed(randomSeed);
}

// Clears the resolved pointer and the data copied from the mesh, after which PlaceOnMesh does
// nothing. The stored reference m_Mesh stays, so a later OnLoaded can resolve it again.
void ShapeModule::ForgetMesh()
{
    m_MeshNode.RemoveFromList();
    m_ResolvedMesh = nullptr;
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
}

void ShapeModule::RebuildMeshData()
{
    // Emptying first means that each early return below leaves a module that places nothing on the
    // mesh, rather than one with stale data.
    m_Vertices.clear();
    m_Triangles.clear();
    m_TotalArea = 0.0f;
    Mesh* mesh = m_ResolvedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return;
    const VertexData& data = mesh->GetVertexData();
    const uint32_t vertexCount = mesh->GetVertexCount();
    // Positions are read as three floats, so any other layout is refused before an iterator is
    // used.
    if (vertexCount == 0 || !ReadableAs(data, kShaderChannelVertex, kChannelFormatFloat, 3))
        return;

    const SubMesh& submesh = mesh->GetSubMesh(0);
    const uint16_t* indices = mesh->GetSubMeshIndices(0);
    dynamic_array<uint16_t> list(kMemTempAlloc);
    if (submesh.topology == kPrimitiveTriangles)
    {
        if (indices != nullptr)
            list.assign(indices, indices + submesh.indexCount);
    }
    else if (submesh.topology == kPrimitiveTriangleStripDeprecated)
    {
        if (indices != nullptr)
        {
            // The list is sized from the count before the conversion writes through the raw
            // pointer, so the two functions must agree on the number of triangles.
            list.resize_uninitialized(size_t(3) * CountStripTriangles(indices, int(submesh.indexCount)));
            ConvertStripToTriangles(indices, int(submesh.indexCount), list.data());
        }
    }
    else
    {
        // Only triangles can be emitted from: the mesh is dropped.
        ForgetMesh();
        return;
    }

    StrideIterator<Vector3f> positions = data.GetChannelIterator<Vector3f>(kShaderChannelVertex);
    const bool hasNormals = ReadableAs(data, kShaderChannelNormal, kChannelFormatFloat, 3);
    const bool hasColors = ReadableAs(data, kShaderChannelColor, kChannelFormatColor, 1);
    StrideIterator<Vector3f> normals = data.GetChannelIterator<Vector3f>(kShaderChannelNormal);
    StrideIterator<ColorRGBA32> colors = data.GetChannelIterator<ColorRGBA32>(kShaderChannelColor);
    m_Vertices.resize_uninitialized(vertexCount);
    // Iterators for missing channels are made but not read. A zero normal supplies no direction of
    // its own, while white leaves the particle's colour unchanged in PlaceOnMesh. All vertices are
    // copied, including those no triangle of the first submesh uses.
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        m_Vertices[v].position = positions[v];
        m_Vertices[v].normal = hasNormals ? normals[v] : Vector3f(0.0f, 0.0f, 0.0f);
        m_Vertices[v].color = hasColors ? colors[v] : ColorRGBA32(255, 255, 255, 255);
    }

    // An incomplete triple at the end of the list is ignored.
    for (size_t t = 0; t + 2 < list.size(); t += 3)
    {
        MeshTriangle triangle;
        bool inside = true;
        for (int k = 0; k < 3; ++k)
        {
            triangle.indices[k] = list[t + size_t(k)];
            inside = inside && triangle.indices[k] < vertexCount;
        }
        // Indices past the vertices would read outside the mesh.
        if (!inside)
            continue;
        const Vector3f& a = m_Vertices[triangle.indices[0]].position;
        const Vector3f& b = m_Vertices[triangle.indices[1]].position;
        const Vector3f& c = m_Vertices[triangle.indices[2]].position;
        // The cross product's length is the area of the parallelogram on the two edges; half of it
        // is the triangle.
        triangle.area = Magnitude(Cross(b - a, c - a)) * 0.5f;
        m_TotalArea += triangle.area;
        m_Triangles.push_back(triangle);
    }
    // With the largest triangles first, the running sum in PlaceOnMesh usually reaches its target
    // sooner. The stable sort keeps equal areas in mesh order, so a seed picks the same triangles
    // again.
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const MeshTriangle& x, const MeshTriangle& y) { return x.area > y.area; });
}

// Handles the particles from index from to the end; the earlier ones are left alone. Position and
// velocity must already be set, because PlaceParticle adds to the first and takes the speed from
// the second.
void ShapeModule::Start(ParticleSystemParticles& particles, size_t from, const Matrix4x4f& frame,
                        const Vector3f& worldScale)
{
    const size_t count = particles.GetParticleCount();
    const float a = angle * kDegToRad;
    const float sinA = std::sin(a);
    const float cosA = std::cos(a);
    for (size_t i = from; i < count; ++i)
    {
        switch (type)
        {
        case kSphere:
        case kHemiSphere:
        {
            // Separate declarators are evaluated left to right. As arguments of one call the draws
            // would have no fixed order, and a seed could give different particles. The cube root
            // spreads points evenly through the volume: u3 = 0.125 gives half the radius, inside
            // which lies one eighth of the volume.
            const float u1 = NextUnit(), u2 = NextUnit(), u3 = NextUnit();
            Vector3f pos = UnitDirection(u1, u2) * (radius * std::pow(u3, 0.33333334f));
            // Folding the lower half up keeps the density even and costs no extra draw.
            if (type == kHemiSphere)
                pos.z = std::fabs(pos.z);
            PlaceParticle(particles, i, frame, worldScale, pos, pos, randomDirection);
            break;
        }
        case kSphereShell:
        case kHemiSphereShell:
        {
            const float u1 = NextUnit(), u2 = NextUnit();
            Vector3f pos = UnitDirection(u1, u2) * radius;
            if (type == kHemiSphereShell)
                pos.z = std::fabs(pos.z);
            PlaceParticle(particles, i, frame, worldScale, pos, pos, randomDirection);
            break;
        }
        case kCone:
        case kConeShell:
        {
            float qx, qy;
            Vector3f pos;
            if (type == kCone)
            {
                const float u1 = NextUnit(), u2 = NextUnit();
                const float phi = kTwoPi * (1.0f - u1);
                // The square root spreads points evenly over the disc: u2 = 0.75 gives s = 0.5,
                // and a quarter of the disc's area lies within that radius.
                const float s = std::sqrt(1.0f - u2);
                qx = s * std::cos(phi);
                qy = s * std::sin(phi);
                pos = Vector3f(radius * qx, radius * qy, 0.0f);
            }
            else
            {
                const float phi = kTwoPi * (1.0f - NextUnit());
                qx = std::cos(phi);
                qy = std::sin(phi);
                pos = Vector3f(radius * qx, radius * qy, 0.0f);
            }
            // A random direction for a cone is a second disc point, which keeps it within the
            // cone's angle. That is why PlaceParticle gets false below; true would replace it with
            // one from the whole sphere.
            if (randomDirection)
            {
                const float u1 = NextUnit(), u2 = NextUnit();
                const float phi = kTwoPi * (1.0f - u1);
                const float s = std::sqrt(1.0f - u2);
                qx = s * std::cos(phi);
                qy = s * std::sin(phi);
            }
            // The disc point also sets the tilt: the centre goes straight along z and the rim
            // leans by the full angle. At 25 degrees and s = 0.5 the direction is 0.211 sideways
            // to 0.906 forward, about 13 degrees.
            PlaceParticle(particles, i, frame, worldScale, pos, Vector3f(sinA * qx, sinA * qy, cosA), false);
            break;
        }
        case kBox:
        {
            const float u1 = NextUnit(), u2 = NextUnit(), u3 = NextUnit();
            // The factor 1 - 2u runs from 1 down to -1, so the box is centred on the origin.
            const Vector3f pos(boxX * 0.5f * (1.0f - 2.0f * u1), boxY * 0.5f * (1.0f - 2.0f * u2),
                               boxZ * 0.5f * (1.0f - 2.0f * u3));
            PlaceParticle(particles, i, frame, worldScale, pos, Vector3f(0.0f, 0.0f, 1.0f), randomDirection);
            break;
        }
        case kMesh:
            PlaceOnMesh(particles, i, frame, worldScale);
            break;
        case kConeVolume:
        {
            const float u1 = NextUnit(), u2 = NextUnit();
            const float phi = kTwoPi * (1.0f - u1);
            const float s = std::sqrt(1.0f - u2);
            const float px = s * std::cos(phi), py = s * std::sin(phi);
            const Vector3f base(radius * px, radius * py, 0.0f);
            const Vector3f d(sinA * px, sinA * py, cosA);
            // The distance is measured along the slanted direction, not along z. With length 5 and
            // angle 25 degrees a rim particle rises at most about 4.53.
            const Vector3f pos = base + NormalizeOrZero(d) * (length * NextUnit());
            PlaceParticle(particles, i, frame, worldScale, pos, d, randomDirection);
            break;
        }
        case kConeVolumeShell:
        // A type outside the known values is placed like the cone volume's shell.
        default:
        {
            const float phi = kTwoPi * (1.0f - NextUnit());
            const Vector3f base(radius * std::cos(phi), radius * std::sin(phi), 0.0f);
            const Vector3f d(sinA * std::cos(phi), sinA * std::sin(phi), cosA);
            const Vector3f pos = base + NormalizeOrZero(d) * (length * NextUnit());
            PlaceParticle(particles, i, frame, worldScale, pos, d, randomDirection);
            break;
        }
        }
    }
}

void ShapeModule::PlaceParticle(ParticleSystemParticles& particles, size_t i, const Matrix4x4f& frame,
                                const Vector3f& worldScale, Vector3f pos, Vector3f dir, bool random)
{
    // Takes two further draws, after those for the position.
    if (random)
    {
        const float u1 = NextUnit(), u2 = NextUnit();
        dir = UnitDirection(u1, u2);
    }
    dir = NormalizeOrZero(dir);
    // The scale applies to the offset alone; the direction stays unscaled, so a stretched emitter
    // does not change the speed.
    pos = Vector3f(pos.x * worldScale.x, pos.y * worldScale.y, pos.z * worldScale.z);
    // The offset is added to the position already stored, while the velocity is replaced: its old
    // length is the speed, its old direction is lost.
    particles.position[i] += RotateByFrame(frame, pos);
    particles.velocity[i] = RotateByFrame(frame, dir) * Magnitude(particles.velocity[i]);
}

void ShapeModule::PlaceOnMesh(ParticleSystemParticles& particles, size_t i, const Matrix4x4f& frame,
                              const Vector3f& worldScale)
{
    // Without usable mesh data the particle keeps its position, velocity and colour, and no random
    // number is drawn. Triangles are required even for vertex placement.
    if (m_ResolvedMesh == nullptr || m_Vertices.empty() || m_Triangles.empty())
        return;
    Vector3f position, normal;
    ColorRGBA32 color;
    if (placementMode == kVertex)
    {
        // Each vertex is about equally likely whatever the area around it, so densely modelled
        // parts emit more.
        const MeshVertex& vertex = m_Vertices[m_Random.Next() % uint32_t(m_Vertices.size())];
        position = vertex.position;
        normal = vertex.normal;
        color = vertex.color;
    }
    else
    {
        // Picks a triangle in proportion to its area. With areas 3 and 1 a target of 2.5 takes the
        // first and 3.5 the second. If rounding keeps the sum below the target, chosen stays at 0,
        // the largest triangle.
        const float target = (1.0f - NextUnit()) * m_TotalArea;
        size_t chosen = 0;
        float sum = 0.0f;
        for (size_t t = 0; t < m_Triangles.size(); ++t)
        {
            sum += m_Triangles[t].area;
            if (sum >= target)
            {
                chosen = t;
                break;
            }
        }
        const MeshTriangle& triangle = m_Triangles[chosen];
        float a = NextUnit();
        float b = NextUnit();
        // Two draws cover a square; mirroring the far half folds it onto the triangle and keeps
        // the spread even. a = 0.8 and b = 0.6 become 0.2 and 0.4, leaving c = 0.4.
        if (a + b > 1.0f)
        {
            a = 1.0f - a;
            b = 1.0f - b;
        }
        float c = 1.0f - a - b;
        if (placementMode == kEdge)
        {
            // Each of the three edges with equal chance: one vertex's share
            // goes half and half to the other two.
            switch (m_Random.Next() % 3)
            {
            case 0:
                // The weights still add up to 1: from 0.2, 0.4 and 0.4 this case makes 0.4, 0.6
                // and 0.
                b += c * 0.5f, a += c * 0.5f, c = 0.0f;
                break;
            case 1:
                a += b * 0.5f, c += b * 0.5f, b = 0.0f;
                break;
            default:
                b += a * 0.5f, c += a * 0.5f, a = 0.0f;
                break;
            }
        }
        const MeshVertex& v0 = m_Vertices[triangle.indices[0]];
        const MeshVertex& v1 = m_Vertices[triangle.indices[1]];
        const MeshVertex& v2 = m_Vertices[triangle.indices[2]];
        position = v0.position * a + v1.position * b + v2.position * c;
        normal = v0.normal * a + v1.normal * b + v2.normal * c;
        auto mix = [&](uint8_t x, uint8_t y, uint8_t z) {
            return ToByte((float(x) / 255.0f) * a + (float(y) / 255.0f) * b + (float(z) / 255.0f) * c);
        };
        color = ColorRGBA32(mix(v0.color.r, v1.color.r, v2.color.r), mix(v0.color.g, v1.color.g, v2.color.g),
                            mix(v0.color.b, v1.color.b, v2.color.b), mix(v0.color.a, v1.color.a, v2.color.a));
    }
    PlaceParticle(particles, i, frame, worldScale, position, normal, randomDirection);
    ColorRGBA32& particleColor = particles.color[i];
    // Multiplies two byte colours without a division. Adding 1 makes 255 neutral: (200 * 256) >> 8
    // is 200, while 127 gives (200 * 128) >> 8 = 100 and 0 gives 0.
    particleColor = ColorRGBA32(uint8_t((particleColor.r * (color.r + 1)) >> 8), uint8_t((particleColor.g * (color.g + 1)) >> 8),
                                uint8_t((particleColor.b * (color.b + 1)) >> 8), uint8_t((particleColor.a * (color.a + 1)) >> 8));
}

// Builds a box in three steps: the scaled extent of the start positions, the range of each
// direction component, then both combined with the travel distances d0 and d1.
void ShapeModule::GetTravelBounds(const Vector3f& worldScale, float d0, float d1, Vector3f& outMin,
                                  Vector3f& outMax) const
{
    const float a = angle * kDegToRad;
    const float sinA = std::sin(a);
    const float R = radius;
    Vector3f shapeMin, shapeMax;
    switch (type)
    {
    case kSphere:
    case kSphereShell:
        shapeMin = Vector3f(-R, -R, -R), shapeMax = Vector3f(R, R, R);
        break;
    case kHemiSphere:
    case kHemiSphereShell:
        shapeMin = Vector3f(-R, -R, 0.0f), shapeMax = Vector3f(R, R, R);
        break;
    case kCone:
    case kConeShell:
        shapeMin = Vector3f(-R, -R, 0.0f), shapeMax = Vector3f(R, R, 0.0f);
        break;
    case kBox:
        shapeMax = Vector3f(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f), shapeMin = -shapeMax;
        break;
    case kMesh:
        if (m_ResolvedMesh != nullptr)
        {
            const AABB& bounds = m_ResolvedMesh->GetBounds();
            shapeMin = bounds.m_Center - bounds.m_Extent, shapeMax = bounds.m_Center + bounds.m_Extent;
        }
        else
            shapeMin = shapeMax = Vector3f(0.0f, 0.0f, 0.0f);
        break;
    default:
    {
        // The widest point lies on the rim at full length. With radius 1, length 5 and angle 25
        // degrees the reach is 1 + 5 * 0.423, about 3.11.
        const float reach = R + length * sinA;
        // A particle near the axis travels almost straight along z.
        shapeMin = Vector3f(-reach, -reach, 0.0f), shapeMax = Vector3f(reach, reach, length);
        break;
    }
    }
    for (int k = 0; k < 3; ++k)
    {
        shapeMin[k] *= worldScale[k];
        shapeMax[k] *= worldScale[k];
        // A negative scale mirrors the shape: 0 to 1 scaled by -2 becomes 0 to -2, so the ends are
        // exchanged to keep min below max.
        if (shapeMin[k] > shapeMax[k])
            std::swap(shapeMin[k], shapeMax[k]);
    }

    Vector3f dirMin, dirMax;
    const bool coneLike = type == kCone || type == kConeShell || type == kConeVolume || type == kConeVolumeShell;
    // These two cones keep random directions within their angle, as in Start; the cone volumes
    // draw from the whole sphere and belong to the next branch.
    if (randomDirection && (type == kCone || type == kConeShell))
        dirMin = Vector3f(-sinA, -sinA, 0.0f), dirMax = Vector3f(sinA, sinA, 1.0f);
    else if (randomDirection)
    {
        dirMin = Vector3f(-1.0f, -1.0f, -1.0f), dirMax = Vector3f(1.0f, 1.0f, 1.0f);
        d0 = std::max(d0, 0.0f);
        d1 = std::max(d1, 0.0f);
    }
    else if (type == kHemiSphere || type == kHemiSphereShell)
        dirMin = Vector3f(-1.0f, -1.0f, 0.0f), dirMax = Vector3f(1.0f, 1.0f, 1.0f);
    else if (type == kBox)
        dirMin = Vector3f(0.0f, 0.0f, 0.0f), dirMax = Vector3f(0.0f, 0.0f, 1.0f);
    else if (coneLike)
        dirMin = Vector3f(-sinA, -sinA, 0.0f), dirMax = Vector3f(sinA, sinA, 1.0f);
    else
        dirMin = Vector3f(-1.0f, -1.0f, -1.0f), dirMax = Vector3f(1.0f, 1.0f, 1.0f);

    for (int k = 0; k < 3; ++k)
    {
        // For a sphere of radius 1 at scale 1 with d0 = 0 and d1 = 3, each axis runs from -1 - 3 =
        // -4 to 4.
        outMin[k] = std::min({d0 * dirMin[k], d0 * dirMax[k], shapeMin[k] + std::min(0.0f, d1 * dirMin[k])});
        outMax[k] = std::max({d0 * dirMin[k], d0 * dirMax[k], shapeMax[k] + std::max(0.0f, d1 * dirMax[k])});
    }
}
