/*
 * Turns loose images and atlas descriptions into sprite collections: pixels are packed natively,
 * then the managed sprite kit's own builder runs through Mono. Images are decoded to ARGB32,
 * cropped if asked, framed, packed and described in a line-based text, the form in which
 * RunCreateFromAtlasText hands regions to the kit; the KitCollection it fills is what the opaque
 * and parts steps work on. Pixel rows are stored lowest first while regions count from the top, so
 * code moving between the two flips rows. The remaining functions hold written data against the
 * kit's version fields, resource paths and stored layout.
 */
#include "Tools/ContentBuilder/KitContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/Utilities/UTF8.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureAtlas.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/Material.h"
#include "Tools/ContentBuilder/AtlasPacking.h"

using nlohmann::json;

// Reads in two phases: w and h lines set the size until the first '~', after which a '~' closes
// one entry. Entries are appended to what the caller's list already holds. An entry counts only
// once its '~' is read, and lines with other letters, such as the o lines PackLooseImages writes,
// are passed over.
void ReadAtlasText(const std::string& text, int& width, int& height, std::vector<AtlasEntry>& entries)
{
    width = height = 0;
    std::istringstream lines(text);
    bool header = true;
    AtlasEntry entry;
    for (std::string line; std::getline(lines, line);)
    {
        // getline leaves the carriage return of a CRLF line in place, where it would become part
        // of a name.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        // Drops the leading letter so that the numbers can be read straight off. The empty test
        // above is what makes substr(1) and line[0] valid here.
        std::istringstream words(line.substr(1));
        if (header)
        {
            if (line[0] == 'w')
                words >> width;
            else if (line[0] == 'h')
                words >> height;
            else if (line[0] == '~')
                header = false;
            continue;
        }
        // Taken from the line itself rather than from the word stream, so that spaces survive: "n
        // red door" names the entry "red door", not "red".
        if (line[0] == 'n')
            entry.name = line.size() > 2 ? line.substr(2) : std::string();
        else if (line[0] == 's')
            words >> entry.x >> entry.y >> entry.width >> entry.height;
        else if (line[0] == 'r')
        {
            int flag = 0;
            words >> flag;
            entry.rotated = flag == 1;
        }
        else if (line[0] == '~')
        {
            entries.push_back(entry);
            // Starts from defaults again, so that a sprite without an r line does not inherit the
            // rotation of the one before it.
            entry = AtlasEntry();
        }
    }
}

// Stops at the first region that breaks the rule and names it in error. A region is held against
// the earlier ones only, which compares a pair once; the work grows with the square of the count.
bool CheckAtlasSpacing(int width, int height, const std::vector<AtlasEntry>& entries, std::string& error)
{
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const AtlasEntry& a = entries[i];
        // In a texture 64 wide a region at x 1 may be 62 wide: it ends at 63, leaving column 63
        // free. At 63 wide it would end at 64 and fail.
        if (a.x < 1 || a.y < 1 || a.x + a.width > width - 1 || a.y + a.height > height - 1)
        {
            error = FormatString("the sprite '%s' (%d, %d, %d x %d) must keep a pixel from the edges of the %d x %d "
                                 "texture",
                                 a.name.c_str(), a.x, a.y, a.width, a.height, width, height);
            return false;
        }
        for (size_t j = 0; j < i; ++j)
        {
            // A region at x 0 and 9 wide leaves column 9 free before one at x 10: 10 < 0 + 9 + 1
            // is false, so the pair passes. At 10 wide it fails, provided the rows come as close
            // too.
            const AtlasEntry& b = entries[j];
            // Closer than a pixel on both axes: touching or overlapping.
            if (a.x < b.x + b.width + 1 && b.x < a.x + a.width + 1 && a.y < b.y + b.height + 1 &&
                b.y < a.y + a.height + 1)
            {
                error = FormatString("the sprites '%s' and '%s' touch: regions must keep a pixel apart",
                                     b.name.c_str(), a.name.c_str());
                return false;
            }
        }
    }
    return true;
}

// Returns a texture that has been reset but has no image yet, or null when it cannot be created.
// The packing code below owns what it gets from here and hands it back through DeleteObject.
Texture2D* NewTexture()
{
    Object* object = Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault);
    if (object != nullptr)
        object->Reset();
    return static_cast<Texture2D*>(object);
}

// Converts the texture in place by re-creating it in the new format and blitting the old texels
// in. A texture that is not ARGB32 is left as it is and counts as success.
bool StoreInDeviceFormat(Texture2D& texture, int format)
{
    if (texture.GetTextureFormat() != kTexFormatARGB32)
        return true;
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    if (texture.GetRawImageData() == nullptr)
        return false;
    std::vector<uint8_t> argb(texture.GetRawImageData(), texture.GetRawImageData() + size_t(width) * height * 4);
    ImageView rgba;
    // The ARGB pixels are copied out: the old buffer goes (an atlas packed
    // without applying keeps its previous one, which would be lost here).
    const int flags = texture.GetInitFlags() & ~int(Texture2D::kInitKeepPrevious);
    if (!texture.InitTexture(width, height, TextureFormat(format), flags, 1) ||
        !texture.GetImageView(rgba, 0, 0))
        return false;
    rgba.BlitFrom(ImageView(width, height, width * 4, kTexFormatARGB32, argb.data()), 0);
    texture.UpdateImageData();
    return true;
}

