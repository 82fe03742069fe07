#pragma once

// The flares a camera draws when its game object has an enabled flare
// layer. Flare layers and the flare manager are not built yet (they come
// with flares and halos): no camera has a flare layer and nothing is drawn.

class Camera;

void RenderCameraFlares(Camera& camera);
