#pragma once

// Rendering one light's shadow map: size and format, the map from the
// temporary pool, the casters (shadow culling) drawn with their
// shadow-caster passes from the light (six cube faces for point lights, one
// view for spot lights, one to four fitted cascades for directional
// lights), and the world-to-shadow matrices and split data receivers need.

#include "Runtime/Camera/ShadowCulling.h"

class RenderTexture;
struct CulledLight;

struct ShadowMapResult
{
    Matrix4x4f worldToShadow[4];
    float splitDistances[5] = {};
    // Centre and squared radius.
    Vector4f splitSpheres[4];
};

// The map (from the temporary pool; the caller releases it), or null when
// the receivers are empty, the map cannot be made or nothing casts.
RenderTexture* ShadowMapRender(const ShadowCullData& data, const CulledLight& light, const MinMaxAABB& receivers,
                               ShadowMapResult& out);

// Fits cascade index of a directional light: its view, orthographic
// projection, split sphere and matrix. casterBox: the casters' bounds (or
// the receivers' when there are none), depthBox the union of both;
// tileWidth and tileHeight the cascade's tile in texels.
void FitShadowCascade(const ShadowCullData& data, const Vector3f& right, const Vector3f& up, const Vector3f& forward,
                      const MinMaxAABB& casterBox, const MinMaxAABB& depthBox, const MinMaxAABB& receivers,
                      const float ratios[5], int index, int tileWidth, int tileHeight, ShadowCascadeInfo& out);

// Draws the casters whose mask has bit index with their shadow-caster
// passes, sorted by material and depth, through the dynamic batcher.
void RenderShadowCasters(int index, const ShadowTempArray<ShadowCasterData>& casters,
                         const ShadowTempArray<ShadowCasterPart>& parts, const ShadowCullData& data);
