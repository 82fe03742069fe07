#pragma once

// Meshes that native code builds at run time (sprites, terrain, trees): a
// new mesh object without a managed wrapper.

#include "Runtime/Core/MemoryLabels.h"

class Mesh;

// Allocated under the label, given an instance ID, reset and woken with the
// mode (Object::OnLoaded).
Mesh* CreateMeshObject(MemoryLabel label, int wakeUpMode);
