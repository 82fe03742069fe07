#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GLES/GLIncludes.h"
#include "Runtime/GfxDevice/VBO.h"

class ChannelBindings;
class GfxDevice;

// The attribute locations of the default vertex array, shared by every
// draw path of both devices (mesh buffers, per-frame chunks, immediate mode).

// Locations 0 to 10: position, colour, normal, then the texture coordinates
// of units 0 to 7.
constexpr int kAttributeLocationCountGLES = 11;
// The shader input (a channel assignment target) a location is fed from;
// -1 outside the locations.
int GetAttributeLocationInputGLES(int location);

// Sets the GL attribute locations of a draw from the channel assignment:
// each location takes its data from the channel the assignment gives it,
// for the channels in presentChannels (addresses are offsets into the bound
// buffer or client memory). The texture-coordinate location of every unit
// in positionTexGenUnits (normalTexGenUnits) takes the position (normal)
// instead, when the draw has it. Locations are enabled and disabled only on
// change.
void SetVertexAttributesGLES(const ChannelBindings& channels,
                             const uint8_t* const addresses[kShaderChannelCount],
                             const int strides[kShaderChannelCount], const int formats[kShaderChannelCount],
                             const int dimensions[kShaderChannelCount], uint32_t presentChannels,
                             uint32_t positionTexGenUnits = 0, uint32_t normalTexGenUnits = 0);
// The units (bit n = unit n) whose generated texture coordinates the draw
// feeds from the position and from the normal: those the device's
// fixed-function state needs, when the channel assignment asks for them.
void GetTexGenUnitsGLES(const GfxDevice& device, const ChannelBindings& channels, uint32_t& positionUnits,
                        uint32_t& normalUnits);
// The GL type of a vertex channel format.
GLenum GetVertexChannelGLType(int format);
// The locations enabled on the default vertex array, shared by every draw
// path of the process's one context.
uint32_t& EnabledVertexAttributesGLES();
// Disables every location (after invalidation or a foreign GL user).
void ResetVertexAttributesGLES();
