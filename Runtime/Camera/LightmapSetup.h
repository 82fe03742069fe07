#pragma once

// The lightmap keywords and textures of one object, switched before its
// pass is set; the pass options the quality level enables; the loops'
// world-matrix call.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

class LightmapSettings;
class Material;

// With a lightmap at the index whose first texture is set: "LIGHTMAP_ON",
// the directional or not keyword, the three lightmap textures (black for a
// missing second or third), "ardyn_LightmapST" = tilingOffset and, with the
// matrix flag, "ardyn_LightmapMatrix"; returns 1. Otherwise switches to
// "LIGHTMAP_OFF" and "DIRLIGHTMAP_OFF", binds nothing and returns 0.
int BindObjectLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                        bool withMatrix);

// Bit 0: the current quality level's soft vegetation.
int GetPassRequirementMask();

// True when every option the pass of the material's active subshader
// requires (soft vegetation, bit 0) is enabled; true for a material without
// a parsed shader or a pass it does not have.
bool IsPassEnabledByQuality(int passIndex, const Material& material);

void SetWorldMatrixAndFlags(const Matrix4x4f& matrix, unsigned flags);
