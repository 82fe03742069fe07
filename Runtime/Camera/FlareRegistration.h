#pragma once

// Where lights register their lens flares. The flare manager is not built
// yet: the installed registration is the null one, which hands out no
// handle (-1), so no flare is ever drawn.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

class FlareRegistration
{
public:
    virtual ~FlareRegistration() {}
    // A new flare's handle; -1 when none can be made.
    virtual int AddFlare() = 0;
    // position is a direction when directional is set.
    virtual void UpdateFlare(int handle, int flareInstanceID, const Vector3f& position, bool directional,
                             float brightness, const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask,
                             int ignoreLayers) = 0;
    virtual void RemoveFlare(int handle) = 0;
};

FlareRegistration& GetFlareRegistration();
// Null restores the null registration.
void SetFlareRegistration(FlareRegistration* registration);
