#pragma once

// Shadows of the forward loop: shadow maps of the lights that need them,
// the shadow-collector list and receiver values. They are not built yet
// (they come with shadows, light probes and deferred lighting): shadows are
// always off, so no object receives shadows and no main light is
// shadowed.

struct RenderLoop;

bool AreForwardShadowsOn(const RenderLoop& loop, bool opaque);
