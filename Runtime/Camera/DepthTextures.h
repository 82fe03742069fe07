#pragma once

// The camera's depth and depth-normals textures: temporary render textures
// drawn with the replacement-shader loop ("RenderType" tag) before the
// scene, published as "_CameraDepthTexture" and
// "_CameraDepthNormalsTexture", and released after the camera has drawn.
// The deferred path can redraw objects it left to the forward loop into
// them after its base pass.

#include "Runtime/Camera/RenderObjects.h"

class Camera;
struct Matrix4x4f;
struct CullOutput;

enum DepthTextureModeBits
{
    kDepthTextureModeDepth = 1,
    kDepthTextureModeDepthNormals = 2
};

void RenderCameraDepthTextures(Camera& camera, CullOutput& results);
// Textures by instance ID (0 none).
void RenderDepthTexturesAfterBase(Camera& camera, int depthTextureID, int depthNormalsTextureID,
                                  RenderObjectDataContainer& objects, bool depthFromBase, bool skipDepth,
                                  bool restore);
void ReleaseCameraDepthTextures(Camera& camera);
// Draws the objects into the active target with the camera's depth shader,
// matched on their "RenderType" tag; false (nothing drawn) without one.
bool RenderObjectsWithDepthShader(const RenderObjectDataContainer& objects, const Matrix4x4f& worldToCamera);
