/*
 * Turns particles into camera-facing, stretched or axis-aligned quads and orders them for drawing.
 * MakeParticleRenderConstants gathers what is the same for a whole draw, and
 * GenerateParticleGeometry then writes four vertices per particle from those constants, the
 * particle store and the temporaries. The temporaries run parallel to the store, index by index,
 * so SortParticles swaps both together; sorting has to come before the vertices are written.
 * ChooseMeshRecord stands apart and maps a fraction to one of several records.
 */
#include "Runtime/Particles/ParticleGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Particles/ParticleSystemParticles.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

namespace
{
Vector3f RotateByMatrix(const Matrix4x4f& m, const Vector3f& v)
{
    return m.MultiplyVector3(v);
}

// Lengths up to 1e-5 give the fallback, which avoids dividing by a value near zero.
Vector3f NormalizeOr(const Vector3f& v, const Vector3f& fallback)
{
    const float length = Magnitude(v);
    return length > 1e-5f ? v / length : fallback;
}

// Texture rectangles of the current frame and of the one after it, with the weight for blending
// between them.
struct Frames
{
    float uL, uR, vB, vT;
    float uL2, uR2, vB2, vT2;
    float blend;
};

// Frames run left to right and rows from the top, where v is 1. On a 4 by 2 sheet frame 5 is row
// 1, column 1: u from 0.25 to 0.5 and v from 0 to 0.5. Frames past the last are not wrapped here;
// frame 8 gets v from -0.5 to 0.
void FrameRect(const ParticleRenderConstants& c, uint32_t frame, float& uL, float& uR, float& vB, float& vT)
{
    const uint32_t tilesX = uint32_t(std::max(c.tilesX, 1));
    const uint32_t row = frame / tilesX;
    const uint32_t column = frame - row * tilesX;
    uL = float(column) * c.inverseTilesX;
    uR = uL + c.inverseTilesX;
    vB = (1.0f - c.inverseTilesY) - float(row) * c.inverseTilesY;
    vT = vB + c.inverseTilesY;
}

Frames FramesOf(const ParticleRenderConstants& c, const ParticleRenderTemporaries& t, size_t i)
{
    // Without a sheet index both rectangles span the whole texture and the blend is 0.
    Frames f{0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
    if (!c.usesSheetIndex || t.sheetIndex.empty())
        return f;
    const float x = t.sheetIndex[i] * c.tileCount;
    // Truncated; negative and out-of-range values give the first frame.
    const uint32_t frame = x > 0.0f && x < 4294967040.0f ? uint32_t(x) : 0u;
    // The fraction left after truncation: an index of 0.3 on 8 tiles gives x = 2.4, so frame 2
    // blends towards frame 3 by 0.4.
    f.blend = x - float(frame);
    FrameRect(c, frame, f.uL, f.uR, f.vB, f.vT);
    FrameRect(c, frame + 1, f.uL2, f.uR2, f.vB2, f.vT2);
    return f;
}

void Write(ParticleSystemVertex& out, const Vector3f& position, const Vector3f& normal, ColorRGBA32 color, float u,
           float v, float u2, float v2, float blend)
{
    out.position = position;
    out.normal = normal;
    out.color = color;
    out.u = u;
    out.v = v;
    // The tangent carries no direction here; it transports the second frame's coordinates and the
    // blend weight.
    out.tangent[0] = u2;
    out.tangent[1] = v2;
    out.tangent[2] = blend;
    out.tangent[3] = 0.0f;
}

// The four corners c0..c3 (q0..q3) with their normal directions n0..n3.
void WriteQuad(ParticleSystemVertex* out, const Frames& f, ColorRGBA32 color, const Vector3f corners[4],
               const Vector3f normals[4])
{
    // Corners go round the quad from the texture's top left to top right, bottom right and bottom
    // left. The callers must supply them in this order or the image is twisted.
    Write(out[0], corners[0], normals[0], color, f.uL, f.vT, f.uL2, f.vT2, f.blend);
    Write(out[1], corners[1], normals[1], color, f.uR, f.vT, f.uR2, f.vT2, f.blend);
    Write(out[2], corners[2], normals[2], color, f.uR, f.vB, f.uR2, f.vB2, f.blend);
    Write(out[3], corners[3], normals[3], color, f.uL, f.vB, f.uL2, f.vB2, f.blend);
}
} // namespace

ParticleRenderTemporaries::ParticleRenderTemporaries(size_t capacityIn)
    : color(kMemTempAlloc), size(kMemTempAlloc), sheetIndex(kMemTempAlloc), capacity(capacityIn)
{
    // Colour and size start uninitialized and have to be filled before use. sheetIndex stays empty
    // until RequireSheetIndex, and that emptiness is what FramesOf and Swap test.
    color.resize_uninitialized(capacity);
    size.resize_uninitialized(capacity);
}

// Makes the array on the first call, filled with zeros for the first frame; later calls keep the
// values already there.
void ParticleRenderTemporaries::RequireSheetIndex()
{
    if (sheetIndex.empty())
        sheetIndex.resize(capacity, 0.0f);
}

void ParticleRenderTemporaries::Swap(size_t i, size_t j)
{
    std::swap(color[i], color[j]);
    std::swap(size[i], size[j]);
    if (!sheetIndex.empty())
        std::swap(sheetIndex[i], sheetIndex[j]);
}

// Computes the per-draw values: the size limit as a linear function of view depth, the sheet
// layout, the quad axes and the two parts of the normals.
ParticleRenderConstants MakeParticleRenderConstants(const Matrix4x4f& view, const Vector3f& cameraWorldVelocity,
                                                    float farPlaneWidth, float farClip, bool orthographic,
                                                    const ParticleSystemRendererData& settings, int tilesX,
                                                    int tilesY, bool usesSheetIndex)
{
    ParticleRenderConstants c;
    c.viewMatrix = view;
    c.cameraVelocity = RotateByMatrix(view, cameraWorldVelocity);
    // The limit is a share of the view width at the particle's depth, where z is negative in front
    // of the camera. With width 200 at a far clip of 100 and a maximum of 0.5 the scale is -1, so
    // at z = -10 the limit is 10, half the width of 20 there. An orthographic view has one width,
    // hence a constant.
    if (orthographic)
        c.maxSizeScale = 0.0f, c.maxSizeBias = farPlaneWidth * settings.maxParticleSize;
    else
        c.maxSizeScale = farClip != 0.0f ? -farPlaneWidth * settings.maxParticleSize / farClip : 0.0f,
        c.maxSizeBias = 0.0f;
    c.tilesX = std::max(tilesX, 1);
    c.tilesY = std::max(tilesY, 1);
    c.tileCount = float(c.tilesX) * float(c.tilesY);
    c.inverseTilesX = 1.0f / float(c.tilesX);
    c.inverseTilesY = 1.0f / float(c.tilesY);
    c.usesSheetIndex = usesSheetIndex;
    const int mode = settings.renderMode;
    if (mode == ParticleSystemRenderer::kVerticalBillboard)
    {
        const Vector3f axis = NormalizeOr(Cross(Vector3f(0.0f, 1.0f, 0.0f), RotateByMatrix(view, Vector3f(0.0f, 0.0f, 1.0f))),
                                          Vector3f(0.0f, 0.0f, 0.0f));
        c.spanX = RotateByMatrix(view, axis);
        c.spanY = RotateByMatrix(view, Vector3f(0.0f, 1.0f, 0.0f));
    }
    else
    {
        // The world's x and z axes seen in view space, so horizontal quads lie flat. Billboards
        // and stretched quads do not read the spans.
        c.spanX = RotateByMatrix(view, Vector3f(-1.0f, 0.0f, 0.0f));
        c.spanY = RotateByMatrix(view, Vector3f(0.0f, 0.0f, 1.0f));
    }
    Vector3f normalAxis(0.0f, 0.0f, 1.0f);
    if (mode == ParticleSystemRenderer::kHorizontalBillboard || mode == ParticleSystemRenderer::kVerticalBillboard)
        normalAxis = RotateByMatrix(view, NormalizeOr(Cross(c.spanX, c.spanY), Vector3f(0.0f, 0.0f, 0.0f)));
    // normalDirection runs from normals spread outward at 0 to normals along the common axis at 1,
    // as an angle from 0 to 90 degrees.
    const float a = settings.normalDirection * 90.0f * 0.0174533f;
    // A billboard's corner directions have length √2, so this factor brings them to unit length
    // for the normals.
    const float k = mode == ParticleSystemRenderer::kBillboard ? 0.70710677f : 1.0f;
    c.normalCosine = k * std::cos(a);
    Matrix4x4f inverseView;
    InvertMatrix3x4(view, inverseView);
    c.normalSine = RotateByMatrix(inverseView, normalAxis * std::sin(a));
    return c;
}

// Writes 4 * count vertices, the particle at from going to out[0] to out[3]. Positions come out in
// view space, while the normals are turned back by inverseView. A mode outside the billboard kinds
// writes nothing.
void GenerateParticleGeometry(const ParticleRenderConstants& c, const ParticleSystemRendererData& settings,
                              const ParticleSystemParticles& particles, const ParticleRenderTemporaries& t,
                              ParticleSystemVertex* out, size_t from, size_t count, int renderMode,
                              const Matrix4x4f& modelView, const Matrix4x4f& inverseView)
{
    if (renderMode < ParticleSystemRenderer::kBillboard || renderMode > ParticleSystemRenderer::kVerticalBillboard)
        return;
    const Vector3f nS = c.normalSine;
    const float nc = c.normalCosine;
    for (size_t i = from; i < from + count; ++i, out += 4)
    {
        const Vector3f P = modelView.MultiplyPoint3(particles.position[i]);
        float s = t.size[i];
        const float limit = c.maxSizeScale * P.z + c.maxSizeBias;
        if (limit < s)
            s = limit;
        const float h = 0.5f * s;
        const ColorRGBA32 color = t.color[i];
        const Frames frames = FramesOf(c, t, i);
        Vector3f corners[4], normals[4];
        switch (renderMode)
        {
        case ParticleSystemRenderer::kBillboard:
        {
            const float r = particles.rotation[i];
            const float sn = std::sin(r), cs = std::cos(r);
            // At rotation 0 these are (-1, 1) and (1, 1), the top left and top right corners; the
            // other two are their negatives. Each reaches h along both axes, so the side is the
            // full size.
            const Vector3f d0(sn - cs, sn + cs, 0.0f), d1(sn + cs, cs - sn, 0.0f);
            const Vector3f n0 = RotateByMatrix(inverseView, d0 * nc), n1 = RotateByMatrix(inverseView, d1 * nc);
            corners[0] = P + d0 * h, corners[1] = P + d1 * h, corners[2] = P - d0 * h, corners[3] = P - d1 * h;
            normals[0] = n0 + nS, normals[1] = n1 + nS, normals[2] = nS - n0, normals[3] = nS - n1;
            break;
        }
        case ParticleSystemRenderer::kStretched:
        {
            const Vector3f velocity = particles.velocity[i] + particles.animatedVelocity[i];
            const Vector3f d = RotateByMatrix(modelView, velocity) - c.cameraVelocity * settings.cameraVelocityScale;
            // A particle nearly at rest relative to the scaled camera motion keeps its tail T at
            // P, and the quad has no area.
            Vector3f T = P;
            float ax = 1.0f, ay = 0.0f;
            const float sqr = SqrMagnitude(d);
            if (sqr > 1e-5f)
            {
                // The stretch uses the size before the limit.
                const float k = settings.velocityScale + settings.lengthScale * t.size[i] / std::sqrt(sqr);
                // The tail length comes to velocityScale times the speed plus lengthScale times
                // the size. With speed 4, scales 0.5 and 2 and size 1, k is 1 and the length 4.
                T = P - d * k;
                // A direction across the streak as seen from the eye, from the cross product of P
                // and T. For P = (0, 0, -10) and T = (0, -2, -10) it is (20, 0), so a vertical
                // streak is widened sideways.
                ax = P.z * T.y - P.y * T.z;
                ay = P.x * T.z - P.z * T.x;
                const float length = std::sqrt(ax * ax + ay * ay);
                // The length is 0 when P and T lie on one line of sight; the width then becomes
                // zero instead of a division by zero.
                if (length > 0.0f)
                    ax /= length, ay /= length;
                else
                    ax = ay = 0.0f;
            }
            const Vector3f a(ax, ay, 0.0f);
            const Vector3f n = RotateByMatrix(inverseView, a * nc);
            corners[0] = P + a * h, corners[1] = T + a * h, corners[2] = T - a * h, corners[3] = P - a * h;
            normals[0] = nS + n, normals[1] = nS + n, normals[2] = nS - n, normals[3] = nS - n;
            break;
        }
        default:
        {
            // The added 45 degrees aim D1 at a corner, so at rotation 0 the quad's sides run along
            // the spans.
            const float phi = particles.rotation[i] + 0.785398f;
            const float cs = std::cos(phi), sn = std::sin(phi);
            const Vector3f D1 = c.spanX * cs + c.spanY * sn;
            const Vector3f D2 = c.spanY * cs - c.spanX * sn;
            const Vector3f n1 = RotateByMatrix(inverseView, D1 * nc), n2 = RotateByMatrix(inverseView, D2 * nc);
            corners[0] = P + D1 * h, corners[1] = P + D2 * h, corners[2] = P - D1 * h, corners[3] = P - D2 * h;
            normals[0] = n1 + nS, normals[1] = n2 + nS, normals[2] = nS - n1, normals[3] = nS - n2;
            break;
        }
        }
        WriteQuad(out, frames, color, corners, normals);
    }
}

namespace
{
// Converting a float outside the integer range is undefined in C++, hence the clamps. Integer keys
// also give std::sort a consistent order, which float keys with NaN would not.
int32_t SaturatedKey(float value)
{
    // Truncated toward zero; beyond the range the ends, NaN the middle.
    if (!(value == value))
        return 0;
    if (value >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

struct SortPair
{
    uint32_t index;
    int32_t key;
};
} // namespace

// Reorders the particles in place by ascending key, along with the temporaries if given. Equal
// keys may end up in any order, as std::sort is not stable.
void SortParticles(const Matrix4x4f& m, ParticleSystemParticles& particles, int mode,
                   ParticleRenderTemporaries* temporaries)
{
    if (mode < ParticleSystemRenderer::kSortByDistance || mode > ParticleSystemRenderer::kSortOldestFirst)
        return;
    const size_t n = particles.GetParticleCount();
    if (n < 2)
        return;
    dynamic_array<SortPair> pairs(kMemTempAlloc);
    pairs.resize_uninitialized(n);
    // Only the rotation part of the depth row is needed: the translation would add the same amount
    // to each particle.
    const Vector3f row(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
    for (size_t i = 0; i < n; ++i)
    {
        float key;
        if (mode == ParticleSystemRenderer::kSortByDistance)
            key = Dot(particles.position[i], row) * 40000.0f;
        else
        {
            const float age = particles.startLifetime[i] - particles.lifetime[i];
            key = mode == ParticleSystemRenderer::kSortYoungestFirst ? age * 40000.0f : age * -40000.0f;
        }
        pairs[i] = SortPair{uint32_t(i), SaturatedKey(key)};
    }
    std::sort(pairs.begin(), pairs.end(), [](const SortPair& a, const SortPair& b) { return a.key < b.key; });
    // destination[i]: where the particle now at i goes.
    dynamic_array<uint32_t> destination(kMemTempAlloc);
    destination.resize_uninitialized(n);
    for (size_t i = 0; i < n; ++i)
        destination[pairs[i].index] = uint32_t(i);
    // Follows the cycles of the permutation, and each swap puts one particle in its final slot.
    // With destinations 1, 2, 0 the first swap settles slot 1 and the second settles slots 0 and
    // 2.
    for (size_t i = 0; i < n; ++i)
    {
        while (destination[i] != i)
        {
            const size_t j = destination[i];
            particles.Swap(i, j);
            if (temporaries != nullptr)
                temporaries->Swap(i, j);
            std::swap(destination[i], destination[j]);
        }
    }
}

// Splits 0 to 1 into count equal parts whose upper bounds belong to the lower part. With count 4,
// u = 0.6 gives 2 and u = 0.25 gives 0. Values above 1 give the last record; NaN, or a count of 0,
// gives 0.
int ChooseMeshRecord(float u, int count)
{
    int k = 0;
    while (k + 1 < count && u > float(k + 1) / float(count))
        ++k;
    return k;
}
