/*
 * Turns a draw's channel assignment into GL vertex attribute state. A draw gets its texgen masks
 * from GetTexGenUnitsGLES and hands them to SetVertexAttributesGLES, which points each fed
 * location at its data and then switches the locations whose state differs from
 * gEnabledAttributes. That mask stands for what GL has enabled, so code that changes the enables
 * by other means must call ResetVertexAttributesGLES afterwards. The array buffer has to be bound
 * before the attributes are set, because GL records the current binding with each pointer.
 */
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
uint32_t gEnabledAttributes = 0;
} // namespace

uint32_t& EnabledVertexAttributesGLES()
{
    return gEnabledAttributes;
}

int GetAttributeLocationInputGLES(int location)
{
    // Texture units sit at target = location + 2: location 3 (unit 0) reads target 5 and location
    // 10 (unit 7) reads target 12.
    static const int kInputOfLocation[kAttributeLocationCountGLES] = {
        kVertexCompVertex, kVertexCompColor, kVertexCompNormal, 5, 6, 7, 8, 9, 10, 11, 12};
    return location >= 0 && location < kAttributeLocationCountGLES ? kInputOfLocation[location] : -1;
}

GLenum GetVertexChannelGLType(int format)
{
    switch (format)
    {
    case kChannelFormatFloat16:
        // The half-float enum has a different value in the OES extension than in core GL, so it
        // comes from the caps.
        return GLenum(GetGpuCaps().halfFloatTypeEnum);
    case kChannelFormatColor:
        return GL_UNSIGNED_BYTE;
    case kChannelFormatByte:
        return GL_BYTE;
    case kChannelFormatFloat:
        return GL_FLOAT;
    default:
        ErrorString("Vertex channel has invalid type for GLES");
        return GL_FLOAT;
    }
}

void SetVertexAttributesGLES(const ChannelBindings& channels,
                             const uint8_t* const addresses[kShaderChannelCount],
                             const int strides[kShaderChannelCount], const int formats[kShaderChannelCount],
                             const int dimensions[kShaderChannelCount], uint32_t presentChannels,
                             uint32_t positionTexGenUnits, uint32_t normalTexGenUnits)
{
    uint32_t wanted = 0;
    auto feed = [&](int location, int channel)
    {
        // An unassigned or absent channel leaves its bit out of wanted, so the location ends up
        // disabled and the shader reads GL's constant attribute value.
        if (channel < 0 || !(presentChannels & (1u << channel)))
            return;
        wanted |= 1u << location;
        const int format = formats[channel];
        // Colour bytes 0 to 255 become 0 to 1. Signed bytes are normalized too, except at location
        // 0, where a position byte of 100 must arrive as 100.0.
        const bool normalized =
            format == kChannelFormatColor || (format == kChannelFormatByte && location != 0);
        gGL.VertexAttribPointer(location, format == kChannelFormatColor ? 4 : dimensions[channel],
                                GetVertexChannelGLType(format), normalized, strides[channel],
                                addresses[channel]);
    };
    // Object- and eye-linear texgen transform the position, sphere and cube
    // maps the normal; the generated program reads either from the unit's
    // texture-coordinate attribute, which then takes that channel in place
    // of the one the assignment gives it.
    auto texGenChannel = [&](int unit)
    {
        // Locations 0 to 2 arrive here as units -3 to -1 and have no texgen.
        if (unit < 0 || unit >= 8)
            return -1;
        // Position is tested first, so it wins for a unit that is in both masks.
        if (((positionTexGenUnits >> unit) & 1u) && (presentChannels & (1u << kShaderChannelVertex)))
            return int(kShaderChannelVertex);
        if (((normalTexGenUnits >> unit) & 1u) && (presentChannels & (1u << kShaderChannelNormal)))
            return int(kShaderChannelNormal);
        return -1;
    };
    for (int location = 0; location < 11; ++location)
    {
        const int generated = texGenChannel(location - 3);
        feed(location, generated >= 0 ? generated
                                      : channels.GetSourceForTarget(GetAttributeLocationInputGLES(location)));
    }
    // With locations 0, 1 and 3 wanted and 0, 1 and 2 enabled, this enables 3, disables 2 and
    // leaves the others alone.
    for (int location = 0; location < 11; ++location)
    {
        const uint32_t bit = 1u << location;
        if ((wanted & bit) && !(gEnabledAttributes & bit))
            gGL.EnableVertexAttribArray(location);
        else if (!(wanted & bit) && (gEnabledAttributes & bit))
            gGL.DisableVertexAttribArray(location);
    }
    gEnabledAttributes = wanted;
}

void GetTexGenUnitsGLES(const GfxDevice& device, const ChannelBindings& channels, uint32_t& positionUnits,
                        uint32_t& normalUnits)
{
    positionUnits = normalUnits = 0;
    // Only eight texture-coordinate locations exist, so further units are ignored.
    const int units = std::min(GetGpuCaps().maxTexUnits, 8);
    if (channels.FeedsTexGenFromPosition() && device.AnyUnitNeedsPositionTexGen())
        for (int unit = 0; unit < units; ++unit)
            if (device.UnitNeedsPositionTexGen(unit))
                positionUnits |= 1u << unit;
    if (channels.FeedsTexGenFromNormal() && device.AnyUnitNeedsNormalTexGen())
        for (int unit = 0; unit < units; ++unit)
            if (device.UnitNeedsNormalTexGen(unit))
                normalUnits |= 1u << unit;
}

void ResetVertexAttributesGLES()
{
    GLint maxAttributes = 0;
    // Covers GL's full range and not just the 11 locations here, since another GL user may have
    // enabled higher ones.
    gGL.GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxAttributes);
    for (int location = 0; location < maxAttributes; ++location)
        gGL.DisableVertexAttribArray(location);
    gEnabledAttributes = 0;
}
