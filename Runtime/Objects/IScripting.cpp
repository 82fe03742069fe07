/*
 * Holds the scripting host pointer; lookups fall back to a static null object when unset.
 */
#include "Runtime/Objects/IScripting.h"

namespace
{
IScripting gNullScripting;
IScripting* gScripting = nullptr;
} // namespace

IScripting& GetIScripting()
{
    return gScripting != nullptr ? *gScripting : gNullScripting;
}

void SetIScripting(IScripting* scripting)
{
    gScripting = scripting;
}