// Content that names m_IsReadable keeps control of it, whatever value it gives; fields that are no
// object count as not naming it.
void StoreNotReadable(Texture2D& texture, const nlohmann::json& contentFields)
{
    if (!contentFields.is_object() || !contentFields.contains("m_IsReadable"))
        texture.SetIsReadable(false);
}

// Finds the image type by letting the PNG decoder try first and the JPEG decoder after it. Success
// means ARGB32 pixels: 24-bit results are widened, and a result in another format is refused.
// After a failure the texture may hold a partial or unconverted result, so its pixels are not to
// be used.
bool DecodeImageAsARGB32(Texture2D& texture, const std::string& bytes)
{
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    uint8_t* scratch = nullptr;
    bool decoded = DecodePNGIntoTexture(texture, data, bytes.size(), false, scratch);
    if (!decoded)
    {
        // Releases what the PNG attempt left, because the JPEG decoder is given the same pointer
        // to fill.
        FreeImageScratch(scratch);
        decoded = DecodeJPEGIntoTexture(texture, data, bytes.size(), false, scratch);
    }
    FreeImageScratch(scratch);
    if (!decoded || texture.GetRawImageData() == nullptr)
        return false;
    if (texture.GetTextureFormat() == kTexFormatRGB24)
    {
        const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
        // Copied out first, since InitTexture below replaces the buffer these texels are read
        // from.
        std::vector<uint8_t> rgb(texture.GetRawImageData(), texture.GetRawImageData() + size_t(width) * height * 3);
        ImageView argb;
        if (!texture.InitTexture(width, height, kTexFormatARGB32, 0, 1) || !texture.GetImageView(argb, 0, 0))
            return false;
        argb.BlitFrom(ImageView(width, height, width * 3, kTexFormatRGB24, rgb.data()), 0);
    }
    if (texture.GetTextureFormat() != kTexFormatARGB32)
        return false;
    texture.UpdateImageData();
    return true;
}

// Finds the regions that can be drawn without blending and prepares their borders. The first pass
// counts how many one-pixel rings cover each pixel; the second accepts a region when its texels
// have alpha 255 and its ring is clear and unshared. An accepted region's edge texels are copied
// out into the ring, so that filtering at its edge does not mix in clear texels. The marks run
// parallel to regions and stay false when the atlas is not ARGB32 or has no pixels.
std::vector<bool> MarkOpaqueRegions(Texture2D& atlas, const std::vector<AtlasEntry>& regions)
{
    std::vector<bool> marks(regions.size(), false);
    const int width = atlas.GetDataWidth(), height = atlas.GetDataHeight();
    uint8_t* pixels = atlas.GetRawImageData();
    if (atlas.GetTextureFormat() != kTexFormatARGB32 || pixels == nullptr)
        return marks;
    // Regions count rows from the top; the pixels' first row is the lowest.
    auto texel = [&](int x, int top) { return pixels + (size_t(height - 1 - top) * width + x) * 4; };
    auto inside = [&](int x, int top) { return x >= 0 && top >= 0 && x < width && top < height; };
    // How many regions' rings each pixel lies in.
    std::vector<uint8_t> rings(size_t(width) * height, 0);
    // Visits each ring pixel once: the loop across takes the rows above and below with their
    // corners, the loop down takes the side columns without them. A 2 x 2 region gives 8 + 4 = 12
    // pixels.
    auto forRing = [](const AtlasEntry& r, auto&& visit) {
        for (int x = r.x - 1; x <= r.x + r.width; ++x)
        {
            visit(x, r.y - 1);
            visit(x, r.y + r.height);
        }
        for (int top = r.y; top < r.y + r.height; ++top)
        {
            visit(r.x - 1, top);
            visit(r.x + r.width, top);
        }
    };
    for (const AtlasEntry& region : regions)
        forRing(region, [&](int x, int top) {
            // A region at the border has ring pixels outside the atlas, which are skipped here.
            // The count stops at 2, enough to tell shared from unshared, so that the byte cannot
            // wrap round to 1.
            if (inside(x, top))
                rings[size_t(top) * width + x] = uint8_t(std::min(2, rings[size_t(top) * width + x] + 1));
        });
    for (size_t i = 0; i < regions.size(); ++i)
    {
        const AtlasEntry& r = regions[i];
        // With the ring's upper-left and lower-right corners inside the atlas, the region and its
        // whole ring are inside as well, so texel needs no bounds test from here on.
        if (r.width <= 0 || r.height <= 0 || !inside(r.x - 1, r.y - 1) || !inside(r.x + r.width, r.y + r.height))
            continue;
        bool opaque = true;
        for (int top = r.y; opaque && top < r.y + r.height; ++top)
            for (int x = r.x; opaque && x < r.x + r.width; ++x)
                opaque = texel(x, top)[0] == 255;
        // A pixel in two rings would receive the colour of one region beside the other, and one
        // that is not clear already holds an image; either rules the region out.
        forRing(r, [&](int x, int top) {
            opaque = opaque && rings[size_t(top) * width + x] == 1 && texel(x, top)[0] == 0;
        });
        if (!opaque)
            continue;
        forRing(r, [&](int x, int top) {
            // Clamping picks the nearest texel of the region, so corners repeat the corner texel.
            // For a region at x 4 and 3 wide, ring columns 3 and 7 read columns 4 and 6.
            const int nearX = std::clamp(x, r.x, r.x + r.width - 1), nearTop = std::clamp(top, r.y, r.y + r.height - 1);
            std::memcpy(texel(x, top), texel(nearX, nearTop), 4);
        });
        marks[i] = true;
    }
    return marks;
}

