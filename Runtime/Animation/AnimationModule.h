#pragma once

// Registers the animation classes the engine keeps (motions and clips).
void RegisterAnimationClasses();
