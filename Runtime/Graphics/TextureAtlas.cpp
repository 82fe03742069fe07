#include "Runtime/Graphics/TextureAtlas.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"

AtlasNode::~AtlasNode()
{
    delete first;
    delete second;
}

AtlasNode* AtlasNode::Insert(int w, int h, float padding, bool blockAligned)
{
    if (first != nullptr)
    {
        if (AtlasNode* found = first->Insert(w, h, padding, blockAligned))
            return found;
        return second->Insert(w, h, padding, blockAligned);
    }
    if (used || width - padding + 0.5f < float(w) || height - padding + 0.5f < float(h))
        return nullptr;
    const float dw = width - float(w), dh = height - float(h);
    if ((dw <= 2 * padding && dh <= 2 * padding) || (blockAligned && dw < 4 && dh < 4))
    {
        used = true;
        return this;
    }
    auto step = [&](float size)
    {
        int s = int(size + padding);
        if (blockAligned)
            s = (s + 3) & ~3;
        return float(s);
    };
    if (dw > dh)
    {
        const float s = step(float(w));
        first = new AtlasNode(x, y, float(w) + padding, height);
        second = new AtlasNode(x + s, y, width - s, height);
    }
    else
    {
        const float s = step(float(h));
        first = new AtlasNode(x, y, width, float(h) + padding);
        second = new AtlasNode(x, y + s, width, height - s);
    }
    return first->Insert(w, h, padding, blockAligned);
}

namespace
{
int NextPowerOfTwoSide(int value)
{
    return value <= 1 ? 1 : int(std::bit_ceil(unsigned(value)));
}

bool IsAtlasCompressedFormat(int format)
{
    return (format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 59);
}

struct Input
{
    Texture2D* texture;
    int width, height;
    AtlasNode* node;
};

void CopyBlocks(Texture2D& atlas, const Input& input)
{
    const int atlasFormat = atlas.GetTextureFormat();
    const int format = input.texture->GetTextureFormat();
    const uint8_t* source = input.texture->GetRawImageData();
    if (source == nullptr)
    {
        ErrorStringMsg("Could not read texture data for texture '%s'. Make sure that Read/Write access is enabled "
                       "in the texture importer advanced settings\n",
                       input.texture->GetName());
        return;
    }
    const size_t blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    uint8_t* destination = atlas.GetRawImageData();
    const int levels = std::min(input.texture->CountDataMipmaps(), atlas.CountDataMipmaps());
    int x = int(input.node->x), y = int(input.node->y);
    int nodeW = int(input.node->width), nodeH = int(input.node->height);
    int w = input.width, h = input.height;
    int levelW = atlas.GetDataWidth(), levelH = atlas.GetDataHeight();
    for (int level = 0; level < levels; ++level)
    {
        uint8_t* to = destination + (size_t((y / 4) * levelW) / 4 + size_t(x / 4)) * blockBytes;
        if (format == atlasFormat)
            BlitCompressedBlocks(format, source, w, h, to, levelW, levelH - y, false);
        else
            ConvertDXT1ToDXT5Blocks(source, w, h, to, levelW);
        source += ComputeTextureLevelSize(w, h, format);
        destination += ComputeTextureLevelSize(levelW, levelH, atlasFormat);
        x /= 2;
        y /= 2;
        if (x % 4 != 0 || y % 4 != 0 || nodeW < 8 || nodeH < 8)
            break;
        nodeW /= 2;
        nodeH /= 2;
        w = std::max(w / 2, 4);
        h = std::max(h / 2, 4);
        levelW = std::max(levelW / 2, 4);
        levelH = std::max(levelH / 2, 4);
    }
}

void BlitImages(Texture2D& atlas, const Input& input, int padding, Image& scratch)
{
    int x = int(input.node->x), y = int(input.node->y);
    int w = input.width, h = input.height;
    int dw = std::min(std::max(int(input.node->width) - padding, 1), w);
    int dh = std::min(std::max(int(input.node->height) - padding, 1), h);
    const int levels = std::min(atlas.CountDataMipmaps(), input.texture->CountDataMipmaps());
    for (int level = 0; level < levels; ++level)
    {
        ImageView atlasLevel;
        if (!atlas.GetImageView(atlasLevel, 0, level))
            break;
        const ImageView target = atlasLevel.GetSubRect(x, y, dw, dh);
        ImageView source;
        if (!input.texture->GetImageView(source, 0, level))
        {
            scratch.SetDimensionsAndFormat(w, h, kTexFormatRGBA32, false);
            input.texture->ExtractImage(scratch, 0);
            source = scratch;
        }
        const bool sameSize = dw == source.GetWidth() && dh == source.GetHeight();
        target.BlitFrom(source, sameSize ? 0 : 2);
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
        dw /= 2;
        dh /= 2;
        x /= 2;
        y /= 2;
        if (dw == 0 || dh == 0)
            break;
    }
}
} // namespace

