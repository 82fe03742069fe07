#pragma once

#include <cstdint>
#include <string>

// The fixed-function state of a draw as the program generator sees it. The
// builder fills every byte with 0xFF first; the caches compare it whole.
struct FixedFunctionKey
{
    enum
    {
        kMaxUnits = 8
    };
    enum Flags
    {
        kFlagLighting = 1,
        kFlagSpecular = 2,
        kFlagAllDirectional = 4,
        kFlagPoints = 8,
        kFlagNoVertexColor = 16,
        kFlagColorMaterialAmbientDiffuse = 32,
        kFlagColorMaterialEmission = 64
    };

    uint32_t colorCombiners[kMaxUnits];
    uint32_t alphaCombiners[kMaxUnits];
    int32_t texGen[kMaxUnits];
    uint32_t lightKinds;
    uint32_t texCoordBits;
    uint8_t cubeMapBits;
    uint8_t unitCount;
    uint8_t lightCount;
    uint8_t fogMode;
    uint8_t alphaTest;
    uint8_t flags;
    uint8_t padding[2];

    // A key with nothing on: no lighting, units, fog or alpha test.
    static FixedFunctionKey Empty();
    bool IsCubeMap(int unit) const { return (cubeMapBits >> unit) & 1; }
    bool TransformsCoords(int unit) const { return (texCoordBits >> (2 * unit)) & 1; }
    bool ProjectsCoords(int unit) const { return (texCoordBits >> (2 * unit + 1)) & 1; }
    int LightKind(int light) const { return (lightKinds >> (4 * light)) & 15; }
};
static_assert(sizeof(FixedFunctionKey) == 112, "the key is compared byte by byte");

// Combiner code fields.
uint32_t MakeCombinerCode(int operation, int source0, int modifier0, int source1, int modifier1, int scale);

// The GLSL of a key; version 200 (ES 2.0) or 300 (ES 3.0). Uniform buffers
// hold the matrices when uniformBuffers is set (ES 3.0 only).
std::string GenerateFixedFunctionVertexShader(const FixedFunctionKey& key, int version, bool uniformBuffers);
std::string GenerateFixedFunctionFragmentShader(const FixedFunctionKey& key, int version);

// target: 0 all four components, 1 the colour (.rgb), 2 the alpha (.a).
void WriteCombinerStatement(std::string& out, int unit, uint32_t code, int target);
void WriteCombinerArgument(std::string& out, int unit, int target, int modifier, int source);
