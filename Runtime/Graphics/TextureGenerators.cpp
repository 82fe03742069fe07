#include "Runtime/Graphics/TextureGenerators.h"

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"

namespace
{
const int kGeneratedHideFlags = 13;

Texture2D* NewTexture2D(int width, int height, int format, bool mipMaps)
{
    Texture2D* texture = CreateTexture2DObject();
    // Nothing to fill where the texture class is not registered.
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kGeneratedHideFlags);
    if (!texture->InitTexture(width, height, format, mipMaps ? Texture2D::kInitMipMaps : 0, 1))
    {
        DeleteObject(texture);
        return nullptr;
    }
    texture->GetSettings().m_Aniso = 0;
    return texture;
}

void Finish(Texture2D& texture, bool mipMaps)
{
    if (mipMaps)
        texture.UpdateImageData();
    else
        texture.UpdateImageDataDontTouchMipmap();
}
} // namespace

Texture2D* CreateTexture2DWithGenerator(int width, int height, int format, Texture2DGenerator generator,
                                        bool mipMaps)
{
    Texture2D* texture = NewTexture2D(width, height, format, mipMaps);
    if (texture == nullptr)
        return nullptr;
    const int bytes = GetBytesPerPixel(format);
    uint8_t* data = texture->GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            generator(*texture, data + (size_t(y) * width + x) * bytes, x, y, width, height);
    Finish(*texture, mipMaps);
    return texture;
}

Texture2D* CreateTexture2DWithGenerator16(int width, int height, int format, Texture2DGenerator16 generator,
                                          bool mipMaps)
{
    if (GetBytesPerPixel(format) != 2)
        return nullptr;
    Texture2D* texture = NewTexture2D(width, height, format, mipMaps);
    if (texture == nullptr)
        return nullptr;
    uint16_t* data = reinterpret_cast<uint16_t*>(texture->GetRawImageData());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            generator(*texture, data + size_t(y) * width + x, x, y, width, height);
    Finish(*texture, mipMaps);
    return texture;
}

Texture3D* CreateTexture3DWithGenerator(int width, int height, int depth, int format, Texture3DGenerator generator)
{
    Texture3D* texture = Texture3D::Create();
    if (texture == nullptr)
        return nullptr;
    texture->SetHideFlags(kGeneratedHideFlags);
    texture->OnLoaded(kOnLoadedCreatedOrCloned);
    if (!texture->InitTexture(width, height, depth, format, false))
    {
        DeleteObject(texture);
        return nullptr;
    }
    const int bytes = GetBytesPerPixel(format);
    uint8_t* data = texture->GetImageData();
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                generator(data + ((size_t(z) * height + y) * width + x) * bytes, x, y, z, width, height, depth);
    texture->UpdateImageData(false);
    return texture;
}

Cubemap* CreateCubemapWithGenerator(int size, int format, CubemapGenerator generator)
{
    Object* object = Object::CreateObjectByClassID(Cubemap::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Cubemap* cube = static_cast<Cubemap*>(object);
    cube->Reset();
    cube->SetHideFlags(kGeneratedHideFlags);
    cube->OnLoaded(kOnLoadedCreatedOrCloned);
    if (!cube->InitTexture(size, size, format, 0, 6))
    {
        DeleteObject(cube);
        return nullptr;
    }
    const int bytes = GetBytesPerPixel(format);
    for (int face = 0; face < 6; ++face)
    {
        uint8_t* faceData = cube->GetRawImageData() + size_t(face) * cube->GetCompleteImageSize();
        const int axis = face / 2;
        const float sign = (face % 2) == 0 ? 1.0f : -1.0f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // The texel centre across the face in [-1, 1].
                const float u = (float(x) + 0.5f) / float(size) * 2.0f - 1.0f;
                const float v = (float(y) + 0.5f) / float(size) * 2.0f - 1.0f;
                float direction[3];
                direction[axis] = sign;
                direction[(axis + 1) % 3] = u;
                direction[(axis + 2) % 3] = v;
                generator(faceData + (size_t(y) * size + x) * bytes, direction[0], direction[1], direction[2]);
            }
    }
    cube->UpdateImageDataDontTouchMipmap();
    cube->GetSettings().m_WrapMode = 1;
    cube->ApplySettings();
    return cube;
}
