#pragma once

#include <cstdint>

// Software decoders of the compressed texture formats, for GPUs that cannot
// sample them: DXT1/3/5 (10-12), PVRTC RGB/RGBA at 2 and 4 bits a pixel
// (30-33), ETC1 (34) and ATC RGB and RGBA (35, 36).

// Bytes of one level of a texture format of width x height pixels
// (4x4-block formats, PVRTC minimum sizes, uncompressed pixel sizes); 0 for
// an unknown format.
int ComputeTextureLevelSize(int width, int height, int format);

// Whether the format has a decoder here.
bool CanDecompressTextureFormat(int format);

// Decodes one level into 8-bit RGBA (bytes R, G, B, A), row by row, into a
// destination of paddedWidth x paddedHeight pixels (both at least the level
// size rounded up to 4, so whole blocks can be written). False for a format
// without a decoder or padded sizes below the level's.
bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int paddedWidth,
                            int paddedHeight, uint8_t* destination);
