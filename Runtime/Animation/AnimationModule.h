#pragma once

// The animation module's start-up entry: registers its record with the
// engine's module list and its classes.
void RegisterAnimationModule();
// The classes of the module in their fixed order. Animation, the controllers,
// the animator and the avatar take their places in this order as their code
// arrives; today the clip and its motion base are here.
void RegisterAnimationModuleClasses();
