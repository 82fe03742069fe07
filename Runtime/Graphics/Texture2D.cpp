/*
 * Keeps a 2D texture's pixels in memory and turns them into one or two device textures.
 * InitTexture or a reading Transfer fills m_ImageData, where the images follow each other, each a
 * full mip chain of m_CompleteImageSize bytes. UploadTexture then sends them under m_TexID and,
 * when the device needs another size, also sends an unstretched copy under m_UnscaledTexID.
 * Uploads start from OnLoaded, from Apply and the update methods, or from the queue that
 * ThreadAwake fills and UploadPendingTextures empties. The pixels of an unreadable texture are
 * normally freed after the upload, and a later upload reads them from disk again.
 */
#include "Runtime/Graphics/Texture2D.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <vector>

#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureDecompression.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
Mutex gPendingMutex;
// Textures waiting for UploadPendingTextures, not owned; touched only with gPendingMutex held.
std::vector<Texture2D*> gPendingUploads;

bool IsPowerOfTwo(int value)
{
    // The sign test matters: the lowest negative int has a single bit set once cast to unsigned.
    return value > 0 && std::has_single_bit(unsigned(value));
}

int NextPowerOfTwo(int value)
{
    // 300 gives 512, 256 stays 256, and 1 or less gives 1.
    return value <= 1 ? 1 : int(std::bit_ceil(unsigned(value)));
}

int LevelSide(int size, int level)
{
    // A side of 5 gives 2 at level 1 and 1 from level 2 on. The shift is capped because shifting
    // an int by 32 or more is undefined.
    return std::max(size >> std::min(level, 31), 1);
}

// Bytes before a level: the levels above it.
size_t LevelOffset(int width, int height, int format, int level)
{
    // If levels 0 and 1 take 64 and 16 bytes, level 2 starts at byte 80; level 0 starts at 0.
    size_t offset = 0;
    for (int i = 0; i < level; ++i)
        offset += size_t(ComputeTextureLevelSize(LevelSide(width, i), LevelSide(height, i), format));
    return offset;
}

// The bytes of one image with its chain, in 64 bits.
int64_t ImageSize(int width, int height, int format, bool mipMaps)
{
    const int levels = mipMaps ? CalculateMipMapCount(width, height, 1) : 1;
    // Summed wider than int, so that callers can compare the result with INT_MAX or a stored size
    // before narrowing it.
    int64_t size = 0;
    for (int level = 0; level < levels; ++level)
        size += ComputeTextureLevelSize(LevelSide(width, level), LevelSide(height, level), format);
    return size;
}

// A copy of the pixels prepared for upload at another size.
struct PreparedImage
{
    uint8_t* data = nullptr;
    int size = 0;
    int width = 0, height = 0, format = 0;
    // False while data points into the texture's own pixels, which the upload must not free.
    bool owned = false;
};
} // namespace

int GetGLSize(int size, bool mipMaps, int format)
{
    const int npot = GetGpuCaps().npotSupport;
    const int block = GetTextureFormatBlockSize(format);
    // Rounded up to whole blocks first: with a block of 4, 301 becomes 304. It stays 304 where
    // such sizes are allowed and becomes 512 where a power of two is needed.
    size = (size + block - 1) / block * block;
    // Compressed formats need full support for other sizes, even without mipmaps.
    if (IsCompressedTextureFormat(format) && npot <= 1)
        size = NextPowerOfTwo(size);
    if (!IsNPOTTextureAllowed(mipMaps))
        size = NextPowerOfTwo(size);
    return size;
}

bool IsNPOTTextureAllowed(bool mipMaps)
{
    const int npot = GetGpuCaps().npotSupport;
    // Support 0 allows no such size, 1 allows them only without mipmaps, and 2 allows them with
    // mipmaps as well.
    return mipMaps ? npot == 2 : npot > 0;
}

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ImageData(nullptr), m_Width(0), m_Height(0), m_TextureFormat(kTexFormatARGB32),
      m_CompleteImageSize(0), m_UnscaledTexID(GfxDevice::CreateTextureID()), m_ImageCount(0),
      m_TextureDimension(0), m_GLWidth(0), m_GLHeight(0), m_InitFlags(0), m_MipMap(false), m_PowerOfTwo(true),
      m_TextureUploaded(false), m_UnscaledTextureUploaded(false), m_IsReadable(true), m_ReadAllowed(true),
      m_DataReleased(false)
{
}

