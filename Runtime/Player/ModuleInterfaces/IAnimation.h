#pragma once

// The animator module's face towards the engine, installed at the module's
// initialisation and cleared at its clean-up. The core of the engine calls
// none of its operations; the animator module declares them.

class IAnimation
{
public:
    IAnimation() = default;
    IAnimation(const IAnimation&) = delete;
    IAnimation& operator=(const IAnimation&) = delete;
    virtual ~IAnimation() {}
};

IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* animation);
