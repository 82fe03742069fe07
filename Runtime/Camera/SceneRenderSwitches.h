#pragma once

// What the render loops tell a pass about the scene while it applies its
// render state. Until the deferred lighting loop exists passes may always
// set the stencil.

// The fog mode of the scene's render settings (0: no fog), stored when they
// apply their fog.
int GetSceneFogMode();
void SetSceneFogMode(int mode);

// Whether a pass may set its own stencil state: on at start; a loop that
// uses the stencil buffer itself turns it off while it does.
bool IsPassStencilAllowed();
void SetPassStencilAllowed(bool allowed);