Texture2D::~Texture2D()
{
    // A texture read on the loading thread may go before its upload.
    gPendingMutex.Lock();
    gPendingUploads.erase(std::remove(gPendingUploads.begin(), gPendingUploads.end(), this), gPendingUploads.end());
    gPendingMutex.Unlock();
    FreeImageData();
    Texture2D::ReleaseNativeResources();
}

MemoryLabel Texture2D::ImageLabel() const
{
    // Allocation and release both ask here, so a buffer is freed under the label it was allocated
    // with.
    return GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
}

uint8_t* Texture2D::AllocateImageData(size_t size) const
{
    // Uncompressed buffers get one extra pixel at the end; InitTexture counts it in its size
    // limit. The result is null when memory runs out.
    const size_t spare = IsCompressedTextureFormat(m_TextureFormat) ? 0 : size_t(GetBytesPerPixel(m_TextureFormat));
    return static_cast<uint8_t*>(MallocWithLabel(size + spare, 32, ImageLabel(), kAllocateOptionReturnNullIfOutOfMemory,
                                                 __FILE__, __LINE__));
}

void Texture2D::FreeImageData()
{
    FreeWithLabel(m_ImageData, ImageLabel());
    m_ImageData = nullptr;
}

void Texture2D::DeleteGfxTextures()
{
    GfxDevice& device = GetGfxDevice();
    // Each flag tells whether its ID has a texture on the device. The IDs themselves stay
    // reserved, so a later upload can use them again.
    if (m_TextureUploaded)
    {
        device.DeleteTexture(m_TexID);
        m_TextureUploaded = false;
    }
    if (m_UnscaledTextureUploaded)
    {
        device.DeleteTexture(m_UnscaledTexID);
        m_UnscaledTextureUploaded = false;
    }
}

bool Texture2D::ReleaseNativeResources()
{
    // The device textures go while their IDs are still held; the base class then gives up m_TexID.
    DeleteGfxTextures();
    if (m_UnscaledTexID != 0)
    {
        TextureIdMap::Erase(m_UnscaledTexID);
        GetUnderlyingGfxDevice().FreeTextureID(m_UnscaledTexID);
        m_UnscaledTexID = 0;
    }
    return Super::ReleaseNativeResources();
}

Texture2D* CreateTexture2DObject(MemoryLabel label)
{
    Object* object = Object::CreateObjectByClassID(Texture2D::kClassID, 0, label, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Texture2D* texture = static_cast<Texture2D*>(object);
    // The caller gets default sampling settings but no size or pixels; those come with
    // InitTexture.
    texture->Reset();
    return texture;
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings.Reset();
}

TextureID Texture2D::GetUnscaledTextureID() const
{
    // The second texture exists only when the device size differs from the data size; otherwise
    // m_TexID already shows the pixels unstretched.
    return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID;
}

bool Texture2D::CanUseNonPowerOfTwoSize() const
{
    const GpuCaps& caps = GetGpuCaps();
    if (caps.npotSupport == 0)
        return false;
    // On some devices with restricted support, compressed formats are left out even without
    // mipmaps.
    if (caps.npotSupport == 1 && caps.npotRestrictedExcludesCompressed && IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return m_MipMap ? caps.npotSupport == 2 : caps.npotSupport > 0;
}

int Texture2D::CountMipmaps() const
{
    // Counted on the device size, which can give more levels than the data has: 512 halves down to
    // 1 in 10 levels, 300 in 9. Code that indexes m_ImageData must use CountDataMipmaps.
    return m_MipMap ? CalculateMipMapCount(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) : 1;
}

void Texture2D::ApplySettings()
{
    const int srgb = GetSRGBFlag();
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), srgb);
    // The second device texture needs the same sampling settings, or the two IDs would filter and
    // wrap differently.
    if (m_UnscaledTextureUploaded)
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), HasMipMap(), srgb);
    PropagateMipBias();
}

