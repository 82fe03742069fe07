#pragma once

// What the particle render pass hands its geometry writers: the per-draw
// temporaries (colours and sizes after the render-time modules, sheet
// frames), the constants derived once from the view and camera, and the
// writers themselves: billboards of four kinds into 52-byte vertices, and
// the particle sort.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/dynamic_array.h"

class ParticleSystemParticles;
class ParticleSystemRenderer;
struct ParticleSystemRendererData;

// The layout of channel mask 0x2f: position, normal, colour, uv0, tangent.
struct ParticleSystemVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float u, v;
    // The next sheet frame's u and v, the blend towards it, 0.
    float tangent[4];
};
static_assert(sizeof(ParticleSystemVertex) == 52, "particle vertices are 52 bytes");

enum
{
    kParticleVertexChannels = 0x2f,
    // Particles in one dynamic-buffer chunk: six indices per quad stay
    // within 32000.
    kMaxParticlesPerChunk = 5333
};

struct ParticleRenderTemporaries
{
    explicit ParticleRenderTemporaries(size_t capacity);
    // Creates the sheet-index array, zero-filled.
    void RequireSheetIndex();
    void Swap(size_t i, size_t j);

    dynamic_array<ColorRGBA32> color;
    dynamic_array<float> size;
    // Empty when no texture-sheet module is enabled.
    dynamic_array<float> sheetIndex;
    size_t capacity;
};

struct ParticleRenderConstants
{
    Matrix4x4f viewMatrix;
    Vector3f cameraVelocity;
    int tilesX = 1, tilesY = 1;
    // The largest drawn size at view depth z is scale · z + bias.
    float maxSizeScale = 0.0f, maxSizeBias = 0.0f;
    float tileCount = 1.0f;
    float inverseTilesX = 1.0f, inverseTilesY = 1.0f;
    Vector3f spanX, spanY;
    bool usesSheetIndex = false;
    float normalCosine = 0.0f;
    Vector3f normalSine;
};

// The constants of one draw: view matrix V, the camera's world velocity,
// the width of the view at the far plane (W) and whether the camera is
// orthographic; tiles of the sheet.
ParticleRenderConstants MakeParticleRenderConstants(const Matrix4x4f& view, const Vector3f& cameraWorldVelocity,
                                                    float farPlaneWidth, float farClip, bool orthographic,
                                                    const ParticleSystemRendererData& settings, int tilesX,
                                                    int tilesY, bool usesSheetIndex);

// Writes particles [from, from + count) as four vertices each, in view
// space; modes other than 0 to 3 write nothing.
void GenerateParticleGeometry(const ParticleRenderConstants& constants, const ParticleSystemRendererData& settings,
                              const ParticleSystemParticles& particles, const ParticleRenderTemporaries& temporaries,
                              ParticleSystemVertex* out, size_t from, size_t count, int renderMode,
                              const Matrix4x4f& modelView, const Matrix4x4f& inverseView);

// Reorders the particles (and the temporaries when given) by ascending key:
// mode 1 view depth (farthest first) along m's third row, mode 2 age, mode
// 3 negated age; keys beyond the integer range saturate.
void SortParticles(const Matrix4x4f& m, ParticleSystemParticles& particles, int mode,
                   ParticleRenderTemporaries* temporaries);

// The mesh a mesh particle shows, of count: the first k with
// k / count <= u <= (k + 1) / count, u drawn from the particle's seed.
int ChooseMeshRecord(float u, int count);
