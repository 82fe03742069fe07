/*
 * Turns a draw's vertex channels into state for the GL attribute locations and sends it to GL.
 * BuildAttributeLayoutGLES30 works out a plain layout value; ApplyAttributeLayoutGLES30 then walks
 * its locations and has SetAttributePointerGLES30 issue the pointer for those in the mask. The
 * record of enabled arrays lives outside, behind EnabledVertexAttributesGLES, and has to agree
 * with GL's own state, because enables and disables are derived from the difference.
 */
#include "Runtime/GfxDevice/GLES30/AttributeLayoutGLES30.h"

#include <algorithm>

#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
GLenum GLType(int format)
{
    switch (format)
    {
    case kChannelFormatFloat16:
        return GL_HALF_FLOAT;
    case kChannelFormatColor:
        return GL_UNSIGNED_BYTE;
    case kChannelFormatByte:
        return GL_BYTE;
    default:
        return GL_FLOAT;
    }
}
} // namespace

AttributeLayoutGLES30 BuildAttributeLayoutGLES30(const ChannelBindings& channels,
                                                 const ChannelSourceGLES30 (&sources)[kShaderChannelCount],
                                                 const GfxDeviceGLES& device)
{
    AttributeLayoutGLES30 layout;
    // A channel the draw lacks leaves the location as it was, so a missing normal does not erase a
    // position fed to the same location earlier.
    auto feed = [&](int location, int channel)
    {
        const ChannelSourceGLES30& source = sources[channel];
        if (!source.present)
            return;
        layout.mask |= 1u << location;
        layout.buffers[location] = source.buffer;
        layout.offsets[location] = source.offset;
        layout.formats[location] = source.format;
        layout.components[location] = source.components;
        layout.strides[location] = source.stride;
    };
    for (int location = 0; location < 11; ++location)
    {
        const int channel = channels.GetSourceForTarget(GetAttributeLocationInputGLES(location));
        if (channel >= 0 && channel < kShaderChannelCount)
            feed(location, channel);
    }
    // Unit 0 maps to location 3, so the cap of 8 units makes 3 + 7 = 10 the last location, the end
    // of the 11-entry arrays.
    const int units = std::min(GetGpuCaps().maxTexUnits, 8);
    for (int unit = 0; unit < units; ++unit)
        if (device.UnitNeedsPositionTexGen(unit))
            feed(3 + unit, kShaderChannelVertex);
    for (int unit = 0; unit < units; ++unit)
        if (device.UnitNeedsNormalTexGen(unit))
            feed(3 + unit, kShaderChannelNormal);
    return layout;
}

void SetAttributePointerGLES30(const AttributeLayoutGLES30& layout, int location)
{
    const int format = layout.formats[location];
    // Normalized bytes reach the shader scaled, a color byte of 255 as 1.0; at location 0 the same
    // byte arrives as 255.0.
    const bool normalized = (format == kChannelFormatColor || format == kChannelFormatByte) && location != 0;
    gGL.VertexAttribPointer(GLuint(location), layout.components[location], GLType(format), normalized,
                            layout.strides[location],
                            reinterpret_cast<const void*>(layout.offsets[location]));
}

void ApplyAttributeLayoutGLES30(const AttributeLayoutGLES30& layout)
{
    uint32_t& enabled = EnabledVertexAttributesGLES();
    // VertexAttribPointer records whichever buffer is bound at the call, so the binding starts
    // from a 0 that matches bound; client-memory locations need exactly that 0.
    gGL.BindBuffer(GL_ARRAY_BUFFER, 0);
    GLuint bound = 0;
    for (int i = 0; i < 11; ++i)
    {
        const uint32_t bit = 1u << i;
        if (layout.mask & bit)
        {
            if (!(enabled & bit))
                gGL.EnableVertexAttribArray(GLuint(i));
            if (layout.buffers[i] != bound)
            {
                gGL.BindBuffer(GL_ARRAY_BUFFER, layout.buffers[i]);
                bound = layout.buffers[i];
            }
            SetAttributePointerGLES30(layout, i);
        }
        else if (enabled & bit)
            gGL.DisableVertexAttribArray(GLuint(i));
    }
    enabled = layout.mask;
}
