#pragma once

// The lights' attenuation at a distance d given as a fraction of the range:
// 1 / (1 + 25 d), fading linearly to 0 from d = 0.64 to 1, and 0 beyond.
// Lights use it through the attenuation texture; lights are not built yet.
float CalculateLightAttenuation(float d);
