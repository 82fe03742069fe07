#pragma once

// Culling one camera: the recursion guard, "OnPreCull", the renderer
// groups and culling parameters of the camera, and the scene culling.

#include <string>

#include "Runtime/Camera/CullResults.h"

class Camera;

enum CullOptions
{
    // Cull even when the camera is disabled or its game object inactive.
    kCullFlagForceEvenIfCameraIsNotActive = 1,
    kCullFlagOcclusionCull = 2,
    kCullFlagNeedsLighting = 4
};

void CameraCullForRender(Camera& camera, CullOutput& results);
// A standalone cull (even of a disabled camera); with a shader (instance
// ID, 0 none) the results carry it and the tag as their replacement.
void CameraCullForReplacement(Camera& camera, int shaderID, const std::string& tag, CullOutput& results);
void CameraCull(Camera& camera, int options, CullOutput& results);
void PrepareCullOutput(Camera& camera, int options, CullOutput& results);
// With a terrain module: the renderers of the mesh trees it hands over
// become the terrain group (the terrains were prepared for the camera
// first).
void PrepareTerrainGroup(CullOutput& results);
void BuildCullInput(Camera& camera, CullInput& input);
// The planes and count given; the rest from the camera.
void FillCullInput(Camera& camera, const Plane* planes, int planeCount, CullInput& input);
