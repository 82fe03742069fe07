#pragma once

#include <cstdint>

#include "Runtime/Core/Image/BlitImage.h"
#include "Runtime/Core/Image/PixelFormatDesc.h"

// Scale modes of Blit.
enum BlitScaleMode
{
    kBlitNoScaling = 0, // copy or convert the common top-left rectangle
    kBlitNearest = 1,
    kBlitBilinear = 2,
};

// Bits of PixelBlitter::operation.
enum BlitOperation : uint32_t
{
    kBlitOpScale = 0x1,
    kBlitOpConvert = 0x2,
    kBlitOpFilter = 0x4,
};

// One destination row. Positions are 16.16 fixed point in source pixels; they
// are kept in 64 bits so that images wider or taller than 32767 pixels scale
// without the positions wrapping.
struct BlitRow
{
    uint8_t* destination;
    const uint8_t* source;
    const uint8_t* nextSource; // bilinear only
    int32_t count;
    uint64_t xStart;
    uint64_t xStep;
    uint32_t yFraction; // low 16 bits used
};

struct PixelBlitter;
typedef void (*BlitRowFunction)(const PixelBlitter& blitter, const BlitRow& row);

// Everything one blit needs, set up once per blit on the caller's stack.
struct PixelBlitter
{
    struct Channel
    {
        uint32_t leftShift;
        uint32_t rightShift;
        uint32_t mask;
    };
    Channel channels[4]; // R, G, B, A
    uint32_t fill;       // ORed into every converted pixel
    PixelFormatDesc destination;
    PixelFormatDesc source;
    uint32_t operation;
    BlitRowFunction rowFunction; // null when no function fits
};

// Copies, converts and optionally scales source into destination.
void Blit(const BlitImage& destination, const BlitImage& source, int scaleMode);
// Puts the source's top-left pixel at column x, row y of the destination,
// clipped to the destination, never scaling.
void BlitAt(const BlitImage& destination, int x, int y, const BlitImage& source);
// Chooses the row function for the pair of layouts and the operation and
// precomputes the per-channel shifts and masks.
void SetupPixelBlitter(PixelBlitter& blitter, const PixelFormatDesc& destination, const PixelFormatDesc& source,
                       uint32_t operation);
