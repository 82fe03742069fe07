#pragma once

#include "Runtime/Core/Math/Rect.h"

class Texture2D;

// A node of the atlas's space-partition tree: a leaf is a free or used
// rectangle; an inner node has two children that split its rectangle.
struct AtlasNode
{
    AtlasNode* first = nullptr;
    AtlasNode* second = nullptr;
    float x = 0, y = 0, width = 0, height = 0;
    bool used = false;

    AtlasNode() = default;
    AtlasNode(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
    ~AtlasNode();
    AtlasNode(const AtlasNode&) = delete;
    AtlasNode& operator=(const AtlasNode&) = delete;

    // The leaf that takes a width x height image, or null; block alignment
    // keeps split offsets on multiples of 4.
    AtlasNode* Insert(int w, int h, float padding, bool blockAligned);
};

// Copies the textures (entries may be null or repeated) into the atlas and
// gives each its normalised rectangle; null entries get (0, 0, 0, 0). The
// atlas grows in powers of two up to the maximum (and the device's limit),
// then shrinks the images. DXT1 and DXT5 inputs are copied block by block.
// With apply the atlas rebuilds its mips and uploads itself.
bool PackTextures(Texture2D& atlas, int maximumAtlasSize, int count, Texture2D* const* textures, Rectf* outRects,
                  int padding, bool apply, bool makeNoLongerReadable);
// The packing of a list without duplicates or nulls.
bool PackTextureAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* outRects,
                      int padding, int initFlags);
