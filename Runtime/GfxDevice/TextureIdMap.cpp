#include "Runtime/GfxDevice/TextureIdMap.h"

#include <unordered_map>

namespace
{
std::unordered_map<int, unsigned>& Map()
{
    static std::unordered_map<int, unsigned> map(32);
    return map;
}
} // namespace

unsigned TextureIdMap::QueryNativeTexture(TextureID textureID)
{
    auto found = Map().find(textureID);
    return found != Map().end() ? found->second : 0;
}

void TextureIdMap::UpdateTexture(TextureID textureID, unsigned nativeName)
{
    Map()[textureID] = nativeName;
}

void TextureIdMap::RemoveTexture(TextureID textureID)
{
    Map().erase(textureID);
}
