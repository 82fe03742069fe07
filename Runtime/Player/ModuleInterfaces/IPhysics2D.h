#pragma once

// The 2D physics module's face towards the engine. There is deliberately no
// getter: the player loop reaches the 2D world only through the hooks the
// module installs, which call these two operations.

class IPhysics2D
{
public:
    virtual ~IPhysics2D() {}

    // One fixed step of the 2D world.
    virtual void Step() = 0;
    // Per-frame interpolation of interpolating bodies.
    virtual void Interpolate() = 0;
};

void SetIPhysics2D(IPhysics2D* physics2D);
