#include "Runtime/Bindings/InternalCallRegistry.h"

// Gizmos are drawn only in the editor: in the player every call returns at
// once, its arguments unread.

void Gizmos_INTERNAL_CALL_DrawWireCube(const void*, const void*)
{
}

void Gizmos_INTERNAL_CALL_DrawCube(const void*, const void*)
{
}

void Gizmos_INTERNAL_set_color(const void*)
{
}

void Gizmos_INTERNAL_set_matrix(const void*)
{
}

ARDYN_REGISTER_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawWireCube, "ArdynEngine.Gizmos::INTERNAL_CALL_DrawWireCube")
ARDYN_REGISTER_INTERNAL_CALL(Gizmos_INTERNAL_CALL_DrawCube, "ArdynEngine.Gizmos::INTERNAL_CALL_DrawCube")
ARDYN_REGISTER_INTERNAL_CALL(Gizmos_INTERNAL_set_color, "ArdynEngine.Gizmos::INTERNAL_set_color")
ARDYN_REGISTER_INTERNAL_CALL(Gizmos_INTERNAL_set_matrix, "ArdynEngine.Gizmos::INTERNAL_set_matrix")
