#pragma once

// Hands the callbacks of serialization's classes (PreloadData,
// ResourceManager) to the class registry; one call for the module, before
// RunClassRegistration.
void RegisterSerializeClasses();
