#pragma once

// A terrain's heightmap from an image a person can paint: a terrain data
// entry of the content may say
//     "heightmap": { "image": "Terrain/height.png", "size": [100, 20, 100] }
// The image is square with 16 * 2^levels + 1 pixels a side (17, 33, 65,
// ...); its red channel is the height, black 0 and white the full height
// (the size's y), its left column x = 0 and its bottom row z = 0, and the
// size's x and z are the terrain's extent. The patch height ranges and
// geometric errors the renderer reads are computed from the heights.

#include <string>

#include "Runtime/Core/Image/PngDecoder.h"
#include "Runtime/Core/Math/Vector3.h"

class Heightmap;

// False (with the reason) when the image is not such a square or the size is
// not positive; the heightmap is unchanged then. The image's rows are
// bottom-up.
bool MakeHeightmapFromImage(Heightmap& heightmap, const PngPixels& image, const Vector3f& size, std::string& error);
