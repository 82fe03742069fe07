#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/VertexLayout.h"

class ChannelBindings;
class GfxDeviceGLES;

// What one draw feeds the 11 GL attribute locations: per location its
// buffer (0 for client memory), offset (or client address), format,
// components and stride. It is also what a vertex-array object holds.
struct AttributeLayoutGLES30
{
    uint32_t mask = 0;
    GLuint buffers[11] = {};
    uintptr_t offsets[11] = {};
    uint8_t formats[11] = {};
    uint8_t components[11] = {};
    uint16_t strides[11] = {};
};

// Where one source channel of a draw's vertices lies.
struct ChannelSourceGLES30
{
    bool present = false;
    GLuint buffer = 0;
    uintptr_t offset = 0;
    uint8_t format = 0;
    uint8_t components = 0;
    uint16_t stride = 0;
};

// The layout of a draw: each location takes the channel the assignment
// gives its input; units that generate texture coordinates take the
// position, then the normal (so normals win where both apply).
AttributeLayoutGLES30 BuildAttributeLayoutGLES30(const ChannelBindings& channels,
                                                 const ChannelSourceGLES30 (&sources)[kShaderChannelCount],
                                                 const GfxDeviceGLES& device);

// Applies a layout to the current vertex array: locations are enabled and
// disabled only on change (the mask is shared with the other draw paths).
void ApplyAttributeLayoutGLES30(const AttributeLayoutGLES30& layout);
// One location's pointer from the layout, to the buffer bound now.
void SetAttributePointerGLES30(const AttributeLayoutGLES30& layout, int location);
