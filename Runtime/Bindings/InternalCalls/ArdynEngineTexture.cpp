/*
 * Lets scripts read and set up textures, create and fill 2D textures, and read the size of render
 * textures. Calls on an existing texture unwrap it first and do nothing or answer 0 when that
 * fails. Creation runs the other way: a native texture is made and initialized, and only then tied
 * to the managed object that asked for it. Loading an image and applying changes work on a texture
 * bound in this way.
 */
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"

// Texture

int Texture_Internal_GetWidth(MonoObject* texture)
{
    // Asks for the data width, while the render texture getter further down asks its own type for
    // GetWidth.
    Texture* native = ScriptingObjectToObjectOrRaise<Texture>(texture);
    return native != nullptr ? native->GetDataWidth() : 0;
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    Texture* native = ScriptingObjectToObjectOrRaise<Texture>(texture);
    return native != nullptr ? native->GetDataHeight() : 0;
}

void Texture_set_filterMode(MonoObject* self, int mode)
{
    // The pointer is declared in the condition, so the setter runs only for a texture that did
    // unwrap.
    if (Texture* texture = ScriptingObjectToObjectOrRaise<Texture>(self))
        texture->SetFilterMode(mode);
}

void Texture_set_wrapMode(MonoObject* self, int mode)
{
    if (Texture* texture = ScriptingObjectToObjectOrRaise<Texture>(self))
        texture->SetWrapMode(mode);
}

// The GL name of the texture; 0 before it reaches the device.
int Texture_GetNativeTextureID(MonoObject* self)
{
    Texture* texture = ScriptingObjectToObjectOrRaise<Texture>(self);
    return texture != nullptr ? int(texture->GetNativeTextureID()) : 0;
}

// Texture2D

// The managed object under construction becomes the new texture's wrapper;
// invalid parameters leave it unbound and raise.
void Texture2D_Internal_Create(MonoObject* self, int width, int height, int format, ScriptingBool mipmap,
                               ScriptingBool linear, void* nativeTexture)
{
    Texture2D* texture = CreateTexture2DObject();
    if (texture == nullptr)
        return;
    // The mipmap flag is passed as 1 or 0, and the native texture pointer as an integer of pointer
    // size.
    if (!texture->InitTexture(width, height, format, ScriptingBoolToBool(mipmap) ? 1 : 0, 1,
                              reinterpret_cast<uintptr_t>(nativeTexture)))
    {
        // Nothing is bound yet at this point, so deleting the texture leaves no managed object
        // referring to it. It goes before the raise, so the failed texture does not stay behind.
        DeleteObject(texture);
        RaiseArdynException("Failed to create texture because of invalid parameters.");
        return;
    }
    // The flag is turned round: linear stores 0 and not linear stores 1. It is set ahead of
    // OnLoaded, so the color space is in place when loading finishes.
    texture->SetStoredColorSpace(ScriptingBoolToBool(linear) ? 0 : 1);
    // Binding waits until the parameters have been accepted. Without a managed object the texture
    // is still finished below, just with no wrapper tied to it here.
    if (self != nullptr)
        BindScriptingObject(self, *texture);
    texture->OnLoaded(kOnLoadedCreatedOrCloned);
}

// PNG, else JPEG, else the 8x8 placeholder.
ScriptingBool Texture2D_LoadImage(MonoObject* self, MonoArray* data)
{
    Texture2D* texture = ScriptingObjectToObjectOrRaise<Texture2D>(self);
    if (texture == nullptr)
        return 0;
    const int length = GetScriptingArrayLength(data);
    // An empty array has no first element to address, so it becomes a null pointer with size 0,
    // and the load is still attempted with that.
    const uint8_t* bytes =
        length > 0 ? static_cast<const uint8_t*>(GetScriptingArrayElementAddress(data, 0, 1)) : nullptr;
    // Read before the image replaces the content: a texture in one of the three DXT formats asks
    // for the new image to be compressed as well, and any other format does not.
    const int format = texture->GetTextureFormat();
    const bool compress = format == kTexFormatDXT1 || format == kTexFormatDXT3 || format == kTexFormatDXT5;
    return BoolToScriptingBool(LoadImageIntoTexture(*texture, bytes, size_t(length > 0 ? length : 0), compress, false));
}

void Texture2D_Apply(MonoObject* self, ScriptingBool updateMipmaps, ScriptingBool makeNoLongerReadable)
{
    Texture2D* texture = ScriptingObjectToObjectOrRaise<Texture2D>(self);
    if (texture == nullptr)
        return;
    // Raises with the texture's name and returns before Apply, so a texture that is not readable
    // is left as it was.
    if (!texture->IsReadable())
    {
        RaiseArdynException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You "
                            "can make the texture readable in the Texture Import Settings.",
                            texture->GetName());
        return;
    }
    // Both flags are converted from the managed boolean type and passed together, so updating the
    // mipmaps and giving up readability happen in one call.
    texture->Apply(ScriptingBoolToBool(updateMipmaps), ScriptingBoolToBool(makeNoLongerReadable));
}

// RenderTexture

int RenderTexture_Internal_GetWidth(MonoObject* texture)
{
    // Unwrapped as a RenderTexture, since the size is asked of that type and not of the Texture
    // base.
    RenderTexture* native = ScriptingObjectToObjectOrRaise<RenderTexture>(texture);
    return native != nullptr ? native->GetWidth() : 0;
}

int RenderTexture_Internal_GetHeight(MonoObject* texture)
{
    RenderTexture* native = ScriptingObjectToObjectOrRaise<RenderTexture>(texture);
    return native != nullptr ? native->GetHeight() : 0;
}

ARDYN_REGISTER_INTERNAL_CALL(Texture_Internal_GetWidth, "ArdynEngine.Texture::Internal_GetWidth")
ARDYN_REGISTER_INTERNAL_CALL(Texture_Internal_GetHeight, "ArdynEngine.Texture::Internal_GetHeight")
ARDYN_REGISTER_INTERNAL_CALL(Texture_set_filterMode, "ArdynEngine.Texture::set_filterMode")
ARDYN_REGISTER_INTERNAL_CALL(Texture_set_wrapMode, "ArdynEngine.Texture::set_wrapMode")
ARDYN_REGISTER_INTERNAL_CALL(Texture_GetNativeTextureID, "ArdynEngine.Texture::GetNativeTextureID")
ARDYN_REGISTER_INTERNAL_CALL(Texture2D_Internal_Create, "ArdynEngine.Texture2D::Internal_Create")
ARDYN_REGISTER_INTERNAL_CALL(Texture2D_LoadImage, "ArdynEngine.Texture2D::LoadImage")
ARDYN_REGISTER_INTERNAL_CALL(Texture2D_Apply, "ArdynEngine.Texture2D::Apply")
ARDYN_REGISTER_INTERNAL_CALL(RenderTexture_Internal_GetWidth, "ArdynEngine.RenderTexture::Internal_GetWidth")
ARDYN_REGISTER_INTERNAL_CALL(RenderTexture_Internal_GetHeight, "ArdynEngine.RenderTexture::Internal_GetHeight")
