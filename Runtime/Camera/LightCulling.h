#pragma once

// Light culling and per-object light selection of one camera's cull, run
// after the visible nodes are built when the cull asks for lights.
//
// Lights are not built yet: this leaves the active lights empty, gives every
// visible node an empty run of per-object lights (its offset and a closing
// offset) when per-object lights are needed, and no shadow-casting lights.

struct CullOutput;

void CullLightsAndObjectLights(CullOutput& results);