bool PackTextureAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* textures, Rectf* outRects,
                      int padding, int initFlags)
{
    const int M = std::max(maximumSize, 8);
    std::vector<Input> inputs(static_cast<size_t>(count));
    bool reduced = false, anyMips = false, allMips = true, anyOther = false, anyDXT5 = false;
    for (int i = 0; i < count; ++i)
    {
        Texture2D* texture = textures[i];
        int w = texture->GetDataWidth(), h = texture->GetDataHeight();
        for (int* side : {&w, &h})
            while (*side > M && *side >= 5)
            {
                const int before = *side;
                *side /= 2;
                reduced = true;
                if (before <= 9)
                    break;
            }
        inputs[i] = {texture, w, h, nullptr};
        const int format = texture->GetTextureFormat();
        anyOther |= format != kTexFormatDXT1 && format != kTexFormatDXT5;
        anyDXT5 |= format == kTexFormatDXT5;
        anyMips |= texture->HasMipMap();
        allMips &= texture->HasMipMap();
    }
    int blockMode = anyOther || reduced ? 0 : (anyDXT5 ? 2 : 1);
    if (anyMips && !allMips)
        blockMode = 0;

    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return int64_t(inputs[a].width) * inputs[a].height > int64_t(inputs[b].width) * inputs[b].height;
    });
    int64_t area = 0;
    for (const Input& input : inputs)
        area += int64_t(input.width) * input.height;
    int W = std::min(M, NextPowerOfTwoSide(int(std::sqrt(float(area)))));
    int H = std::min(M, NextPowerOfTwoSide(int(area / W)));

    std::unique_ptr<AtlasNode> tree;
    int shrinks = 0;
    for (;;)
    {
        tree = std::make_unique<AtlasNode>(0.0f, 0.0f, float(W), float(H));
        bool fitted = true;
        for (int index : order)
        {
            Input& input = inputs[index];
            input.node = tree->Insert(input.width, input.height, float(padding), blockMode != 0);
            if (input.node == nullptr)
            {
                fitted = false;
                break;
            }
        }
        if (fitted)
            break;
        if (W == M && H == M)
        {
            for (Input& input : inputs)
                if (input.width >= 5 && input.height >= 5)
                {
                    input.width = input.width * 3 / 4;
                    input.height = input.height * 3 / 4;
                }
            blockMode = 0;
            if (++shrinks >= 100)
                return false;
        }
        // The doubling stops at the maximum, so a maximum that is not a
        // power of two goes on to shrinking.
        else if (W == M)
            H = std::min(H * 2, M);
        else if (H == M)
            W = std::min(W * 2, M);
        else if (W >= H)
            H = std::min(H * 2, M);
        else
            W = std::min(W * 2, M);
    }

    for (int i = 0; i < count; ++i)
    {
        const AtlasNode& node = *inputs[i].node;
        const float x = node.x / W, y = node.y / H;
        outRects[i] = Rectf(x, y, (inputs[i].width + node.x) / W - x, (inputs[i].height + node.y) / H - y);
    }
    const int format = blockMode == 1 ? kTexFormatDXT1 : blockMode == 2 ? kTexFormatDXT5 : kTexFormatARGB32;
    if (!atlas.InitTexture(W, H, format, (anyMips ? Texture2D::kInitMipMaps : 0) | initFlags, 1))
        return false;
    std::memset(atlas.GetRawImageData(), 0, size_t(atlas.GetCompleteImageSize()));
    Image scratch;
    for (int index : order)
        if (blockMode != 0)
            CopyBlocks(atlas, inputs[index]);
        else
            BlitImages(atlas, inputs[index], padding, scratch);
    return true;
}

bool PackTextures(Texture2D& atlas, int maximumAtlasSize, int count, Texture2D* const* textures, Rectf* outRects,
                  int padding, bool apply, bool makeNoLongerReadable)
{
    const int maximum = std::min(maximumAtlasSize, GetGpuCaps().maxTextureSize);
    std::vector<Texture2D*> unique;
    std::vector<int> slots(size_t(count), -1);
    for (int i = 0; i < count; ++i)
    {
        if (textures[i] == nullptr)
        {
            outRects[i] = Rectf(0, 0, 0, 0);
            continue;
        }
        auto found = std::find(unique.begin(), unique.end(), textures[i]);
        slots[i] = int(found - unique.begin());
        if (found == unique.end())
            unique.push_back(textures[i]);
    }
    if (!unique.empty())
    {
        std::vector<Rectf> rects(unique.size());
        if (!PackTextureAtlas(atlas, maximum, int(unique.size()), unique.data(), rects.data(), padding,
                              apply ? 0 : Texture2D::kInitKeepPrevious))
            return false;
        for (int i = 0; i < count; ++i)
            if (slots[i] >= 0)
                outRects[i] = rects[size_t(slots[i])];
    }
    if (apply)
    {
        if (!IsAtlasCompressedFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        if (makeNoLongerReadable)
            atlas.MarkDataReleased();
        atlas.OnLoaded(kOnLoadedDefault);
    }
    return true;
}
