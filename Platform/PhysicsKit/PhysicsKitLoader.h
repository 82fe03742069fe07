#pragma once

// The physics kit the player installs. It answers the engine as the kit's
// empty SDK, scenes, cooking and controller manager do, keeps what is set on
// them, and loads the kit over Bullet (a module of its own) at the first
// call that needs it: an actor, joint or cloth, a mesh, height field or
// skeleton, a cooked mesh, a controller. It then makes the kit's own SDK and
// scenes, gives them what it kept, in the order it was set, and hands every
// later call to them. A game without 3D physics never maps Bullet.

#include <string>

// modulePath empty: libardyn_physicskit.so beside the executable. A module
// that cannot be loaded is logged once; the kit then stays empty (no actor,
// mesh or controller is made) and answers as before.
void InstallPhysicsKitLoader(const std::string& modulePath = std::string());
// Whether the installed loader has loaded the kit's module.
bool IsPhysicsKitModuleLoaded();
