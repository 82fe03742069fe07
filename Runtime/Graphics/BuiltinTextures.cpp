/*
 * Generates the renderer's small built-in textures from per-pixel functions and hands them out by
 * index, name or dimension. InitBuiltinTextures creates them once and records instance IDs in
 * gBuiltins; BindBuiltinTextures then resolves those IDs and writes textures and size vectors into
 * the device's parameter values. Lookups go through Resolve, so a texture that was not made or has
 * since been destroyed comes back as null. CleanupBuiltinTextures deletes the objects and resets
 * the shared state, after which creation can run again.
 */
#include "Runtime/Graphics/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/TexEnvTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Graphics/TextureGenerators.h"
#include "Runtime/Shaders/TexEnv.h"

namespace
{
// These values index both kBuiltinNames and BuiltinTextures::instanceIDs, so a new entry needs its
// name at the same position.
enum BuiltinIndex
{
    kBump,
    kWhite,
    kBlack,
    kAttenuation,
    kHalo,
    kDitherMask,
    kRandomRotation,
    kRed,
    kGrey,
    kGrayscaleRamp,
    kBuiltinCount
};

const char* const kBuiltinNames[kBuiltinCount] = {"bump",       "white",          "black", "attenuation",
                                                  "halo",       "ditherMask",     "randomRotation",
                                                  "red",        "grey",           "grayscaleRamp"};

struct BuiltinTextures
{
    bool created = false;
    // Instance IDs instead of pointers, because the objects can be destroyed elsewhere; 0 marks a
    // texture that was not made.
    int instanceIDs[kBuiltinCount] = {};
    // Indexed by texture dimension; a dimension without a default keeps 0.
    TextureID defaultIDs[kTexEnvDimCount] = {};
    // The textures known only by their texture IDs, kept so that they can be
    // destroyed: volume textures are in no class list the engine's object
    // clean-up walks.
    int defaultInstanceIDs[3] = {};
};

BuiltinTextures gBuiltins;

// The random generator of the random-rotation texture, seeded with 0.
struct RandomState
{
    uint32_t x = 0, y = 1, z = 0x6C078966, w = 0x714ACB3F;

