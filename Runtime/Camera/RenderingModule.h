#pragma once

// The rendering library's one registration call: hands the callbacks of its
// classes (meshes, textures, shaders, materials, cameras, renderers) to the
// class registry, in a fixed order, before the engine runs class
// registration, and installs its real objects into the seams the player
// reaches.
void RegisterRenderingClasses();

// Installs the cameras' and render textures' answers for the GUI clip
// stack's device set-up (GUIDeviceSetup.h).
void InstallRenderingGUIDeviceSetup();
