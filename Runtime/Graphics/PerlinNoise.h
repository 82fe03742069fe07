#pragma once

// Improved gradient noise on the plane z = 0, mirrored at both axes; about
// -1..1, 0 at every integer point. Terrain detail placement samples it.
float PerlinNoise2D(float x, float y);
