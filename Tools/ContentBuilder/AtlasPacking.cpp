#include "Tools/ContentBuilder/AtlasPacking.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureAtlas.h"

namespace
{
struct Size
{
    int width, height;
};

// Atlas sides that are not powers of two come in these steps: a row of
// RGBA texels is then a whole number of 64-byte lines, as the device lays
// rows out anyway.
constexpr int kSideStep = 16;

// Whether the device may sample an atlas of any side at its own size: with
// mip maps only where non-power-of-two support is full; without, where
// there is any, and with restricted support only when the atlas is clamped
// (restricted support repeats no such texture).
bool AtlasMayBeNonPowerOfTwo(bool mipMaps, int wrapMode)
{
    if (!IsNPOTTextureAllowed(mipMaps))
        return false;
    return GetGpuCaps().npotSupport == 2 || wrapMode == kTexWrapClamp;
}

// Whether the atlas size a is tried before b: the smaller area first, of
// equal areas the squarer, then the wider.
bool TriedBefore(const Size& a, const Size& b)
{
    const int64_t areaA = int64_t(a.width) * a.height, areaB = int64_t(b.width) * b.height;
    if (areaA != areaB)
        return areaA < areaB;
    // Long over short side, compared without division.
    const int64_t skewA = int64_t(std::max(a.width, a.height)) * std::min(b.width, b.height);
    const int64_t skewB = int64_t(std::max(b.width, b.height)) * std::min(a.width, a.height);
    if (skewA != skewB)
        return skewA < skewB;
    return a.width > b.width;
}

// The atlas sizes that could hold the images, in the order TriedBefore
// gives, one at a time: with sides of any length there are a million, and
// the first few usually hold the images. Each width's heights come in
// ascending order, so merging those lists keeps the whole order.
class CandidateSizes
{
public:
    CandidateSizes(int maximum, int64_t area, const Size& largest, bool anySide)
    {
        for (int side = 1; side <= maximum; side *= 2)
            m_Sides.push_back(side);
        if (anySide)
            for (int side = kSideStep; side <= maximum; side += kSideStep)
                if ((side & (side - 1)) != 0)
                    m_Sides.push_back(side);
        std::sort(m_Sides.begin(), m_Sides.end());
        for (int width : m_Sides)
        {
            if (width < largest.width)
                continue;
            for (size_t h = 0; h < m_Sides.size(); ++h)
                if (m_Sides[h] >= largest.height && int64_t(width) * m_Sides[h] >= area)
                {
                    m_Heads.push_back({{width, m_Sides[h]}, h});
                    break;
                }
        }
        std::make_heap(m_Heads.begin(), m_Heads.end(), Later);
    }

    bool Next(Size& size)
    {
        if (m_Heads.empty())
            return false;
        std::pop_heap(m_Heads.begin(), m_Heads.end(), Later);
        Head& head = m_Heads.back();
        size = head.size;
        if (++head.height < m_Sides.size())
        {
            head.size.height = m_Sides[head.height];
            std::push_heap(m_Heads.begin(), m_Heads.end(), Later);
        }
        else
            m_Heads.pop_back();
        return true;
    }

private:
    // A width's next size and the index of its height among the sides.
    struct Head
    {
        Size size;
        size_t height;
    };
    // The heap's order: its top is the size tried first.
    static bool Later(const Head& a, const Head& b) { return TriedBefore(b.size, a.size); }
    std::vector<int> m_Sides;
    std::vector<Head> m_Heads;
};

// The leaf each image takes in the tree's atlas when placed in the given
// order; false when one does not fit.
bool Place(const std::vector<Size>& images, const std::vector<int>& order, int padding, AtlasNode& tree,
           std::vector<const AtlasNode*>& nodes)
{
    for (int index : order)
    {
        const AtlasNode* node = tree.Insert(images[index].width, images[index].height, float(padding), false);
        if (node == nullptr)
            return false;
        nodes[index] = node;
    }
    return true;
}
} // namespace

bool PackIntoSmallestAtlas(Texture2D& atlas, int maximumSize, int count, Texture2D* const* images,
                           Rectf* rects, int padding)
{
    const int maximum = std::min(maximumSize, GetGpuCaps().maxTextureSize);
    std::vector<Size> sizes(static_cast<size_t>(count));
    int64_t area = 0;
    Size largest = {0, 0};
    // As the engine's packer: the atlas has mip maps when any image has them.
    bool mipMaps = false;
    for (int i = 0; i < count; ++i)
    {
        sizes[i] = {images[i]->GetDataWidth(), images[i]->GetDataHeight()};
        area += int64_t(sizes[i].width) * sizes[i].height;
        largest = {std::max(largest.width, sizes[i].width), std::max(largest.height, sizes[i].height)};
        mipMaps = mipMaps || images[i]->HasMipMap();
    }
    const bool anySide = AtlasMayBeNonPowerOfTwo(mipMaps, atlas.GetSettings().m_WrapMode);
    using Before = std::function<bool(const Size&, const Size&)>;
    // Each with the next rule for equal keys, so that equal sides are
    // placed largest first.
    const auto areaOf = [](const Size& size) { return int64_t(size.width) * size.height; };
    const Before orders[] = {
        [&](const Size& a, const Size& b) { return areaOf(a) > areaOf(b); },
        [&](const Size& a, const Size& b)
        {
            const int sideA = std::max(a.width, a.height), sideB = std::max(b.width, b.height);
            return sideA != sideB ? sideA > sideB : areaOf(a) > areaOf(b);
        },
        [](const Size& a, const Size& b)
        { return a.height != b.height ? a.height > b.height : a.width > b.width; },
        [](const Size& a, const Size& b)
        { return a.width != b.width ? a.width > b.width : a.height > b.height; },
    };
    std::vector<std::vector<int>> placements;
    for (const Before& before : orders)
    {
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return before(sizes[a], sizes[b]); });
        placements.push_back(order);
    }

    CandidateSizes candidates(maximum, area, largest, anySide);
    for (Size candidate; candidates.Next(candidate);)
        for (const std::vector<int>& order : placements)
        {
            AtlasNode tree(0.0f, 0.0f, float(candidate.width), float(candidate.height));
            std::vector<const AtlasNode*> nodes(static_cast<size_t>(count), nullptr);
            if (!Place(sizes, order, padding, tree, nodes))
                continue;
            const int W = candidate.width, H = candidate.height;
            if (!atlas.InitTexture(W, H, kTexFormatARGB32, mipMaps ? Texture2D::kInitMipMaps : 0, 1))
                return false;
            std::memset(atlas.GetRawImageData(), 0, size_t(atlas.GetCompleteImageSize()));
            ImageView target;
            if (!atlas.GetImageView(target, 0, 0))
                return false;
            for (int i = 0; i < count; ++i)
            {
                const AtlasNode& node = *nodes[i];
                ImageView source;
                if (!images[i]->GetImageView(source, 0, 0))
                    return false;
                target.GetSubRect(int(node.x), int(node.y), sizes[i].width, sizes[i].height)
                    .BlitFrom(source, 0);
                const float x = node.x / W, y = node.y / H;
                rects[i] = Rectf(x, y, (sizes[i].width + node.x) / W - x, (sizes[i].height + node.y) / H - y);
            }
            // The smaller levels from the largest, which holds every image.
            atlas.RebuildMipMap();
            return true;
        }
    return PackTextures(atlas, maximumSize, count, images, rects, padding, false, false);
}
