#pragma once

// Installs the physics kit over Bullet as the kit the engine creates its
// SDK and cooking from. The host calls it once at start-up.
void InstallPlatformPhysicsKit();
