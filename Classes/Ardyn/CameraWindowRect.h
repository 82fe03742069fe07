#pragma once

// The host's side of the camera list: the window rect follows the main
// display's rendering surface (the screen manager's size before there is
// one), and the surface rect is the surface's target size. Called when the
// graphics device is made, when the surface is prepared and when the screen
// changes.
void UpdateCameraWindowRect();

// Hands the display count of the display manager to the cameras.
void InstallCameraDisplayServices();

// Gives the renderer scene the occlusion kit; before any scene loads.
void InstallOcclusionKit();
