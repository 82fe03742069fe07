#pragma once

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

// The text and UI vertex: position, colour, first texture coordinate; as a
// vertex stream its channels are those three (channel mask 13).
struct UIVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(UIVertex) == 24, "UIVertex is 24 bytes, as the managed UIVertex and the vertex stream");

const uint32_t kUIVertexChannelMask = 13;
