#pragma once

// The camera's GUI-layer step, after its scene: the screen-space GUI
// elements (which sit above rendering) install it when the GUILayer class
// initialises; without it a camera draws no GUI elements.

class Camera;

typedef void CameraGUILayerStep(Camera& camera);
void SetCameraGUILayerStep(CameraGUILayerStep* step);
void RenderCameraGUILayer(Camera& camera);