// Cuts a region into horizontal bands that leave out clear texels, weighing the area saved against
// partCost for each band. It finds the drawn span of each row, widens it by reach, computes the
// cheapest split row by row and walks that split back into parts. Parts are measured from the
// region's upper-left corner, run from top to bottom and do not overlap. The whole region comes
// back as one part when the input cannot be read this way, nothing is drawn, or splitting saves
// nothing.
std::vector<AtlasEntry> DrawnParts(Texture2D& atlas, const AtlasEntry& region, int reach, int partCost)
{
    AtlasEntry whole = region;
    whole.x = whole.y = 0;
    const int width = atlas.GetDataWidth(), height = atlas.GetDataHeight();
    const uint8_t* pixels = atlas.GetRawImageData();
    if (atlas.GetTextureFormat() != kTexFormatARGB32 || pixels == nullptr || region.rotated || region.width <= 0 ||
        region.height <= 0 || region.x < 0 || region.y < 0 || region.x + region.width > width ||
        region.y + region.height > height)
        return {whole};
    // Each row's span of texels that are not clear, widened by reach across
    // and taken from the rows within reach above and below; empty rows have
    // left > right. Regions count rows from the top; the pixels' first row is
    // the lowest, and alpha is each ARGB texel's first byte.
    const int rows = region.height;
    // These starting values let min and max accept the first texel found, and they stay as they
    // are for a row without one.
    std::vector<int> drawnLeft(rows, region.width), drawnRight(rows, -1);
    for (int top = 0; top < rows; ++top)
    {
        const uint8_t* row = pixels + (size_t(height - 1 - (region.y + top)) * width + region.x) * 4;
        for (int x = 0; x < region.width; ++x)
            if (row[size_t(x) * 4] != 0)
            {
                drawnLeft[top] = std::min(drawnLeft[top], x);
                drawnRight[top] = std::max(drawnRight[top], x);
            }
    }
    std::vector<int> left(rows, region.width), right(rows, -1);
    // With reach 1, a row 5 drawn from column 3 to 8 gives rows 4, 5 and 6 a span of at least 2 to
    // 9, cut to the region's width.
    for (int top = 0; top < rows; ++top)
        for (int near = std::max(0, top - reach); near <= std::min(rows - 1, top + reach); ++near)
            if (drawnLeft[near] <= drawnRight[near])
            {
                left[top] = std::min(left[top], std::max(0, drawnLeft[near] - reach));
                right[top] = std::min(region.width - 1, std::max(right[top], drawnRight[near] + reach));
            }
    // The cheapest bands over the first rows, by where the last band starts:
    // a band is as wide as the widest of its rows, a band of clear rows costs
    // nothing and is left out.
    std::vector<long long> cost(rows + 1, 0);
    // start[end] is the first row of the last band in the cheapest split of rows 0 to end - 1; the
    // walk back below follows it.
    std::vector<int> start(rows + 1, 0);
    for (int end = 1; end <= rows; ++end)
    {
        // Stands for no split found yet, which works because costs are zero or more as long as
        // partCost is not negative.
        cost[end] = -1;
        int low = region.width, high = -1;
        // Grows the last band upwards a row at a time, so low and high only need updating.
        // cost[first] is already final, as it was worked out in an earlier round of the outer
        // loop.
        for (int first = end - 1; first >= 0; --first)
        {
            low = std::min(low, left[first]);
            high = std::max(high, right[first]);
            // Take 10 rows 100 wide above 10 rows 10 wide with partCost 50: one band costs 20 *
            // 100 + 50 = 2050, two cost 1050 + 150 = 1200, so the split wins.
            const long long band = high < low ? 0 : (long long)(end - first) * (high - low + 1) + partCost;
            if (cost[end] < 0 || cost[first] + band < cost[end])
            {
                cost[end] = cost[first] + band;
                start[end] = first;
            }
        }
    }
    const bool drawn = std::any_of(right.begin(), right.end(), [](int r) { return r >= 0; });
    // The whole region drawn as one part costs its area plus one partCost, and the split has to
    // beat that; a tie keeps the whole.
    if (!drawn || cost[rows] >= (long long)region.width * region.height + partCost)
        return {whole};
    std::vector<AtlasEntry> parts;
    // Runs from the last band to the first, which is why parts are inserted at the front to end up
    // from top to bottom.
    for (int end = rows; end > 0; end = start[end])
    {
        int low = region.width, high = -1;
        for (int top = start[end]; top < end; ++top)
        {
            low = std::min(low, left[top]);
            high = std::max(high, right[top]);
        }
        if (high < low)
            continue;
        AtlasEntry band;
        band.name = region.name;
        band.x = low;
        band.y = start[end];
        band.width = high - low + 1;
        band.height = end - start[end];
        parts.insert(parts.begin(), band);
    }
    return parts;
}

