#pragma once

// The per-camera render-loop context and the dispatch that turns a
// camera's cull results into render objects, splits them at queue 2500
// into an opaque and a transparent list, and draws both through the
// rendering path with the skybox and the opaque image filters between them.

#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RenderObjects.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"

class Camera;
struct CullOutput;

enum
{
    // Queues up to this one are opaque and draw before the skybox.
    kOpaqueQueueLimit = 2500,
    kMaxRenderLoopTemporaryTextures = 8
};

enum RenderObjectListIndex
{
    kOpaqueRenderObjects = 0,
    kTransparentRenderObjects = 1
};

struct RenderLoop
{
    explicit RenderLoop(Camera& owner) : camera(&owner) {}

    Camera* camera;
    // Set for the duration of one RunRenderLoop.
    CullOutput* cullResults = nullptr;
    void* shadowCullData = nullptr;
    Matrix4x4f worldToCamera;
    Rectf cameraRect;
    Vector3f cameraPosition;
    bool sortOrthographic = false;
    bool dispatchFlag = false;
    bool replacementInUse = false;
    // The queues [low, high) of the pass being drawn.
    int queueLow = 0;
    int queueHigh = 0;
    RenderObjectDataContainer objects[2];
    ImageFilters imageFilters;
    int temporaryTextureIDs[kMaxRenderLoopTemporaryTextures] = {};
    // The camera's depth and depth-normals textures of this render (0 none).
    int depthTextureID = 0;
    int depthNormalsTextureID = 0;
    // The camera's one-frame draw requests.
    IntermediateRenderers intermediateRenderers;
    int temporaryTextureCount = 0;
};

RenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoop* loop);

// The render objects of the results' visible nodes, split into the loop's
// two lists (the first steps of RunRenderLoop).
void BuildRenderObjects(RenderLoop& loop, CullOutput& results);
void RunRenderLoop(RenderLoop& loop, int renderPath, CullOutput& results, bool dispatchFlag);

// Registers a temporary render texture released after the camera draws;
// false when the loop holds as many as it can.
bool AddRenderLoopTemporaryTexture(RenderLoop& loop, int textureID);
void ReleaseRenderLoopTemporaryTextures(RenderLoop& loop);
