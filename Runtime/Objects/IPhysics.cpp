#include "Runtime/Objects/IPhysics.h"

namespace
{
// Main thread only, during start-up and shutdown.
IPhysics* gPhysics = nullptr;
} // namespace

IPhysics* GetIPhysics()
{
    return gPhysics;
}

void SetIPhysics(IPhysics* physics)
{
    gPhysics = physics;
}