namespace
{
// The image framed by one transparent pixel on every side, so that packing
// one pixel apart keeps the images three pixels apart and off the edges.
Texture2D* FramedCopy(const Texture2D& image)
{
    // The copy takes four bytes a texel, so the image has to be ARGB32 already. The caller owns
    // the result, which is null when the texture cannot be set up.
    const int width = image.GetDataWidth(), height = image.GetDataHeight();
    Texture2D* framed = NewTexture();
    if (framed == nullptr || !framed->InitTexture(width + 2, height + 2, kTexFormatARGB32, 0, 1))
    {
        if (framed != nullptr)
            DeleteObject(framed);
        return nullptr;
    }
    uint8_t* pixels = framed->GetRawImageData();
    // The loop below writes only the inner pixels, so the frame is transparent through this
    // clearing alone.
    std::memset(pixels, 0, size_t(width + 2) * (height + 2) * 4);
    // Each row moves one up and one in: for an image 4 wide the framed rows hold 6 texels, so row
    // 0 starts at texel 1 * 6 + 1 = 7.
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels + (size_t(row + 1) * (width + 2) + 1) * 4,
                    image.GetRawImageData() + size_t(row) * width * 4, size_t(width) * 4);
    return framed;
}
} // namespace

// Packs framed copies of the images and turns the packer's rectangles back into pixel regions
// without the frame. The images must be ARGB32 and stay the caller's; the copies are deleted
// whether packing works or not. names serves the messages and runs parallel to images, as regions
// does on success, though the regions' own names are not filled in. After a failure regions may
// hold a part of the list.
bool PackImages(const std::vector<Texture2D*>& images, const std::vector<std::string>& names, Texture2D& atlas,
                std::vector<AtlasEntry>& regions, std::string& error)
{
    std::vector<Texture2D*> framed;
    for (size_t i = 0; i < images.size(); ++i)
    {
        Texture2D* copy = FramedCopy(*images[i]);
        if (copy == nullptr)
        {
            error = names[i] + " does not fit the atlas";
            break;
        }
        framed.push_back(copy);
    }
    std::vector<Rectf> rects(framed.size());
    // Fewer copies than images means that the loop above broke off, with error already set.
    bool good = framed.size() == images.size();
    if (good && !PackIntoSmallestAtlas(atlas, 4096, int(framed.size()), framed.data(), rects.data(), 1))
    {
        error = "the images do not pack into one atlas";
        good = false;
    }
    const int width = atlas.GetDataWidth(), height = atlas.GetDataHeight();
    regions.clear();
    for (size_t i = 0; good && i < framed.size(); ++i)
    {
        // Packed rectangles are normalised with y up; regions count pixels
        // from the top.
        AtlasEntry region;
        // Rounded, because a normalised float times the size may miss the whole number slightly.
        // The 1 added steps over the frame, and the 2 taken off below removes it from both sides.
        region.x = int(std::lround(rects[i].x * width)) + 1;
        // In an atlas 64 high, a framed image 12 high at y 0.5 has its upper edge at 0.6875 * 64 =
        // 44 from below, so the region starts at 64 - 44 + 1 = 21 and covers rows 21 to 30.
        region.y = height - int(std::lround((rects[i].y + rects[i].height) * height)) + 1;
        region.width = int(std::lround(rects[i].width * width)) - 2;
        region.height = int(std::lround(rects[i].height * height)) - 2;
        // The packer can scale images down to make them fit. A region that differs from its image
        // in size shows that this happened, and the pack is refused rather than kept with
        // resampled sprites.
        if (region.width != images[i]->GetDataWidth() || region.height != images[i]->GetDataHeight())
        {
            error = FormatString("the images do not fit one atlas without shrinking: %s (%dx%d) would be %dx%d",
                                 names[i].c_str(), images[i]->GetDataWidth(), images[i]->GetDataHeight(),
                                 region.width, region.height);
            good = false;
            break;
        }
        regions.push_back(region);
    }
    for (Texture2D* texture : framed)
        DeleteObject(texture);
    return good;
}

namespace
{
// Where an image's texels that are not fully transparent lie, with one clear
// texel kept around them (a filtered sample beyond that texel reads only clear
// texels, so the cut-off margin never drew anything): x and y from the top
// left, the kept width and height. The whole image when nothing is clear or
// nothing is drawn.
AtlasEntry DrawnPart(const Texture2D& image)
{
    const int width = image.GetDataWidth(), height = image.GetDataHeight();
    const uint8_t* pixels = image.GetRawImageData();
    int left = width, right = -1, top = height, bottom = -1;
    // The pixels' first row is the lowest; alpha is each ARGB texel's first byte.
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x)
            if (pixels[(size_t(row) * width + x) * 4] != 0)
            {
                const int fromTop = height - 1 - row;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, fromTop);
                bottom = std::max(bottom, fromTop);
            }
    AtlasEntry part;
    part.width = width;
    part.height = height;
    if (right < 0)
        return part;
    // In an image 20 wide drawn from column 5 to 8, x becomes 4 and the width min(19, 9) - 4 + 1 =
    // 6: the four drawn columns and a clear one on either side. At the image's edge the clear
    // column is left off.
    part.x = std::max(0, left - 1);
    part.y = std::max(0, top - 1);
    part.width = std::min(width - 1, right + 1) - part.x + 1;
    part.height = std::min(height - 1, bottom + 1) - part.y + 1;
    return part;
}

