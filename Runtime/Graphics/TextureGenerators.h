#pragma once

#include <cstdint>

class Cubemap;
class Texture2D;
class Texture3D;

// Textures whose every pixel a function writes, made hidden (hide flags 13)
// and uploaded. Null when the size or format is refused (with the texture
// class's message).

// pixel: the pixel's first byte; (x, y) within width x height.
typedef void (*Texture2DGenerator)(Texture2D& texture, uint8_t* pixel, int x, int y, int width, int height);
// The same for 2-byte formats, the pixel addressed as one 16-bit word.
typedef void (*Texture2DGenerator16)(Texture2D& texture, uint16_t* pixel, int x, int y, int width, int height);
typedef void (*Texture3DGenerator)(uint8_t* pixel, int x, int y, int z, int width, int height, int depth);
// direction: the texel's direction from the cube's centre, per face.
typedef void (*CubemapGenerator)(uint8_t* pixel, float x, float y, float z);

Texture2D* CreateTexture2DWithGenerator(int width, int height, int format, Texture2DGenerator generator,
                                        bool mipMaps);
Texture2D* CreateTexture2DWithGenerator16(int width, int height, int format, Texture2DGenerator16 generator,
                                          bool mipMaps);
Texture3D* CreateTexture3DWithGenerator(int width, int height, int depth, int format, Texture3DGenerator generator);
Cubemap* CreateCubemapWithGenerator(int size, int format, CubemapGenerator generator);
