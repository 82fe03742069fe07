#pragma once

// The camera's depth and depth-normals textures, drawn with the
// replacement-shader loop before the scene (and redrawn after the deferred
// base pass). They are not built yet (they come with the replacement and
// vertex-lit loops): no camera gets a depth texture, so nothing is drawn
// and nothing is published or released.

#include "Runtime/Camera/RenderObjects.h"

class Camera;
struct CullOutput;

void RenderCameraDepthTextures(Camera& camera, CullOutput& results);
void RenderDepthTexturesAfterBase(Camera& camera, int depthTextureID, int depthNormalsTextureID,
                                  RenderObjectDataContainer& objects, bool depthFromBase, bool skipDepth,
                                  bool restore);
void ReleaseCameraDepthTextures(Camera& camera);
