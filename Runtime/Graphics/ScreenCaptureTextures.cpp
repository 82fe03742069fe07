#include "Runtime/Graphics/ScreenCaptureTextures.h"

#include <vector>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace
{
Texture* FindTexture(int instanceID)
{
    Object* object = FindObjectForInstanceID(instanceID);
    return IsDerivedFrom<Texture>(object) ? static_cast<Texture*>(object) : nullptr;
}
} // namespace

void ScreenCaptureTextures::FindAllTextures(dynamic_array<int>& textureIDs)
{
    std::vector<int> found;
    Object::FindAllDerivedObjects(ClassID::Texture, &found, false);
    textureIDs.assign(found.begin(), found.end());
}

bool ScreenCaptureTextures::IsTextureAlive(int textureID)
{
    return FindTexture(textureID) != nullptr;
}

bool ScreenCaptureTextures::HasMipMap(int textureID)
{
    Texture* texture = FindTexture(textureID);
    return texture != nullptr && texture->HasMipMap();
}

float ScreenCaptureTextures::GetMipBias(int textureID)
{
    Texture* texture = FindTexture(textureID);
    return texture != nullptr ? texture->GetSettings().m_MipBias : 0.0f;
}

void ScreenCaptureTextures::SetMipBias(int textureID, float bias)
{
    if (Texture* texture = FindTexture(textureID))
        texture->GetSettings().m_MipBias = bias;
}

void ScreenCaptureTextures::ApplySettings(int textureID)
{
    if (Texture* texture = FindTexture(textureID))
        texture->ApplySettings();
}

void ScreenCaptureTextures::GetAnisoLimits(int& minimum, int& maximum)
{
    ::GetAnisoLimits(minimum, maximum);
}

void ScreenCaptureTextures::SetAnisoLimits(int minimum, int maximum)
{
    ::SetAnisoLimits(minimum, maximum);
}
