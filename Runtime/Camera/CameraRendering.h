#pragma once

// Drawing one camera from its cull results: the re-entrancy guard, the
// pre- and post-render script messages around the render loop, flares and
// render-object callbacks, image filters, the GUI layer and the clean-up
// after the camera has drawn.

class Camera;
struct CullOutput;

// Draws instead of the render loop when given to CameraRenderBody.
typedef void CameraCustomDraw(Camera& camera, CullOutput& results);

// Flags are Camera::kRenderFlag...; nothing is drawn from results that
// were not culled.
void CameraRender(Camera& camera, CullOutput& results, int flags);
void CameraRenderBody(Camera& camera, CullOutput& results, CameraCustomDraw* customDraw, int flags);
