#pragma once

// The 2D physics module's one registration call: hands the callbacks of its
// classes to the class registry, in the module's fixed order, before the
// engine runs class registration.
void RegisterPhysics2DClasses();
