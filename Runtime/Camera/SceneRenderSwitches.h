#pragma once

// What the render loops tell a pass about the scene while it applies its
// render state. The deferred lighting loop keeps passes from setting the
// stencil from its base pass until its light buffer is drawn, as it marks
// the base pass's pixels there itself.

// The fog mode of the scene's render settings (0: no fog), stored when they
// apply their fog.
int GetSceneFogMode();
void SetSceneFogMode(int mode);

// Whether a pass may set its own stencil state: on at start; a loop that
// uses the stencil buffer itself turns it off while it does.
bool IsPassStencilAllowed();
void SetPassStencilAllowed(bool allowed);
