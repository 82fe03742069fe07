/*
 * Holds what engine textures share: the device ID, the sampling settings and the list of texture
 * environments showing the texture. A changed setting goes through ApplySettings, which sends it
 * to the device and passes the mip bias on to the environments. Each environment stores its own
 * index in the list, so both sides are updated together. The static functions change engine-wide
 * settings and then walk the live textures to reload or re-apply them; InitializeClass hooks them
 * up to the quality settings.
 */
#include "Runtime/Graphics/Texture.h"

#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/ContextResourcesReload.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
int gMasterTextureLimit = 0;
int gAnisoFilteringMode = 1;

// The targets found by InitializeClass, kept so that CleanupClass can put them back.
QualitySettingsTargets gPreviousTargets;
} // namespace

Texture::Texture(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_TexID(GfxDevice::CreateTextureID()), m_LightmapFormat(0), m_ColorSpace(0),
      m_UVScaleX(1.0f), m_UVScaleY(1.0f), m_TexelSizeX(1.0f), m_TexelSizeY(1.0f), m_TexEnvUsers(kMemDynamicArray)
{
}

Texture::~Texture()
{
    // Derived parts are already gone here, so the call names this class's version. Running it a
    // second time does nothing, since the ID is then 0 and the list is empty.
    Texture::ReleaseNativeResources();
}

template <class TransferFunction>
void Texture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

bool Texture::ReleaseNativeResources()
{
    if (m_TexID != 0)
    {
        // The map entry goes before the ID is freed, so that the ID can't lead back to this
        // texture.
        TextureIdMap::Erase(m_TexID);
        GetUnderlyingGfxDevice().FreeTextureID(m_TexID);
        m_TexID = 0;
    }
    // The environments outlive this list; clearing their back references keeps them from calling a
    // texture that is gone.
    for (size_t i = 0; i < m_TexEnvUsers.size(); ++i)
        m_TexEnvUsers[i]->SetRegistration(nullptr, 0);
    m_TexEnvUsers.ClearAndFree();
    return true;
}

void Texture::CheckConsistency()
{
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

int Texture::GetSRGBFlag() const
{
    return GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetSRGBFlag());
    PropagateMipBias();
}

void Texture::AddTexEnvUser(TexEnv* texEnv)
{
    // Registered before the append, while the list's size is still the new entry's index: the
    // third environment gets 2.
    texEnv->SetRegistration(this, int(m_TexEnvUsers.size()));
    m_TexEnvUsers.push_back(texEnv);
}

void Texture::RemoveTexEnvUser(TexEnv* texEnv, int index)
{
    // The index comes from the environment, so it is checked against the list before anything is
    // moved.
    if (index < 0 || size_t(index) >= m_TexEnvUsers.size() || m_TexEnvUsers[index] != texEnv)
    {
        ErrorStringWithContext("Texture environment is not registered with this texture", GetInstanceID());
        return;
    }
    // Removing index 0 from A, B, C leaves C, B, with C registered at 0. When the removed entry is
    // itself the last, it is registered again for a moment, which is why its reference is cleared
    // at the end.
    TexEnv* last = m_TexEnvUsers.back();
    m_TexEnvUsers[index] = last;
    last->SetRegistration(this, index);
    m_TexEnvUsers.pop_back();
    texEnv->SetRegistration(nullptr, 0);
}

void Texture::PropagateMipBias()
{
    for (size_t i = 0; i < m_TexEnvUsers.size(); ++i)
        m_TexEnvUsers[i]->SetMipBias(m_TextureSettings.m_MipBias);
}

void Texture::PropagateUVScale()
{
    for (size_t i = 0; i < m_TexEnvUsers.size(); ++i)
        m_TexEnvUsers[i]->SetTexelScale(m_UVScaleX, m_UVScaleY);
}

void Texture::SetFilterMode(int mode)
{
    if (m_TextureSettings.m_FilterMode == mode)
        return;
    m_TextureSettings.m_FilterMode = mode;
    ApplySettings();
}

void Texture::SetWrapMode(int mode)
{
    if (m_TextureSettings.m_WrapMode == mode)
        return;
    m_TextureSettings.m_WrapMode = mode;
    ApplySettings();
}

void Texture::SetMipBias(float bias)
{
    if (m_TextureSettings.m_MipBias == bias)
        return;
    m_TextureSettings.m_MipBias = bias;
    ApplySettings();
}

void Texture::SetLightmapFormat(int format)
{
    if (m_LightmapFormat == format)
        return;
    m_LightmapFormat = format;
    ApplySettings();
}

void Texture::SetStoredColorSpace(int colorSpace)
{
    if (m_ColorSpace == colorSpace)
        return;
    m_ColorSpace = colorSpace;
    ApplySettings();
}

unsigned Texture::GetNativeTextureID() const
{
    return GetGfxDevice().GetNativeTextureHandle(m_TexID);
}

void Texture::SetMasterTextureLimit(int limit, bool reload)
{
    if (limit == gMasterTextureLimit)
        return;
    gMasterTextureLimit = limit;
    // Without a reload the new limit only shows in textures uploaded from now on.
    if (!reload)
        return;
    std::vector<int> instanceIDs;
    Object::FindAllDerivedObjects(ClassID::Texture, &instanceIDs, false);
    // IDs are resolved one at a time, so a texture that disappeared during the loop is skipped.
    for (int instanceID : instanceIDs)
    {
        Object* object = FindObjectForInstanceID(instanceID);
        // Procedural textures reload with their materials.
        if (object == nullptr || object->GetStoredClassID() == ClassID::ProceduralTexture)
            continue;
        Texture* texture = static_cast<Texture*>(object);
        // Without force, a Texture2D whose data was released stays on the device as it is, since
        // it could not be uploaded again.
        texture->UnloadFromGfxDevice(false);
        texture->UploadToGfxDevice();
    }
    ProceduralMaterial::ReloadAll(true, true);
}

int Texture::GetGlobalTextureQuality()
{
    return gMasterTextureLimit;
}

void Texture::ReloadAll(bool unload, bool upload, bool forceUnloadAll)
{
    std::vector<Object*> textures;
    // Raw pointers are held through the whole loop, so an unload or upload must not destroy
    // another texture.
    Object::FindAllDerivedObjectPointers(ClassID::Texture, &textures, true);
    for (Object* object : textures)
    {
        Texture* texture = static_cast<Texture*>(object);
        if (unload)
            texture->UnloadFromGfxDevice(forceUnloadAll);
        if (upload)
            texture->UploadToGfxDevice();
    }
    ProceduralMaterial::ReloadAll(unload, upload);
}

void Texture::SetAnisoFilteringMode(int mode, bool force)
{
    if (mode == gAnisoFilteringMode && !force)
        return;
    gAnisoFilteringMode = mode;
    // Mode 0 narrows the limits to 1 and 1, mode 2 raises the lower one to 9, and other values
    // give 1 to 16. Textures already on the device pick them up through the loop below.
    if (mode == 0)
        SetAnisoLimits(1, 1);
    else if (mode == 2)
        SetAnisoLimits(9, 16);
    else
        SetAnisoLimits(1, 16);
    std::vector<Object*> textures;
    Object::FindAllDerivedObjectPointers(ClassID::Texture, &textures, false);
    for (Object* object : textures)
        static_cast<Texture*>(object)->ApplySettings();
}

int Texture::GetAnisoFilteringMode()
{
    return gAnisoFilteringMode;
}

void Texture::InitializeClass()
{
    QualitySettingsTargets& targets = GetQualitySettingsTargets();
    gPreviousTargets = targets;
    // The lambda selects the one-argument overload, which does nothing when the mode is unchanged.
    targets.setAnisotropicFilteringMode = [](int mode) { Texture::SetAnisoFilteringMode(mode); };
    targets.setMasterTextureLimit = &Texture::SetMasterTextureLimit;
    SetContextResourcesReload(&ReloadResourcesForNewContext);
}

void Texture::CleanupClass()
{
    QualitySettingsTargets& targets = GetQualitySettingsTargets();
    // Only the two targets replaced at initialisation are restored; other entries keep what was
    // set since.
    targets.setAnisotropicFilteringMode = gPreviousTargets.setAnisotropicFilteringMode;
    targets.setMasterTextureLimit = gPreviousTargets.setMasterTextureLimit;
    SetContextResourcesReload(nullptr);
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Texture, &Texture::InitializeClass, nullptr, &Texture::CleanupClass)
