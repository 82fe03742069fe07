#pragma once

// The sprite kit's data made at build time: sprite collections are built by
// the kit's own C# (its atlas-text builder, run in the builder's managed
// runtime) from an image and an atlas text, or from loose images the builder
// packs into one atlas first, so the stored collection equals, field by field,
// what the kit builds at run time from the same image and text.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Core/Image/TextureFormat.h"

namespace Ardyn
{
class GameObject;
}
class Material;
class MonoBehaviour;
class Texture2D;
class Transform;
typedef struct _MonoClass MonoClass;

struct AtlasEntry
{
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
};

// The header's size and the entries' regions of an atlas text in the kit's
// format (only what the spacing rule needs; the kit reads the rest).
void ReadAtlasText(const std::string& text, int& width, int& height, std::vector<AtlasEntry>& entries);

// The kit's texture coordinates reach a thousandth of a pixel beyond each
// region, so filtering would bleed in a neighbour or the wrapped edge: every
// region keeps at least one pixel from the others and from the texture's
// edges. False with the reason (naming the sprites) otherwise.
bool CheckAtlasSpacing(int width, int height, const std::vector<AtlasEntry>& entries, std::string& error);

// A new, reset texture.
Texture2D* NewTexture();

// Decodes PNG or JPEG bytes into the texture as ARGB32 (a JPEG's pixels
// opaque). False for bytes neither decoder takes: unlike a run-time load,
// a build never stands the placeholder in for an image.
bool DecodeImageAsARGB32(Texture2D& texture, const std::string& bytes);

// The texture's pixels in a format the device samples as it is (RGBA32, or
// BGRA32 where asked; loading converts nothing) when they are ARGB32, with
// its mipmaps made again. False when the texture has no pixels to convert.
bool StoreInDeviceFormat(Texture2D& texture, int format = kTexFormatRGBA32);
// The texture is written not readable, so that the player keeps no copy of
// its pixels once they are uploaded, unless the content's fields for it say
// otherwise ("m_IsReadable"). The last step of a texture's build: a texture
// that is not readable drops its pixels at its next upload.
void StoreNotReadable(Texture2D& texture, const nlohmann::json& contentFields);

// Packs ARGB32 images into the smallest atlas that holds them, each framed
// by a transparent pixel and one pixel apart, and gives each image's region
// (pixels, y from the top). False with the reason when the atlas would have
// to shrink them; names says what each image is, for that reason ("the
// image of the sprite 'ball'").
bool PackImages(const std::vector<Texture2D*>& images, const std::vector<std::string>& names, Texture2D& atlas,
                std::vector<AtlasEntry>& regions, std::string& error);

struct LooseImage
{
    std::string name;
    std::string bytes;
};

// Decodes the images, packs them (PackImages) into atlas and describes the
// packing as an atlas text. With cutClearMargins, each image is packed without
// its fully transparent margins (one clear texel kept around what it draws)
// and its block gives the trim rectangle that places the part in the whole
// image. False with the reason when an image does not decode or does not pack.
bool PackLooseImages(const std::vector<LooseImage>& images, Texture2D& atlas, std::string& atlasText,
                     std::string& error, bool cutClearMargins = false);

// Which regions of an ARGB32 atlas are drawn without blending: those whose
// texels are all opaque and whose one-pixel ring is free to take their edge
// texels (transparent, and no other region's ring). Their rings get the edge
// texels, so that filtering at a sprite's edge reads its own colour rather
// than a transparent black that would show as a dark fringe.
std::vector<bool> MarkOpaqueRegions(Texture2D& atlas, const std::vector<AtlasEntry>& regions);

// The parts of a region that a drawing of it needs: horizontal bands, top to
// bottom, each as wide as its rows' texels that are not clear, with reach
// texels more on every side (what a filtered sample beside them reads), the
// bands chosen for the least area, each counted partCost texels more (the
// cost of drawing one more quad). x and y from the region's top-left corner.
// The whole region, as one part, when cutting saves nothing or nothing is
// drawn. Bands of different widths meet with a corner of one in the middle
// of the other's edge: exact for a sprite drawn unturned, whose edges lie on
// pixel rows (the software rasteriser then also keeps its fast path for
// rectangles), while a turned sprite could leave a pixel on the line between
// two bands undrawn or drawn twice.
std::vector<AtlasEntry> DrawnParts(Texture2D& atlas, const AtlasEntry& region, int reach, int partCost);

struct KitCollection
{
    Ardyn::GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    MonoBehaviour* collection = nullptr;
    Material* material = nullptr;
    // The names of the definitions, by sprite id.
    std::vector<std::string> spriteNames;
};

// Runs the kit's CreateFromAtlasText on the texture, the text and a size rule
// with the given fields, in the loaded kit assembly. False with the reason
// (the managed exception's text among them).
bool RunCreateFromAtlasText(Texture2D& texture, const std::string& atlasText, const nlohmann::json& size,
                            KitCollection& built, std::string& error);

// Runs the kit's DrawOpaque on the built collection: the definitions marked
// opaque draw with a second material of the kit's opaque shader, given back
// in opaque (null when none is marked or the content lacks that shader).
// False with the reason.
bool RunDrawOpaque(KitCollection& built, const std::vector<bool>& marks, Material*& opaque, std::string& error);

// Runs the kit's CutToParts on the built collection's definition of each
// sprite id: the sprite draws as the parts (DrawnParts) of its region.
// False with the reason.
bool RunCutToParts(KitCollection& built, int spriteId, const AtlasEntry& region, const std::vector<AtlasEntry>& parts,
                   std::string& error);

// The character codes of UTF-8 text. The kit's fonts index UTF-16 units, so
// false for text that is not UTF-8 or has characters beyond U+FFFF.
bool DecodeUtf8(const std::string& text, std::vector<int>& codes);

// Kit classes upgrade stored data whose version field is old on first use;
// content is written current instead. For a script of the kit class
// className, fields gets the current value of each version field it lacks;
// false (with the reason) when it sets one to anything else.
bool SetKitVersionFields(const std::string& className, nlohmann::json& fields, std::string& error);

// The kit's resource paths of its system asset and of its holders (a prefix
// the asset's GUID follows), from the loaded kit assembly.
bool ReadKitResourcePaths(std::string& systemPath, std::string& holderPrefix, std::string& error);

// The fields the engine's type-tree transfer stores for an instance of the
// managed class, in order, each as name:type ("points:vector<Vector2f>").
std::vector<std::string> StoredScriptFields(MonoClass* klass);

// Kit data is read without type trees, so the order of each kit class's
// stored fields is its file format. table lists the format (one class a line:
// the class, then its fields; "#" lines are comments); each class of the
// loaded kit assembly must store exactly those fields. False with the first
// difference otherwise.
bool CheckKitStoredFields(const std::string& table, std::string& error);
