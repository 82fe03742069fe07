#pragma once

// Light culling of one camera: the scene's lights become the camera's
// culled-light set (bounds, screen rectangle, shadow eligibility, on- or
// off-screen), and every visible object gets the run of culled lights that
// may light it.

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ShadowCulling.h"

class Camera;

namespace OcclusionKit
{
struct Visibility;
}

// visibility: the occlusion visibility of the cull when occlusion culling
// is on, else null.
void CullLights(const CullInput& input, const ShadowCullData& shadowData, OcclusionKit::Visibility* visibility,
                CulledLightSet& out);

// The viewport-relative rectangle (0..1) the light's volume covers, clipped
// by the near plane; false when it covers nothing.
bool ComputeLightScreenRect(const Matrix4x4f& worldToClip, const Light& light, Rectf& out);

// Appends the indices of the culled lights that may light the object, in
// set order.
void BuildObjectLightIndices(const CulledLightSet& lights, const VisibleNode& node, int rendererType,
                             uint32_t layerMask, bool lightmapped, bool dualLightmaps, CullOutput::Array<int>& out);

// The culled lights, each visible node's light run when the loop needs
// per-object lights, and the shadow-casting lights.
void CullLightsAndObjectLights(CullOutput& results);
