#pragma once

// Hands the callbacks of the object core's kept classes to the class registry
// (one call for the module, before RunClassRegistration). Object and
// GlobalGameManager are registered as bases of the classes that derive from
// them.
void RegisterObjectModelClasses();