// The part of the image as an image of its own (null when out of memory).
Texture2D* CroppedCopy(const Texture2D& image, const AtlasEntry& part)
{
    const int width = image.GetDataWidth(), height = image.GetDataHeight();
    Texture2D* cropped = NewTexture();
    if (cropped == nullptr || !cropped->InitTexture(part.width, part.height, kTexFormatARGB32, 0, 1))
    {
        if (cropped != nullptr)
            DeleteObject(cropped);
        return nullptr;
    }
    // Rows bottom first in both: the part's lowest row is the image's row
    // height - (y + part height).
    const int firstRow = height - (part.y + part.height);
    // In an image 10 high, a part at y 2 and 3 high starts at stored row 10 - 5 = 5, so stored
    // rows 5 to 7 are copied in the same order.
    for (int row = 0; row < part.height; ++row)
        std::memcpy(cropped->GetRawImageData() + size_t(row) * part.width * 4,
                    image.GetRawImageData() + (size_t(firstRow + row) * width + part.x) * 4, size_t(part.width) * 4);
    return cropped;
}
} // namespace

// Decodes the images, crops them if cutClearMargins is set, packs them and writes the atlas text.
// The lists run index by index with images, and that order ties a region to its sprite's name.
// decoded owns the textures: a cropped copy takes the slot of its original, so one loop after
// packing frees them on success and failure alike. atlasText is written only on success.
bool PackLooseImages(const std::vector<LooseImage>& images, Texture2D& atlas, std::string& atlasText,
                     std::string& error, bool cutClearMargins)
{
    std::vector<Texture2D*> decoded;
    std::vector<std::string> names;
    bool good = true;
    for (const LooseImage& image : images)
    {
        names.push_back("the image of the sprite '" + image.name + "'");
        Texture2D* texture = NewTexture();
        const bool decodes = texture != nullptr && DecodeImageAsARGB32(*texture, image.bytes);
        // Kept even when decoding failed, so that the common cleanup frees it.
        if (texture != nullptr)
            decoded.push_back(texture);
        if (!decodes)
        {
            error = "the image of the sprite '" + image.name + "' is not a PNG or JPEG image";
            good = false;
            break;
        }
    }
    // Each image packed as its drawn part: the sprite's quad then covers only
    // that part (its trim rectangle places the part in the whole image), and
    // the rasteriser blends no pixels that take nothing from the sprite.
    std::vector<AtlasEntry> parts(decoded.size()), wholes(decoded.size());
    for (size_t i = 0; good && i < decoded.size(); ++i)
    {
        wholes[i].width = parts[i].width = decoded[i]->GetDataWidth();
        wholes[i].height = parts[i].height = decoded[i]->GetDataHeight();
        if (!cutClearMargins)
            continue;
        const AtlasEntry part = DrawnPart(*decoded[i]);
        if (part.width == wholes[i].width && part.height == wholes[i].height)
            continue;
        Texture2D* cropped = CroppedCopy(*decoded[i], part);
        if (cropped == nullptr)
        {
            error = names[i] + " does not fit the atlas";
            good = false;
            break;
        }
        // The original can go now: its size is kept in wholes, which the o line needs later.
        DeleteObject(decoded[i]);
        decoded[i] = cropped;
        parts[i] = part;
    }
    std::vector<AtlasEntry> regions;
    good = good && PackImages(decoded, names, atlas, regions, error);
    for (Texture2D* texture : decoded)
        DeleteObject(texture);
    if (!good)
        return false;
    // The size lines up to the first '~' form the header that ReadAtlasText expects; each sprite
    // that follows ends with a '~' of its own.
    atlasText = FormatString("w %d\nh %d\n~\n", atlas.GetDataWidth(), atlas.GetDataHeight());
    for (size_t i = 0; i < regions.size(); ++i)
    {
        atlasText += FormatString("n %s\ns %d %d %d %d\n", images[i].name.c_str(), regions[i].x, regions[i].y,
                                  regions[i].width, regions[i].height);
        // Written only for a cropped sprite: the part's place from the image's upper-left corner,
        // then the whole size. A 32 x 32 image cut to 10 x 12 at 4, 6 gives "o 4 6 32 32" after an
        // s line ending in "10 12".
        if (parts[i].width != wholes[i].width || parts[i].height != wholes[i].height)
            atlasText += FormatString("o %d %d %d %d\n", parts[i].x, parts[i].y, wholes[i].width, wholes[i].height);
        atlasText += "~\n";
    }
    return true;
}

namespace
{
// Searches the scripting manager's images for a class without a namespace. Null stands both for a
// missing manager and for a missing class, so the result has to be tested before use.
MonoClass* KitClass(const char* name)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->FindClassInAllImages("", name) : nullptr;
}

const char kNoKitAssembly[] = "sprite collections need the sprite kit's assembly among the scripting manager's";

// A static method of the kit's collection builder, or null.
MonoMethod* KitBuilderMethod(const char* name, int parameters)
{
    // The parameter count is part of the lookup: a method of the right name with another count is
    // not found, and callers then report the kit as missing.
    MonoClass* builder = KitClass("lumoRuntimeSpriteCollection");
    return builder != nullptr ? mono_class_get_method_from_name(builder, name, parameters) : nullptr;
}

// Turning the exception into text runs managed code that can throw in its turn; inner catches
// that, and a fixed text is used instead.
std::string ExceptionText(MonoObject* exception)
{
    MonoObject* inner = nullptr;
    MonoString* text = mono_object_to_string(exception, &inner);
    return inner == nullptr ? ScriptingStringToStdString(text) : std::string("a managed exception");
}

