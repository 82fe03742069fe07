#pragma once

#include <cstdint>

#include "Runtime/Core/Image/TextureFormat.h"

// Spare bytes after the pixels of every image buffer, so row functions may
// read a little past the last pixel.
enum
{
    kImageSpareBytes = 16
};

// A description of pixels in memory that it does not own. It keeps its data
// pointer only for a non-empty image of a format the blitter converts (1-8,
// 13, 14); otherwise the data is null and every copy to or from the view does
// nothing, so compressed images can be described but not converted.
class ImageView
{
public:
    ImageView() = default;
    ImageView(int width, int height, int rowBytes, int format, void* data);

    int GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int row) const { return m_Image + intptr_t(row) * m_RowBytes; }

    // Converts and, by scale mode (0 none: the overlapping top-left area;
    // 1 point sampled; 2 filtered), scales the source into this view.
    void BlitFrom(const ImageView& source, int scaleMode) const;
    // Copies the source with its top-left corner at (x, y), clipped.
    void BlitInto(int x, int y, const ImageView& source) const;
    // The rectangle clamped to this view; a view without data gives one with
    // only the format set.
    ImageView GetSubRect(int x, int y, int width, int height) const;

    // The formats whose pixels a view keeps.
    static bool IsViewableFormat(int format);

protected:
    int m_Format = 0;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};

// An image that owns its pixel buffer (rows of width x bytes per pixel, plus
// kImageSpareBytes), allocated only for the formats a view keeps.
class Image : public ImageView
{
public:
    Image() = default;
    Image(int width, int height, int format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Keeps the buffer when it is large enough (exactly as large with
    // exactSize); the pixels are not preserved either way.
    void SetDimensionsAndFormat(int width, int height, int format, bool exactSize);
    // A new buffer of the size and format with the source blitted into it.
    void ReformatImage(const ImageView& source, int width, int height, int format, int scaleMode);
    // ReformatImage from itself, only when something differs.
    void Reformat(int width, int height, int format, int scaleMode);

private:
    static uint8_t* Allocate(int width, int height, int format);
    void Free();
};

// Fills the view outside its used top-left rectangle by repeating the edge
// pixels of that rectangle.
void PadImageEdges(const ImageView& view, int usedWidth, int usedHeight);

// Fills the levels after the first of a chain laid out level after level
// (each halving every side, never below 1) by filtered downscaling; volume
// levels average pairs of slices.
void CreateMipMaps(uint8_t* data, int width, int height, int depth, int format);

// Copies 4x4-block data into a larger block image, row of blocks by row;
// with zeroFill the rest of the destination becomes 0.
void BlitCompressedBlocks(int format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, bool zeroFill);

// Each 8-byte DXT1 block becomes a 16-byte DXT5 block: an opaque alpha block
// (eight 0xFF bytes), then the DXT1 block.
void ConvertDXT1ToDXT5Blocks(const uint8_t* source, int width, int height, uint8_t* destination,
                             int destinationWidth);
