#pragma once

// The navigation module's one registration call: the classes of the build's
// class list (the layers and the scene settings, whose class initialisation
// creates the navigation manager). The mesh asset, agents, obstacles and
// links are registered by whatever needs them.
void RegisterNavigationClasses();