// Sets one field of the size rule by its name. Mono copies raw bytes of the field's own type from
// the pointer it gets, so the native type has to match: kind goes in as an int, other fields as a
// float.
bool SetSizeField(MonoObject* size, const std::string& field, const json& value, std::string& error)
{
    MonoClassField* handle = mono_class_get_field_from_name(mono_object_get_class(size), field.c_str());
    if (handle == nullptr || !value.is_number())
    {
        error = "the size rule has no number field '" + field + "'";
        return false;
    }
    if (field == "kind")
    {
        int number = value.get<int>();
        mono_field_set_value(size, handle, &number);
    }
    else
    {
        float number = value.get<float>();
        mono_field_set_value(size, handle, &number);
    }
    return true;
}

// Meant for reference fields only, as Mono stores the value into a single object pointer. A
// missing field and a field that holds null both give null.
MonoObject* GetObjectField(MonoObject* object, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
    MonoObject* value = nullptr;
    if (field != nullptr)
        mono_field_get_value(object, field, &value);
    return value;
}
} // namespace

// Creates the kit's size rule, sets the fields given in size, and invokes the static
// CreateFromAtlasText with the texture, the text and the rule. The returned component is then
// unpacked into built, with its game object, transform, material and sprite names. A null size
// leaves the rule as its constructor made it. spriteNames is appended to, so built should arrive
// without names.
bool RunCreateFromAtlasText(Texture2D& texture, const std::string& atlasText, const json& size, KitCollection& built,
                            std::string& error)
{
    MonoClass* builder = KitClass("lumoRuntimeSpriteCollection");
    MonoClass* sizeClass = KitClass("lumoSpriteCollectionSize");
    MonoMethod* create = KitBuilderMethod("CreateFromAtlasText", 3);
    if (create == nullptr || sizeClass == nullptr)
    {
        error = kNoKitAssembly;
        return false;
    }
    MonoObject* sizeRule = NewScriptingObject(sizeClass);
    CallScriptingDefaultConstructor(sizeRule);
    if (!size.is_null() && !size.is_object())
    {
        error = "\"size\" holds the size rule's fields";
        return false;
    }
    // size may still be null here, hence the object test in the condition. The first field the
    // rule lacks, or whose value is no number, ends the build.
    for (auto it = size.begin(); size.is_object() && it != size.end(); ++it)
        if (!SetSizeField(sizeRule, it.key(), it.value(), error))
            return false;
    // mono_runtime_invoke takes reference arguments as the object pointers themselves, and the
    // null instance below fits a static method.
    void* arguments[] = {ObjectToScriptingObject(&texture), CreateScriptingString(atlasText.c_str()), sizeRule};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(create, nullptr, arguments, &exception);
    if (exception != nullptr || result == nullptr)
    {
        error = "the kit could not build the collection: " +
                (exception != nullptr ? ExceptionText(exception) : std::string("no collection"));
        return false;
    }
    built.collection = static_cast<MonoBehaviour*>(GetCachedPtrFromScriptingObject(result));
    built.gameObject = built.collection != nullptr ? built.collection->GetGameObject() : nullptr;
    built.transform = built.gameObject != nullptr ? built.gameObject->QueryComponent<Transform>() : nullptr;
    MonoObject* material = GetObjectField(result, "material");
    built.material = material != nullptr ? static_cast<Material*>(GetCachedPtrFromScriptingObject(material)) : nullptr;
    // A collection can come back without a usable material. The shader's name is read from the
    // builder's own ShaderName field, so the message names the one the kit asks for.
    if (built.transform == nullptr || built.material == nullptr || built.material->GetShader() == nullptr)
    {
        MonoClassField* shaderName = mono_class_get_field_from_name(builder, "ShaderName");
        MonoString* name = nullptr;
        if (shaderName != nullptr)
            mono_field_static_get_value(mono_class_vtable(mono_domain_get(), builder), shaderName, &name);
        error = "the kit's collections draw with the shader '" + ScriptingStringToStdString(name) +
                "', which the content lacks";
        return false;
    }
    MonoArray* definitions = reinterpret_cast<MonoArray*>(GetObjectField(result, "definitions"));
    const int count = definitions != nullptr ? GetScriptingArrayLength(definitions) : 0;
    for (int i = 0; i < count; ++i)
    {
        MonoObject* definition = GetScriptingArrayElement(definitions, i);
        MonoString* name = definition != nullptr ? reinterpret_cast<MonoString*>(GetObjectField(definition, "name"))
                                                 : nullptr;
        // A null definition still adds an entry, which keeps an index in spriteNames equal to the
        // index in definitions.
        built.spriteNames.push_back(ScriptingStringToStdString(name));
    }
    return true;
}

// Passes the marks on, in their order, to the kit's DrawOpaque together with the collection.
// Success may leave opaque null, which means that the kit returned no material; only a missing kit
// or collection and a managed exception count as failures.
bool RunDrawOpaque(KitCollection& built, const std::vector<bool>& marks, Material*& opaque, std::string& error)
{
    opaque = nullptr;
    MonoMethod* draw = KitBuilderMethod("DrawOpaque", 2);
    if (draw == nullptr || built.collection == nullptr)
    {
        error = kNoKitAssembly;
        return false;
    }
    // Copied flag by flag, because vector<bool> packs its values as bits and has no array of
    // booleans to hand over.
    MonoArray* flags = mono_array_new(mono_domain_get(), mono_get_boolean_class(), marks.size());
    for (size_t i = 0; i < marks.size(); ++i)
        mono_array_set(flags, MonoBoolean, i, marks[i] ? 1 : 0);
    void* arguments[] = {built.collection->GetInstance(), flags};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(draw, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        error = "the kit could not draw its opaque sprites without blending: " + ExceptionText(exception);
        return false;
    }
    if (result != nullptr)
        opaque = static_cast<Material*>(GetCachedPtrFromScriptingObject(result));
    return true;
}

