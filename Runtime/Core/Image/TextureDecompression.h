#pragma once

#include <cstdint>

#include "Runtime/Core/Image/TextureFormat.h"

// Software decoding of the compressed formats a GPU may be unable to sample
// (PVRTC 2 and 4 bits a pixel, 30-33) and of the ETC2 colour formats (45-47),
// into 8-bit RGBA (bytes R, G, B, A), rows destinationWidth * 4 bytes apart.
// Every other format answers false and nothing is written: DXT, ETC1, ATC,
// EAC R and RG and ASTC are sampled by the GPU or not at all.
//
// The source holds ComputeTextureLevelSize(width, height, format) bytes; no
// byte beyond that is read. ETC2 blocks are written whole where they fall
// inside the destination; PVRTC writes the width x height area, clipped to
// the destination.
bool DecompressTextureImage(int format, int width, int height, const uint8_t* source, int destinationWidth,
                            int destinationHeight, uint8_t* destination);
// The same; the mip level is not needed to decode.
bool DecompressTextureImage(int format, int width, int height, int mipLevel, const uint8_t* source,
                            int destinationWidth, int destinationHeight, uint8_t* destination);