void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    // UploadToGfxDevice refuses a texture with released data, so unloading it here would lose it;
    // only force does that.
    if (m_DataReleased && !forceUnloadAll)
        return;
    DeleteGfxTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_DataReleased)
        return;
    // A readable texture keeps its pixels after an upload, so one without pixels has nothing to
    // reload; UploadTexture reports it.
    if (m_ImageData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The pixels were freed after the last upload: read them again.
    const GLTextureSettings settings = m_TextureSettings;
    GetPersistentManager().ReloadFromDisk(*this);
    // Transfer reads the sampling settings as well, so the values set at run time are put back
    // from the copy and sent again.
    m_TextureSettings = settings;
    ApplySettings();
}

// Sets size, format and buffer but uploads nothing. The checks and the allocation come before the
// old contents are touched, so a false return leaves the texture as it was.
bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, uintptr_t nativeTexture)
{
    if (width > kMaxSide || height > kMaxSide)
    {
        ErrorStringWithContext("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringWithContext("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (width < 0 || height < 0 || imageCount < 0)
        return false;
    const bool mipMaps = (flags & kInitMipMaps) != 0;
    const int64_t imageSize = ImageSize(width, height, format, mipMaps);
    // Computed in 64 bits and checked with the spare pixel included. An image of 268,435,456 bytes
    // passes, but eight of them make 2,147,483,648, one above INT_MAX, and are refused.
    const int64_t total = imageSize * imageCount;
    if (imageSize > INT_MAX || total + GetBytesPerPixel(format) > INT_MAX)
        return false;

    uint8_t* buffer = nullptr;
    const int previousFormat = m_TextureFormat;
    // Set before the allocation because AllocateImageData takes the spare pixel's size from it; a
    // failed allocation puts the old format back.
    m_TextureFormat = format;
    // A native texture comes without pixels in memory, so m_ImageData ends up null and there is
    // nothing to view or extract.
    if (nativeTexture != 0)
        GetGfxDevice().RegisterNativeTexture(m_TexID, unsigned(nativeTexture));
    else
    {
        buffer = AllocateImageData(size_t(total));
        if (buffer == nullptr)
        {
            m_TextureFormat = previousFormat;
            ErrorStringWithContext("Texture memory could not be allocated", GetInstanceID());
            return false;
        }
        // Until the caller writes pixels, every byte reads 0xCD.
        std::memset(buffer, 0xCD, size_t(total));
    }
    if ((flags & kInitKeepPrevious) == 0)
    {
        // The old buffer was allocated under the same label.
        FreeImageData();
        DeleteGfxTextures();
    }
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_CompleteImageSize = int(imageSize);
    m_ImageData = buffer;
    m_MipMap = mipMaps;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    m_PowerOfTwo = IsPowerOfTwo(width) && IsPowerOfTwo(height);
    // Devices with restricted support can sample such sizes only with clamped wrapping.
    if (!m_PowerOfTwo && !m_MipMap && GetGpuCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Needs m_MipMap from above, since mipmaps decide whether the size must be a power of two. The
    // maximum below keeps an empty texture from dividing by zero.
    m_GLWidth = GetGLSize(width, m_MipMap, format);
    m_GLHeight = GetGLSize(height, m_MipMap, format);
    SetTexelSize(1.0f / float(std::max(m_GLWidth, 1)), 1.0f / float(std::max(m_GLHeight, 1)));
    return true;
}

namespace
{
bool gKeepPixelsOfUnreadable = false;
} // namespace

// Sends the pixels directly when the device can take their size. Otherwise it builds two temporary
// copies at the device size, one stretched for m_TexID and one padded for m_UnscaledTexID. With
// recreate set, the device texture is made anew even if one exists.
void Texture2D::UploadTexture(bool recreate)
{
    if (m_ImageData == nullptr)
    {
        ErrorStringWithContext("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0)
        return;
    if (m_TextureDimension == 1)
        m_TextureDimension = kTexDim2D;

    const int block = GetTextureFormatBlockSize(m_TextureFormat);
    const int mipCount = CountMipmaps();
    PreparedImage scaled, unscaled;
    // The sides must be whole blocks and either powers of two or allowed as they are. A 6x6
    // texture with 4x4 blocks fails the first test and is prepared at 8x8 or larger.
    if (m_Width % block == 0 && m_Height % block == 0 && (m_PowerOfTwo || CanUseNonPowerOfTwoSize()))
    {
        scaled = {m_ImageData, m_CompleteImageSize * std::max(m_ImageCount, 1), m_Width, m_Height, m_TextureFormat,
                  false};
        // Both describe the texture's own buffer, so nothing is copied and nothing is freed below.
        unscaled = scaled;
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
    }
    else
    {
        const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
        const int images = std::max(m_ImageCount, 1);
        for (PreparedImage* image : {&scaled, &unscaled})
        {
            // Blocks can't be stretched without decoding, so the stretched copy of a compressed
            // texture becomes RGBA32, while the padded one keeps its format.
            image->format = image == &scaled && compressed ? int(kTexFormatRGBA32) : m_TextureFormat;
            image->width = m_GLWidth;
            image->height = m_GLHeight;
            const int64_t one = ImageSize(m_GLWidth, m_GLHeight, image->format, m_MipMap);
            image->size = int(one * images);
            image->data = static_cast<uint8_t*>(MallocWithLabel(size_t(image->size) + kImageSpareBytes, 32,
                                                                kMemTempAlloc, kAllocateOptionNone, __FILE__,
                                                                __LINE__));
            // CopyCompressedLevel may write only part of a level or none of it; what it leaves out
            // goes up as zeros.
            std::memset(image->data, 0, size_t(image->size));
            image->owned = true;
        }
        for (int imageIndex = 0; imageIndex < images; ++imageIndex)
            for (int level = 0; level < mipCount; ++level)
            {
                const int w = LevelSide(m_GLWidth, level), h = LevelSide(m_GLHeight, level);
                for (PreparedImage* image : {&scaled, &unscaled})
                {
                    // The distance between images in this copy; m_CompleteImageSize applies only
                    // to the original size and format.
                    const int64_t one = int64_t(image->size) / images;
                    uint8_t* levelData = image->data + size_t(one) * imageIndex +
                                         LevelOffset(m_GLWidth, m_GLHeight, image->format, level);
                    // Only the padded copy can take this branch, since the stretched one has been
                    // switched to RGBA32.
                    if (IsCompressedTextureFormat(image->format))
                        CopyCompressedLevel(levelData, w, h, imageIndex);
                    else
                        ExtractImageInternal(ImageView(w, h, GetRowBytes(w, image->format), image->format, levelData),
                                             image == &scaled, imageIndex);
                }
            }
    }

    // Limited to the levels that exist: a texture limit of 3 on a chain of two levels starts at
    // level 1.
    const int baseLevel = std::max(0, std::min(GetGlobalTextureQuality(), mipCount - 1));
    const int extraFlag = (m_InitFlags & kInitUploadFlag2) != 0 ? 2 : 0;
    const int srgb = GetSRGBFlag();
    GfxDevice& device = GetGfxDevice();
    device.UploadTexture2D(m_TexID, m_TextureDimension, scaled.data, scaled.size, scaled.width, scaled.height,
                           scaled.format, mipCount, ((recreate || !m_TextureUploaded) ? 1 : 0) + extraFlag, baseLevel,
                           m_LightmapFormat, srgb);
    // Lets the device ID be traced back to this texture; ReleaseNativeResources removes the entry
    // again.
    TextureIdMap::Insert(m_TexID, this);
    m_TextureSettings.Apply(m_TexID, m_TextureDimension, m_MipMap, srgb);
    m_TextureUploaded = true;

    if (m_Width != m_GLWidth || m_Height != m_GLHeight)
    {
        // Worked out before the uploaded flag is set below; the other way round, a first upload
        // would miss the bit that creates the texture.
        const int flag = ((recreate || !m_UnscaledTextureUploaded) ? 1 : 0) + extraFlag;
        m_UnscaledTextureUploaded = true;
        device.UploadTexture2D(m_UnscaledTexID, m_TextureDimension, unscaled.data, unscaled.size, unscaled.width,
                               unscaled.height, unscaled.format, mipCount, flag, baseLevel, m_LightmapFormat, srgb);
        TextureIdMap::Insert(m_UnscaledTexID, this);
        m_TextureSettings.Apply(m_UnscaledTexID, m_TextureDimension, m_MipMap, srgb);
    }

    for (PreparedImage* image : {&scaled, &unscaled})
        if (image->owned)
            FreeWithLabel(image->data, kMemTempAlloc);
    // From here on an unreadable texture has no pixels in memory, so GetPixels32 fails and
    // UploadToGfxDevice goes through the disk.
    if (!m_IsReadable && !gKeepPixelsOfUnreadable)
    {
        FreeImageData();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::SetKeepPixelsOfUnreadable(bool keep)
{
    // Applies to later uploads of all textures; pixels already freed don't come back.
    gKeepPixelsOfUnreadable = keep;
}

void Texture2D::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // A texture just created has no pixels yet, which is normal, so it doesn't reach the error in
    // UploadTexture.
    if ((mode == kOnLoadedDefault || mode == kOnLoadedCreatedOrCloned) && m_ImageData == nullptr)
        return;
    // Data refused when it was read leaves no size and no pixels: that was
    // reported, and there is nothing to upload.
    if (m_ImageData == nullptr && m_Width == 0 && m_Height == 0)
        return;
    // In these modes UploadPendingTextures may have uploaded the texture already, and a second
    // upload would repeat the work.
    if ((mode & 2) != 0 && m_TextureUploaded)
        return;
    UploadTexture(false);
}

// Leaves the upload to whoever calls UploadPendingTextures. The sleep comes after the unlock, so
// it doesn't keep that thread from the queue.
void Texture2D::ThreadAwake()
{
    gPendingMutex.Lock();
    gPendingUploads.push_back(this);
    gPendingMutex.Unlock();
    Thread::Sleep(0.001);
}

void UploadPendingTextures()
{
    gPendingMutex.Lock();
    std::vector<Texture2D*> textures;
    // Swapping empties the queue in one step, so each texture is taken by one call only.
    textures.swap(gPendingUploads);
    int64_t bytes = 0;
    for (Texture2D* texture : textures)
        bytes += texture->GetCompleteImageSize();
    // Large batches keep the loading thread waiting until they are up.
    const bool holdLock = bytes > 0x80000;
    // Up to 524,288 bytes the uploads run without the lock and ThreadAwake can go on queueing;
    // above that it waits until the second unlock.
    if (!holdLock)
        gPendingMutex.Unlock();
    // One the integration already uploaded is not marked for upload any more.
    for (Texture2D* texture : textures)
        if (texture->GetRawImageData() != nullptr && !texture->IsUploaded())
            texture->UploadTexture(false);
    if (holdLock)
        gPendingMutex.Unlock();
}

void Texture2D::UpdateImageData()
{
    // The smaller levels are derived from level 0, so they must be rebuilt before the upload sends
    // them. Passing false then updates the existing device texture.
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

void Texture2D::RebuildMipMap()
{
    if (m_ImageData == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringWithContext("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Each image has its own chain, starting at its number times m_CompleteImageSize.
    for (int image = 0; image < m_ImageCount; ++image)
        CreateMipMaps(m_ImageData + size_t(image) * m_CompleteImageSize, m_Width, m_Height, 1, m_TextureFormat);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    // Marked before the upload, which at its end decides whether the pixels are kept.
    if (makeNoLongerReadable)
        MarkDataReleased();
    const int format = m_TextureFormat;
    // Formats 10 to 12, 30 to 36, 38 to 47 and 48 to 59 go up with the mip levels they already
    // hold. Others rebuild them when asked: format 37 can, format 38 can't.
    if ((format >= 10 && format <= 12) || (format >= 30 && format <= 36) || (format >= 38 && format <= 47))
        UpdateImageDataDontTouchMipmap();
    else if (updateMipmaps && !(format >= 48 && format <= 59))
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

bool Texture2D::Resize(int width, int height, int format, bool mipMaps)
{
    if (!m_IsReadable)
    {
        ErrorString("Texture is not readable.");
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringWithContext("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    // Old pixels are not carried over, and several images become one. The device shows the new
    // size only after an upload.
    return InitTexture(width, height, format, mipMaps ? kInitMipMaps : 0, 1);
}

// The view points into m_ImageData without copying, so writing through it changes the texture, and
// it must not be used after the buffer is freed or replaced.
bool Texture2D::GetImageView(ImageView& view, int imageIndex, int mipLevel) const
{
    if (m_ImageData == nullptr || IsCompressedTextureFormat(m_TextureFormat) || imageIndex < 0 ||
        imageIndex >= m_ImageCount || mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    const int w = LevelSide(m_Width, mipLevel), h = LevelSide(m_Height, mipLevel);
    // With images of 1,000 bytes and a level starting at 800, that level of image 2 starts at
    // 2,800.
    uint8_t* data = m_ImageData + LevelOffset(m_Width, m_Height, m_TextureFormat, mipLevel) +
                    size_t(imageIndex) * m_CompleteImageSize;
    view = ImageView(w, h, GetRowBytes(w, m_TextureFormat), m_TextureFormat, data);
    return true;
}

int Texture2D::SourceLevelFor(int width, int height) const
{
    if (!m_MipMap)
        return 0;
    // Capped at the last level held in memory, because the device chain can be longer than the
    // data's.
    return std::min(GetMipLevelSkip(m_Width, m_Height, width, height), CountDataMipmaps() - 1);
}

// Fills the destination from the mip level chosen for its size. With scale the level is stretched
// over it; without, it is copied unstretched and its edges are padded outwards.
bool Texture2D::ExtractImageInternal(const ImageView& destination, bool scale, int imageIndex) const
{
    if (m_ImageData == nullptr)
    {
        ErrorStringWithContext("Texture is not accessible.", GetInstanceID());
        return false;
    }
    const int level = SourceLevelFor(destination.GetWidth(), destination.GetHeight());
    const int w = LevelSide(m_Width, level), h = LevelSide(m_Height, level);
    // An image number outside the range takes the nearest existing image instead of failing.
    const uint8_t* levelData = m_ImageData + LevelOffset(m_Width, m_Height, m_TextureFormat, level) +
                               size_t(std::clamp(imageIndex, 0, std::max(m_ImageCount - 1, 0))) * m_CompleteImageSize;
    auto blit = [&](const ImageView& source)
    {
        if (scale)
            destination.BlitFrom(source, 2);
        else
        {
            destination.BlitFrom(source, 0);
            PadImageEdges(destination, w, h);
        }
    };
    if (!IsCompressedTextureFormat(m_TextureFormat))
    {
        blit(ImageView(w, h, GetRowBytes(w, m_TextureFormat), m_TextureFormat, const_cast<uint8_t*>(levelData)));
        return true;
    }
    // Decoding writes whole 4x4 blocks, so the sides are rounded up, 6 to 8 for example, and only
    // the real w by h part is used afterwards.
    Image scratch((w + 3) & ~3, (h + 3) & ~3, kTexFormatRGBA32);
    if (!DecompressTextureImage(m_TextureFormat, w, h, level, levelData, scratch.GetWidth(), scratch.GetHeight(),
                                scratch.GetImageData()))
        return false;
    blit(scratch.GetSubRect(0, 0, w, h));
    return true;
}

// Gives the size GetPixels32 writes, so its destination needs width * height * 4 bytes. Small
// compressed levels grow to the decoder's alignment: a 2x2 level with alignment 8 gives 8x8.
void Texture2D::GetPixels32Size(int mipLevel, int& outWidth, int& outHeight) const
{
    outWidth = LevelSide(m_Width, mipLevel);
    outHeight = LevelSide(m_Height, mipLevel);
    if (!IsCompressedTextureFormat(m_TextureFormat))
        return;
    const int alignment = GetDecompressAlignment(m_TextureFormat);
    outWidth = std::max(outWidth, alignment);
    outHeight = std::max(outHeight, alignment);
}

bool Texture2D::GetPixels32(int mipLevel, uint8_t* destination) const
{
    ImageView level;
    // Uncompressed levels are converted straight to RGBA32. Failure can mean compressed data or a
    // bad level, which the next test tells apart.
    if (GetImageView(level, 0, mipLevel))
    {
        ImageView(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, destination)
            .BlitFrom(level, 0);
        return true;
    }
    if (m_ImageData == nullptr || !IsCompressedTextureFormat(m_TextureFormat) || mipLevel < 0 ||
        mipLevel >= CountDataMipmaps())
        return false;
    const int alignment = GetDecompressAlignment(m_TextureFormat);
    const int levelH = LevelSide(m_Height, mipLevel);
    int width, height;
    GetPixels32Size(mipLevel, width, height);
    const uint8_t* levelData = m_ImageData + LevelOffset(m_Width, m_Height, m_TextureFormat, mipLevel);
    // Decoded at no more than the area the level's bytes describe (2-bit
    // PVRTC stores 8 rows even where the alignment is 16).
    const int dataH = m_TextureFormat == kTexFormatPVRTC_RGB2 || m_TextureFormat == kTexFormatPVRTC_RGBA2
                          ? std::min(height, std::max(levelH, 8))
                          : height;
    if (width % alignment == 0 && height % alignment == 0)
    {
        // Cleared first because fewer rows than the height may be decoded: for 2-bit PVRTC, a
        // level 4 rows high with an output height of 16 decodes 8 rows and leaves the rest 0.
        std::memset(destination, 0, size_t(width) * height * 4);
        return DecompressTextureImage(m_TextureFormat, width, dataH, mipLevel, levelData, width, height, destination);
    }
    // The decoder needs aligned sides, so a width of 20 with alignment 8 is decoded at 24 in a
    // scratch image and cut back to 20.
    const int paddedW = (width + alignment - 1) / alignment * alignment;
    const int paddedH = (height + alignment - 1) / alignment * alignment;
    Image scratch(paddedW, paddedH, kTexFormatRGBA32);
    std::memset(scratch.GetImageData(), 0, size_t(paddedW) * paddedH * 4);
    if (!DecompressTextureImage(m_TextureFormat, width, std::min(dataH, height), mipLevel, levelData, paddedW,
                                paddedH, scratch.GetImageData()))
        return false;
    ImageView(width, height, width * 4, kTexFormatRGBA32, destination).BlitFrom(scratch.GetSubRect(0, 0, width, height), 0);
    return true;
}

// Copies one level block by block without decoding. The destination must be zeroed beforehand, as
// parts of it may stay unwritten.
void Texture2D::CopyCompressedLevel(uint8_t* destination, int width, int height, int imageIndex) const
{
    if (m_ImageData == nullptr)
    {
        ErrorString("Texture data can not be accessed");
        return;
    }
    // Only 4x4-block data can be copied block row by block row; PVRTC and
    // ASTC levels of another size are left empty.
    if (GetTextureFormatBlockSize(m_TextureFormat) != 4)
        return;
    const int level = SourceLevelFor(width, height);
    const uint8_t* levelData = m_ImageData + LevelOffset(m_Width, m_Height, m_TextureFormat, level) +
                               size_t(std::clamp(imageIndex, 0, std::max(m_ImageCount - 1, 0))) * m_CompleteImageSize;
    // The level sizes of some formats (ETC at sides that are not multiples
    // of 4) hold fewer block rows than the sides cover: only the rows the
    // level's bytes hold are copied, the rest stays 0.
    const int levelW = LevelSide(m_Width, level), levelH = LevelSide(m_Height, level);
    // Take a 6x6 level of 18 bytes with 8 bytes a block: a row of two blocks takes 16, so one row
    // is held and sourceH is 4 instead of 6.
    const int64_t sourceRow = int64_t((levelW + 3) / 4) * ComputeTextureLevelSize(4, 4, m_TextureFormat);
    const int64_t heldRows = sourceRow > 0 ? ComputeTextureLevelSize(levelW, levelH, m_TextureFormat) / sourceRow : 0;
    const int sourceH = int(std::min<int64_t>(levelH, heldRows * 4));
    BlitCompressedBlocks(m_TextureFormat, levelData, levelW, sourceH, destination, width, height, true);
}

// Reading and writing share this field order, so it is the stored layout. Reading also replaces
// the pixels and recomputes the values that depend on the device.
template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", TransferMetaFlags(16));
    transfer.Transfer(m_Height, "m_Height", TransferMetaFlags(16));
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", TransferMetaFlags(16));
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", TransferMetaFlags(1));
    transfer.Transfer(m_MipMap, "m_MipMap", TransferMetaFlags(16));
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", TransferMetaFlags(16));
    // The three flags before this take less than a full word; aligning puts the next integer on
    // its boundary.
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", TransferMetaFlags(16));
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", TransferMetaFlags(1));
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    if constexpr (TransferFunction::IsReading())
    {
        unsigned storedSize = 0;
        // Only the size is read here; the bytes follow further down, after the checks, so that a
        // bad size is not used for an allocation.
        transfer.TransferTypeless(&storedSize, "image data");
        // The object may be read over an earlier state, as in UploadToGfxDevice, so its old pixels
        // and device textures go first.
        FreeImageData();
        DeleteGfxTextures();
        const bool sane = IsValidTextureFormat(m_TextureFormat) && m_Width >= 0 && m_Height >= 0 &&
                          m_Width <= kMaxSide && m_Height <= kMaxSide && m_ImageCount >= 0 && m_CompleteImageSize >= 0;
        // Computed only for sane values, because the size functions need a valid format and sides
        // within range.
        const int64_t chain = sane ? ImageSize(m_Width, m_Height, m_TextureFormat, m_MipMap) : 0;
        // The uploads take at least one image whatever the count says.
        const int64_t expected = int64_t(m_CompleteImageSize) * std::max(m_ImageCount, 1);
        const bool fits = transfer.GetReader().CheckElementCount(storedSize, 1);
        // Two images of 64 bytes need 128 stored bytes, so 64 are refused. A count of 0 still
        // needs one full image.
        if (!sane || m_CompleteImageSize != chain || int64_t(storedSize) < expected || !fits)
        {
            // An image size other than the format's is data of another
            // format (an Alpha8 texture over 32-bit pixels reads as noise).
            if (sane && m_CompleteImageSize != chain)
                ErrorStringMsg("Texture2D '%s' stores images of %d bytes, but one of %dx%d in format %d takes %lld: "
                               "its data is not of its format; the texture has no pixels",
                               GetName(), m_CompleteImageSize, m_Width, m_Height, m_TextureFormat,
                               static_cast<long long>(chain));
            else if (sane)
                ErrorStringMsg("Texture2D '%s' holds %u bytes of image data but %d images of %dx%d in format %d need "
                               "%lld; the texture has no pixels",
                               GetName(), storedSize, m_ImageCount, m_Width, m_Height, m_TextureFormat,
                               static_cast<long long>(std::max(expected, chain * m_ImageCount)));
            else
                ErrorStringMsg("Texture2D '%s' has an invalid size or format (%dx%d, format %d); the texture has "
                               "no pixels",
                               GetName(), m_Width, m_Height, m_TextureFormat);
            // A null destination skips the bytes, so that reading continues after them.
            if (fits)
                transfer.TransferTypelessData(storedSize, nullptr);
            // Clearing size and count along with the pixels lets OnLoaded recognise refused data
            // and leave without a second error.
            m_CompleteImageSize = 0;
            m_ImageCount = 0;
            m_Width = m_Height = 0;
            m_TextureFormat = sane ? m_TextureFormat : int(kTexFormatARGB32);
        }
        else
        {
            // Sized by the stored bytes, which may be more than the images need, because all of
            // them are read into the buffer.
            m_ImageData = AllocateImageData(storedSize);
            transfer.TransferTypelessData(storedSize, m_ImageData);
        }
        // These values are not stored: the device size depends on the graphics hardware in use, so
        // it is worked out again on each read.
        m_PowerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
        m_GLWidth = GetGLSize(m_Width, m_MipMap, m_TextureFormat);
        m_GLHeight = GetGLSize(m_Height, m_MipMap, m_TextureFormat);
        SetTexelSize(1.0f / float(std::max(m_GLWidth, 1)), 1.0f / float(std::max(m_GLHeight, 1)));
    }
    else
    {
        // A texture whose pixels were freed writes a size of 0.
        unsigned size = m_ImageData != nullptr ? unsigned(m_CompleteImageSize) * unsigned(m_ImageCount) : 0;
        transfer.TransferTypeless(&size, "image data");
        transfer.TransferTypelessData(size, m_ImageData);
    }
}

IMPLEMENT_OBJECT_CLASS(Texture2D)