    // A xorshift step: the four words move down by one and the new w is the result. The sequence
    // is the same in each run, so the generated texture is reproducible.
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};
// Shared by successive RandomRotationPixel calls and not reset by CleanupBuiltinTextures, so a
// texture made again continues the sequence.
RandomState gRandom;

// The device's built-in environments: texture and texel-size vector index.
struct EnvironmentRow
{
    int texture;
    int vectorIndex;
};
// The row number is the environment's index in the device. Several environments may share a
// texture, yet each has its own vector, and the vector indices are not contiguous: 96 is followed
// by 99.
const EnvironmentRow kEnvironments[kBuiltinTexEnvCount] = {
    {kWhite, 85}, {kBlack, 86}, {kRed, 87},   {kGrey, 88},  {kGrey, 89},      {kGrayscaleRamp, 90},
    {kGrayscaleRamp, 91}, {kBump, 92},  {kBlack, 93}, {kBlack, 94}, {kBlack, 95}, {kBlack, 96},
    {kDitherMask, 99},    {kRandomRotation, 100},
};

Texture* Resolve(int index)
{
    const int id = gBuiltins.instanceIDs[index];
    Object* object = id != 0 ? FindObjectForInstanceID(id) : nullptr;
    return dynamic_cast<Texture*>(object);
}

void Fill(uint8_t* pixel, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    pixel[0] = r;
    pixel[1] = g;
    pixel[2] = b;
    pixel[3] = a;
}

uint8_t UnitToByte(float value)
{
    // Adding 0.5 before the truncating cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void BumpPixel(Texture2D&, uint8_t* p, int, int, int, int)
{
    Fill(p, 127, 127, 255, 127);
}
void WhitePixel(Texture2D&, uint8_t* p, int, int, int, int)
{
    Fill(p, 255, 255, 255, 255);
}
void BlackPixel(Texture2D&, uint8_t* p, int, int, int, int)
{
    Fill(p, 0, 0, 0, 0);
}
void RedPixel(Texture2D&, uint8_t* p, int, int, int, int)
{
    Fill(p, 255, 0, 0, 0);
}
void GreyPixel(Texture2D&, uint8_t* p, int, int, int, int)
{
    Fill(p, 127, 127, 127, 127);
}
void DefaultPixel(Texture2D&, uint8_t* p, int, int, int, int)
{
    Fill(p, 128, 128, 128, 128);
}
void RampPixel(Texture2D&, uint8_t* p, int x, int, int, int)
{
    // The ramp is 256 texels wide, so x runs from 0 to 255 and fits a byte without wrapping.
    Fill(p, uint8_t(x), uint8_t(x), uint8_t(x), uint8_t(x));
}
void RandomRotationPixel(Texture2D&, uint8_t* p, int, int, int, int)
{
    // The low 23 bits scaled by 2^-23 give a fraction in [0, 1), which is then stretched to a full
    // turn in radians.
    const float angle = float(gRandom.Next() & 0x7FFFFF) * 1.1920930e-07f * 6.2831855f;
    const uint8_t c = UnitToByte(0.5f + 0.5f * std::cos(angle));
    const uint8_t s1 = UnitToByte(0.5f - 0.5f * std::sin(angle));
    const uint8_t s2 = UnitToByte(0.5f + 0.5f * std::sin(angle));
    // The four entries of a 2D rotation matrix (cos, -sin, sin, cos), each mapped from [-1, 1] to
    // a byte. Angle 0 gives (255, 128, 128, 255).
    Fill(p, c, s1, s2, c);
}
void HaloPixel(Texture2D&, uint8_t* p, int x, int y, int, int)
{
    const float dx = float(x - 32) / 32.0f, dy = float(y - 32) / 32.0f;
    // Falls off with the squared distance from texel (32, 32) and is cut to 0 outside the radius.
    // At (48, 32) dx is 0.5, so the value is 0.75 and the byte 191.
    const float value = 1.0f - std::min(1.0f, dx * dx + dy * dy);
    p[0] = uint8_t(value * 255.0f + 0.5f);
}
void Attenuation8Pixel(Texture2D&, uint8_t* p, int x, int, int, int)
{
    // x ends at 1023, so the curve is never sampled at exactly 1. The result is not clamped here:
    // the curve has to stay within 0 to 1 to fit the byte.
    p[0] = uint8_t(LightAttenuationCurve(float(x) / 1024.0f) * 255.0f + 0.5f);
}
void Attenuation16Pixel(Texture2D&, uint16_t* p, int x, int, int, int)
{
    *p = uint16_t(LightAttenuationCurve(float(x) / 1024.0f) * 65535.0f + 0.5f);
}
void DefaultVolumePixel(uint8_t* p, int, int, int, int, int, int)
{
    Fill(p, 128, 128, 128, 128);
}
void DefaultCubePixel(uint8_t* p, float, float, float)
{
    Fill(p, 128, 128, 128, 128);
}
void DitherPixel(uint8_t* p, int x, int y, int z, int, int, int)
{
    // The eight 9s lie above every value compared with them, so those texels stay 0 in slices 0 to
    // 7 and are 255 in slices 8 to 15. Slice z has z texels set in the first half and z + 1 in the
    // second: none at 0, 7 at 7, 9 at 8 and all 16 at 15.
    static const int kThreshold[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    const int j = y * 4 + x;
    if (z < 8)
        p[0] = kThreshold[j] < z ? 255 : 0;
    else
        p[0] = kThreshold[j] < 15 - z ? 0 : 255;
}

int Keep(Texture* texture)
{
    return texture != nullptr ? texture->GetInstanceID() : 0;
}

void Clamp(Texture* texture)
{
    // Creation may have returned null, and callers pass the result on unchecked.
    if (texture == nullptr)
        return;
    texture->GetSettings().m_WrapMode = 1;
    texture->ApplySettings();
}
} // namespace

void InitBuiltinTextures()
{
    if (!gBuiltins.created)
    {
        // Set before anything is made, so a texture that fails keeps ID 0 and is not tried again
        // until CleanupBuiltinTextures resets the state.
        gBuiltins.created = true;
        int* ids = gBuiltins.instanceIDs;
        ids[kBump] = Keep(CreateTexture2DWithGenerator(4, 4, kTexFormatRGBA32, BumpPixel, false));
        ids[kWhite] = Keep(CreateTexture2DWithGenerator(4, 4, kTexFormatRGBA32, WhitePixel, false));
        ids[kBlack] = Keep(CreateTexture2DWithGenerator(4, 4, kTexFormatRGBA32, BlackPixel, false));
        ids[kRandomRotation] = Keep(CreateTexture2DWithGenerator(16, 16, kTexFormatRGBA32, RandomRotationPixel, false));
        ids[kRed] = Keep(CreateTexture2DWithGenerator(4, 4, kTexFormatRGBA32, RedPixel, true));
        ids[kGrey] = Keep(CreateTexture2DWithGenerator(4, 4, kTexFormatRGBA32, GreyPixel, false));
        Texture2D* ramp = CreateTexture2DWithGenerator(256, 2, kTexFormatRGBA32, RampPixel, false);
        Clamp(ramp);
        ids[kGrayscaleRamp] = Keep(ramp);
        Texture2D* halo = CreateTexture2DWithGenerator(64, 64, kTexFormatAlpha8, HaloPixel, false);
        Clamp(halo);
        ids[kHalo] = Keep(halo);
        // The curve is stored with 16 bits where the device supports the format, and otherwise
        // falls back to 8 bits, with 255 steps instead of 65535.
        Texture2D* attenuation =
            GetGpuCaps().supportsTextureFormat[kTexFormatAlphaLum16]
                ? CreateTexture2DWithGenerator16(1024, 1, kTexFormatAlphaLum16, Attenuation16Pixel, false)
                : CreateTexture2DWithGenerator(1024, 1, kTexFormatAlpha8, Attenuation8Pixel, false);
        Clamp(attenuation);
        ids[kAttenuation] = Keep(attenuation);

        Texture2D* default2D = CreateTexture2DWithGenerator(16, 16, kTexFormatRGBA32, DefaultPixel, false);
        const bool volumes = GetGpuCaps().has3DTexture;
        // Without volume texture support the 3D default and the dither mask keep ID 0, and
        // BindBuiltinTextures leaves the dither environment empty.
        if (volumes)
        {
            Texture3D* volume = CreateTexture3DWithGenerator(1, 1, 1, kTexFormatRGBA32, DefaultVolumePixel);
            gBuiltins.defaultIDs[kTexEnvDim3D] = volume != nullptr ? volume->GetTextureID() : 0;
            gBuiltins.defaultInstanceIDs[1] = Keep(volume);
        }
        Cubemap* cube = CreateCubemapWithGenerator(1, kTexFormatRGBA32, DefaultCubePixel);
        gBuiltins.defaultIDs[kTexEnvDimCube] = cube != nullptr ? cube->GetTextureID() : 0;
        gBuiltins.defaultInstanceIDs[2] = Keep(cube);
        if (volumes)
        {
            Texture3D* dither = CreateTexture3DWithGenerator(4, 4, 16, kTexFormatAlpha8, DitherPixel);
            if (dither != nullptr)
            {
                dither->GetSettings().m_FilterMode = 0;
                dither->GetSettings().m_Aniso = 0;
                dither->ApplySettings();
            }
            ids[kDitherMask] = Keep(dither);
        }
        gBuiltins.defaultInstanceIDs[0] = Keep(default2D);
        const TextureID default2DID = default2D != nullptr ? default2D->GetTextureID() : 0;
        // The 2D default also answers for the "any" dimension.
        gBuiltins.defaultIDs[kTexEnvDim2D] = default2DID;
        gBuiltins.defaultIDs[kTexEnvDimAny] = default2DID;
    }
    // Outside the creation block, so a repeated call still binds the environments again.
    BindBuiltinTextures();
}

void BindBuiltinTextures()
{
    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    for (int i = 0; i < kBuiltinTexEnvCount; ++i)
    {
        BuiltinTexEnv& env = values.GetWritableTexEnvParam(i);
        Texture* texture = Resolve(kEnvironments[i].texture);
        // A missing texture gets an explicit empty binding, so that the environment does not keep
        // an earlier texture ID. Its size vector is left as it was.
        if (texture == nullptr)
        {
            env.textureID = 0;
            env.dimension = kTexDimNone;
            continue;
        }
        env.textureID = texture->GetTextureID();
        env.dimension = texture->GetDimension();
        values.SetVectorParam(kEnvironments[i].vectorIndex,
                              Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                       float(texture->GetGLWidth()), float(texture->GetGLHeight())));
    }
}

void CleanupBuiltinTextures()
{
    // Both ID tables are gathered, since the per-dimension defaults are not among the named
    // textures.
    std::vector<int> instanceIDs(gBuiltins.instanceIDs, gBuiltins.instanceIDs + kBuiltinCount);
    instanceIDs.insert(instanceIDs.end(), gBuiltins.defaultInstanceIDs, gBuiltins.defaultInstanceIDs + 3);
    for (int instanceID : instanceIDs)
    {
        if (instanceID == 0)
            continue;
        // The lookup skips textures that have already been destroyed.
        if (Object* texture = FindObjectForInstanceID(instanceID))
            DeleteObject(texture);
    }
    // Clears the IDs together with the created flag, so lookups return null or 0 until the next
    // InitBuiltinTextures.
    gBuiltins = BuiltinTextures();
}

void ReloadBuiltinVolumeTextures(bool unload, bool upload)
{
    const int volumeIDs[2] = {gBuiltins.defaultInstanceIDs[1], gBuiltins.instanceIDs[kDitherMask]};
    for (int id : volumeIDs)
    {
        Texture3D* volume = id != 0 ? dynamic_cast<Texture3D*>(FindObjectForInstanceID(id)) : nullptr;
        if (volume == nullptr)
            continue;
        // Unloading comes first, so with both flags set each texture is released and then uploaded
        // anew; either step can also be requested alone.
        if (unload)
            volume->UnloadFromGfxDevice(true);
        if (upload)
            volume->UploadToGfxDevice();
    }
}

bool AreBuiltinTexturesCreated()
{
    return gBuiltins.created;
}

Texture2D* GetWhiteTexture()
{
    return dynamic_cast<Texture2D*>(Resolve(kWhite));
}

Texture2D* GetBlackTexture()
{
    return dynamic_cast<Texture2D*>(Resolve(kBlack));
}

Texture2D* GetAttenuationTexture()
{
    return dynamic_cast<Texture2D*>(Resolve(kAttenuation));
}

Texture2D* GetHaloTexture()
{
    return dynamic_cast<Texture2D*>(Resolve(kHalo));
}

TextureID GetBlackTextureID()
{
    Texture* black = Resolve(kBlack);
    return black != nullptr ? black->GetTextureID() : 0;
}

Texture* GetBuiltinTexture(const char* name)
{
    // The position of the matching name is also its BuiltinIndex. The comparison is
    // case-sensitive, and the name must not be null.
    for (int i = 0; i < kBuiltinCount; ++i)
        if (std::strcmp(kBuiltinNames[i], name) == 0)
            return Resolve(i);
    return nullptr;
}

TextureID GetDefaultTextureID(int dimension)
{
    // An out-of-range dimension gives 0, the same result as a default that was not made.
    return dimension >= 0 && dimension < kTexEnvDimCount ? gBuiltins.defaultIDs[dimension] : 0;
}
