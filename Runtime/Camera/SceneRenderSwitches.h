#pragma once

// What the render loops tell a pass about the scene while it applies its
// render state. Until the scene's render settings and the deferred lighting
// loop exist the scene has no fog and passes may always set the stencil.

// The fog mode of the scene's render settings (0: no fog).
int GetSceneFogMode();

// Whether a pass may set its own stencil state: on at start; a loop that
// uses the stencil buffer itself turns it off while it does.
bool IsPassStencilAllowed();
void SetPassStencilAllowed(bool allowed);
