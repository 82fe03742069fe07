#include "Runtime/Shaders/LoopMaterials.h"

namespace
{
LoopMaterials gNullLoopMaterials;
LoopMaterials* gLoopMaterials = &gNullLoopMaterials;
} // namespace

LoopMaterials& GetLoopMaterials()
{
    return *gLoopMaterials;
}

void SetLoopMaterials(LoopMaterials* materials)
{
    gLoopMaterials = materials != nullptr ? materials : &gNullLoopMaterials;
}
