#pragma once

struct NxPhysicsKit;

// Installs the physics kit over Bullet as the kit the engine creates its
// SDK and cooking from. The host calls it once at start-up.
void InstallPlatformPhysicsKit();
// The kit's entry points, as InstallPlatformPhysicsKit installs them.
const NxPhysicsKit& GetPlatformPhysicsKit();
