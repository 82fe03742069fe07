#include "Runtime/Shaders/ShadersModule.h"

#include "Runtime/Objects/IShaders.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlslFogPatch.h"
#include "Runtime/Shaders/Quorvane.h"

namespace
{
class Shaders : public IShaders
{
public:
    int GetPropertyID(const char* name) override { return FastPropertyName::IDOf(name); }
    void CreateShaderRuntimeState() override { InitQuorvane(); }
    void ReleaseShaderRuntimeState() override { CleanupQuorvane(); }
};

Shaders gShaders;
} // namespace

void InstallShadersModule()
{
    InstallFastPropertyNames();
    InstallShaderFogPatch();
    SetIShaders(&gShaders);
}
