/*
 * Answers null on each call, so callers must handle having none.
 */
#include "Runtime/Shaders/DefaultMaterial.h"

Material* GetDefaultMaterial()
{
    return nullptr;
}