// Hands one sprite's parts, measured from the region's corner as DrawnParts returns them, to the
// kit's CutToParts. Since spriteId is a plain index into definitions, the definition's name is
// compared with the region's first; lists that are out of step then fail instead of cutting the
// wrong sprite.
bool RunCutToParts(KitCollection& built, int spriteId, const AtlasEntry& region, const std::vector<AtlasEntry>& parts,
                   std::string& error)
{
    MonoMethod* cut = KitBuilderMethod("CutToParts", 2);
    MonoObject* collection = built.collection != nullptr ? built.collection->GetInstance() : nullptr;
    MonoArray* definitions =
        collection != nullptr ? reinterpret_cast<MonoArray*>(GetObjectField(collection, "definitions")) : nullptr;
    if (cut == nullptr || definitions == nullptr)
    {
        error = kNoKitAssembly;
        return false;
    }
    // Width and height are tested as well because the fractions below divide by them.
    if (spriteId < 0 || spriteId >= GetScriptingArrayLength(definitions) || region.width <= 0 || region.height <= 0)
    {
        error = "the sprite '" + region.name + "' is not one of the collection's";
        return false;
    }
    MonoObject* definition = GetScriptingArrayElement(definitions, spriteId);
    MonoString* name = definition != nullptr ? reinterpret_cast<MonoString*>(GetObjectField(definition, "name")) : nullptr;
    if (ScriptingStringToStdString(name) != region.name)
    {
        error = "the collection's sprite " + std::to_string(spriteId) + " is not '" + region.name + "'";
        return false;
    }
    // Each part as fractions of the region: left, top, right, bottom.
    MonoArray* fractions = mono_array_new(mono_domain_get(), mono_get_single_class(), parts.size() * 4);
    for (size_t i = 0; i < parts.size(); ++i)
    {
        // In a region of 40 x 20, a part at 10, 5 of 20 x 10 becomes 0.25, 0.25, 0.75, 0.75.
        const float values[4] = {float(parts[i].x) / float(region.width), float(parts[i].y) / float(region.height),
                                 float(parts[i].x + parts[i].width) / float(region.width),
                                 float(parts[i].y + parts[i].height) / float(region.height)};
        for (int k = 0; k < 4; ++k)
            mono_array_set(fractions, float, i * 4 + k, values[k]);
    }
    void* arguments[] = {definition, fractions};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(cut, nullptr, arguments, &exception);
    // The managed bool comes back boxed, so exception and null are ruled out before it is unboxed;
    // a false from the kit is a failure without exception text.
    if (exception != nullptr || result == nullptr || !*static_cast<MonoBoolean*>(mono_object_unbox(result)))
    {
        error = "the kit could not draw the sprite '" + region.name + "' as its parts" +
                (exception != nullptr ? ": " + ExceptionText(exception) : std::string());
        return false;
    }
    return true;
}

namespace
{
// One row of the table that SetKitVersionFields searches: the field that tells the kit how old a
// class's data is, and the value that marks it as current.
struct VersionField
{
    const char* className;
    // The field, or a record's field as "record.field".
    const char* path;
    // Held as JSON so that a row can carry a number or, as for legacyLayout, a boolean, and can be
    // compared with the content's value directly.
    json current;
};

// The values have to agree with the kit's current ones, or loading would treat freshly written
// data as old and upgrade it.
const VersionField kVersionFields[] = {
    {"lumoCamera", "dataVersion", 1},
    {"lumoTextMesh", "data.version", 1},
    {"lumoStaticSpriteBatcher", "version", 3},
    {"lumoCameraAnchor", "legacyAnchor", -1},
    {"lumoSlicedSprite", "legacyLayout", false},
    {"lumoFont", "version", 1},
};
} // namespace

// Writes the current version marker into the fields of a class listed in the table; a class that
// is not listed passes unchanged. Content may state the same value itself, but a different one is
// an error.
bool SetKitVersionFields(const std::string& className, json& fields, std::string& error)
{
    for (const VersionField& version : kVersionFields)
    {
        if (className != version.className)
            continue;
        const std::string path = version.path;
        // "data.version" splits into the record "data" and the name "version", so the value goes
        // into the nested object; a path without a dot is written into fields directly.
        const size_t dot = path.find('.');
        json* holder = &fields;
        if (dot != std::string::npos)
        {
            const std::string record = path.substr(0, dot);
            // An absent or null record is created, so that the version gets written even when the
            // content sets nothing else in it.
            if (!fields.contains(record) || fields[record].is_null())
                fields[record] = json::object();
            if (!fields[record].is_object())
            {
                error = className + "." + record + " holds the record's fields";
                return false;
            }
            holder = &fields[record];
        }
        const std::string name = dot == std::string::npos ? path : path.substr(dot + 1);
        if (holder->contains(name) && (*holder)[name] != version.current)
        {
            error = className + "." + path + " is written current (" + version.current.dump() +
                    "), so that loading never upgrades it; the content sets " + (*holder)[name].dump();
            return false;
        }
        (*holder)[name] = version.current;
    }
    return true;
}

