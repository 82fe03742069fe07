#pragma once

// Where lights register their halos. The halo manager is not built yet: the
// installed registration is the null one, which hands out no handle (0), so
// no halo is ever drawn.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

class HaloRegistration
{
public:
    virtual ~HaloRegistration() {}
    // A new halo's handle; 0 when none can be made.
    virtual int AddHalo() = 0;
    virtual void UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size,
                            uint32_t layerMask) = 0;
    virtual void RemoveHalo(int handle) = 0;
};

HaloRegistration& GetHaloRegistration();
// Null restores the null registration.
void SetHaloRegistration(HaloRegistration* registration);
