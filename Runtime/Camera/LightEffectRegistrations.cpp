/*
 * Keeps one halo and one flare backend behind pointers that are never null: until a real one is
 * installed, an object that does nothing answers, so callers use the returned reference without a
 * check.
 */
#include "Runtime/Camera/FlareRegistration.h"
#include "Runtime/Camera/HaloRegistration.h"

namespace
{
class NullHaloRegistration : public HaloRegistration
{
public:
    int AddHalo() override { return 0; }
    void UpdateHalo(int, const Vector3f&, ColorRGBA32, float, uint32_t) override {}
    void RemoveHalo(int) override {}
};

class NullFlareRegistration : public FlareRegistration
{
public:
    int AddFlare() override { return -1; }
    void UpdateFlare(int, int, const Vector3f&, bool, float, const ColorRGBAf&, float, uint32_t, int) override {}
    void RemoveFlare(int) override {}
};

NullHaloRegistration gNullHalos;
NullFlareRegistration gNullFlares;
HaloRegistration* gHalos = &gNullHalos;
FlareRegistration* gFlares = &gNullFlares;
} // namespace

HaloRegistration& GetHaloRegistration()
{
    return *gHalos;
}

void SetHaloRegistration(HaloRegistration* registration)
{
    // Only the pointer is kept, so the caller must replace it before destroying the object it
    // installed.
    gHalos = registration != nullptr ? registration : &gNullHalos;
}

FlareRegistration& GetFlareRegistration()
{
    return *gFlares;
}

void SetFlareRegistration(FlareRegistration* registration)
{
    gFlares = registration != nullptr ? registration : &gNullFlares;
}