// Reads both strings from static fields of the kit's lumoSystem, so that the builder uses the very
// values the kit was compiled with. Both fields are looked up before either is read, so the
// outputs change only on success.
bool ReadKitResourcePaths(std::string& systemPath, std::string& holderPrefix, std::string& error)
{
    MonoClass* system = KitClass("lumoSystem");
    MonoClassField* pathField = system != nullptr ? mono_class_get_field_from_name(system, "SystemAssetPath") : nullptr;
    MonoClassField* prefixField = system != nullptr ? mono_class_get_field_from_name(system, "HolderPrefix") : nullptr;
    if (pathField == nullptr || prefixField == nullptr)
    {
        error = "the kit system needs the sprite kit's assembly among the scripting manager's";
        return false;
    }
    // Static fields belong to a class within a domain, so they are read through its vtable in the
    // current one.
    MonoVTable* table = mono_class_vtable(mono_domain_get(), system);
    MonoString* path = nullptr;
    MonoString* prefix = nullptr;
    mono_field_static_get_value(table, pathField, &path);
    mono_field_static_get_value(table, prefixField, &prefix);
    systemPath = ScriptingStringToStdString(path);
    holderPrefix = ScriptingStringToStdString(prefix);
    return true;
}

namespace
{
// A stored field's type as the format table spells it: the type tree's type
// name, or for an array "vector<" its element's ">" ("vector<Vector3f>").
// An array of a script class is named by the class, its elements are
// "Generic Mono"; a string is one type, not an array of characters.
std::string StoredTypeName(const TypeTree& node)
{
    const std::string name = node.m_TypeName.c_str();
    // An array appears in the type tree as a node with a single array child, whose two children
    // are the size and the element. Nodes of another shape, and strings, keep their plain type
    // name.
    if (name == "string" || node.m_Children.size() != 1 || !node.m_Children.front().m_IsArray ||
        node.m_Children.front().m_Children.size() != 2)
        return name;
    // The last child is the element, and recursion names nested arrays. For an array of
    // lumoFontChar the element reads "Generic Mono", so the node's own name is used and the result
    // is "vector<lumoFontChar>".
    const std::string element = StoredTypeName(node.m_Children.front().m_Children.back());
    return "vector<" + (element == "Generic Mono" ? name : element) + ">";
}
} // namespace

// Lists a class's stored fields as "name:type" in the order they are stored. It runs the script
// field transfer on a fresh instance with a transfer that records a type tree, so the list follows
// the serializer's own rules and not a second copy of them.
std::vector<std::string> StoredScriptFields(MonoClass* klass)
{
    MonoObject* instance = NewScriptingObject(klass);
    CallScriptingDefaultConstructor(instance);
    TypeTree root;
    TypeTreeTransfer transfer(root, 0);
    // Opens the root node; the script's fields become its children, and those are what the loop
    // below reads.
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(transfer, instance, klass, nullptr);
    transfer.EndTransfer();
    std::vector<std::string> names;
    for (const TypeTree& child : root.m_Children)
        names.push_back(std::string(child.m_FieldName.c_str()) + ":" + StoredTypeName(child));
    return names;
}

// Compares the table with what the kit's classes really store, stopping at the first difference. A
// line holds a class name and then its fields in stored order, such as "name:type name:type";
// empty lines and those starting with '#' are skipped. Order matters: the same fields listed in
// another order fail, because the data is laid out in sequence.
bool CheckKitStoredFields(const std::string& table, std::string& error)
{
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<std::string> listed;
        for (std::string field; words >> field;)
            listed.push_back(field);
        MonoClass* klass = KitClass(name.c_str());
        if (klass == nullptr)
        {
            error = "the sprite kit's assembly has no class " + name + ", whose data the content builder writes";
            return false;
        }
        const std::vector<std::string> stored = StoredScriptFields(klass);
        if (stored != listed)
        {
            auto join = [](const std::vector<std::string>& fields) {
                std::string text;
                for (const std::string& field : fields)
                    text += (text.empty() ? "" : " ") + field;
                return text.empty() ? std::string("nothing") : text;
            };
            error = "the sprite kit's " + name + " stores " + join(stored) + ", but its data is written as " +
                    join(listed);
            return false;
        }
    }
    return true;
}

// Appends one code for each UTF-16 unit. Surrogates are refused, so a character above 0xFFFF,
// which needs two units, makes the call fail; this keeps one unit equal to one character. After
// such a failure codes may already hold the characters before it.
bool DecodeUtf8(const std::string& text, std::vector<int>& codes)
{
    // UTF-16 never needs more units than UTF-8 has bytes: one byte gives one unit, four bytes give
    // two. The extra unit keeps the buffer from being empty for an empty text.
    std::vector<uint16_t> units(text.size() + 1);
    int count = 0;
    if (!ConvertUTF8toUTF16(text.data(), int(text.size()), units.data(), count))
        return false;
    for (int i = 0; i < count; ++i)
    {
        if (units[i] >= 0xD800 && units[i] < 0xE000)
            return false;
        codes.push_back(units[i]);
    }
    return true;
}
