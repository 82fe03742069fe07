/*
 * Keeps a native name and a texture object under each texture ID, the two halves being set and
 * cleared independently. The queries use find, so asking for an unknown ID adds no entry. Paths
 * that clear a half finish in EraseIfEmpty, so an entry lasts while either half is set.
 */
#include "Runtime/GfxDevice/TextureIdMap.h"

#include <unordered_map>

namespace
{
struct Entry
{
    unsigned nativeName = 0;
    Texture* texture = nullptr;
};

std::unordered_map<int, Entry>& Map()
{
    static std::unordered_map<int, Entry> map(32);
    return map;
}

void EraseIfEmpty(std::unordered_map<int, Entry>::iterator entry)
{
    // Erasing invalidates the iterator, so callers must not touch the entry after this call.
    if (entry->second.nativeName == 0 && entry->second.texture == nullptr)
        Map().erase(entry);
}
} // namespace

unsigned TextureIdMap::QueryNativeTexture(TextureID textureID)
{
    auto found = Map().find(textureID);
    return found != Map().end() ? found->second.nativeName : 0;
}

void TextureIdMap::UpdateTexture(TextureID textureID, unsigned nativeName)
{
    auto entry = Map().try_emplace(textureID).first;
    entry->second.nativeName = nativeName;
    // A name of 0 for a new ID makes an entry above that is dropped again here.
    EraseIfEmpty(entry);
}

void TextureIdMap::RemoveTexture(TextureID textureID)
{
    auto found = Map().find(textureID);
    if (found == Map().end())
        return;
    found->second.nativeName = 0;
    EraseIfEmpty(found);
}

void TextureIdMap::Insert(TextureID textureID, Texture* texture)
{
    if (texture == nullptr)
        return;
    Entry& entry = Map()[textureID];
    if (entry.texture == nullptr)
        entry.texture = texture;
}

size_t TextureIdMap::Erase(TextureID textureID)
{
    auto found = Map().find(textureID);
    if (found == Map().end() || found->second.texture == nullptr)
        return 0;
    found->second.texture = nullptr;
    EraseIfEmpty(found);
    return 1;
}

Texture* TextureIdMap::QueryTexture(TextureID textureID)
{
    auto found = Map().find(textureID);
    return found != Map().end() ? found->second.texture : nullptr;
}
