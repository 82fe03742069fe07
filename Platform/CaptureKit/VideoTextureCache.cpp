/*
 * Turns BGRA pixel buffers into GL textures and recycles them. Dropping the last reference to a
 * texture puts its GL name into a pool shared with the cache, where a later request of the same
 * size and format takes it instead of allocating. Flushing deletes names that have waited too
 * long. The pool has no lock, and creating, flushing and destroying all make GL calls or change
 * it, so they belong on the thread whose GL context is current.
 */
#include "Runtime/Audio/VideoTextureCache.h"

#include <chrono>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

#ifndef GL_BGRA_EXT
#define GL_BGRA_EXT 0x80E1
#endif

namespace CaptureKit
{
namespace
{
// The platform's result codes for a cache that cannot be made.
const int kResultError = -6660;
const int kResultUnsupported = -6663;

// Released textures stay this long for reuse before a flush deletes them.
const std::chrono::milliseconds kMaximumTextureAge(1000);

// A released texture is reused only when all three values match, because its storage is then
// overwritten in full and never resized.
struct TextureKey
{
    int width = 0;
    int height = 0;
    GLenum internalFormat = 0;
    bool operator==(const TextureKey& other) const
    {
        return width == other.width && height == other.height && internalFormat == other.internalFormat;
    }
};

// What the cache and its textures share: the released textures, and whether
// the cache still exists (textures released after it are deleted at once).
struct TexturePool
{
    struct Released
    {
        GLuint name;
        TextureKey key;
        std::chrono::steady_clock::time_point at;
    };
    // Cleared by the cache's destructor. The textures hold the pool by shared pointer, so they can
    // still read this after the cache is gone.
    bool open = true;
    bool bgraInternalFormat = false;
    std::vector<Released> released;
};

bool HasExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(gGL.GetString(GL_EXTENSIONS));
    if (extensions == nullptr)
        return false;
    const size_t length = strlen(name);
    // Accepts whole words only: a match inside a longer extension name is followed by another
    // character than a space or the end, and the search goes on behind it.
    for (const char* at = strstr(extensions, name); at != nullptr; at = strstr(at + length, name))
        if ((at == extensions || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    return false;
}

// Runs with the 2D binding of the active unit kept, so the graphics device's
// record of what is bound stays true.
class ScopedTextureBinding
{
public:
    ScopedTextureBinding() { gGL.GetIntegerv(GL_TEXTURE_BINDING_2D, &m_Previous); }
    ~ScopedTextureBinding() { gGL.BindTexture(GL_TEXTURE_2D, GLuint(m_Previous)); }

private:
    GLint m_Previous = 0;
};
} // namespace

class TextureCache
{
public:
    std::shared_ptr<TexturePool> pool = std::make_shared<TexturePool>();
    ~TextureCache()
    {
        // Covers only released names. Textures still in use are left to their holders and delete
        // themselves later, as the pool is then closed.
        for (const TexturePool::Released& texture : pool->released)
            gGL.DeleteTextures(1, &texture.name);
        pool->released.clear();
        pool->open = false;
    }
};

class CacheTexture
{
public:
    std::shared_ptr<TexturePool> pool;
    GLuint name = 0;
    TextureKey key;
    ~CacheTexture()
    {
        // The name goes back with its release time and is not deleted, so a stream of equal frames
        // settles on a few textures.
        if (pool->open)
            pool->released.push_back({name, key, std::chrono::steady_clock::now()});
        else
            gGL.DeleteTextures(1, &name);
    }
};

bool IsVideoTextureCacheSupported()
{
    return true;
}

std::shared_ptr<TextureCache> CreateTextureCache()
{
    // The function pointer is null before GL is loaded, and the version string is null without a
    // current context.
    if (gGL.GetString == nullptr || gGL.GetString(GL_VERSION) == nullptr)
    {
        ErrorStringMsg("Error at CVOpenGLESTextureCacheCreate: %d", kResultError);
        return nullptr;
    }
    // ES takes BGRA pixels with BGRA as the internal format too (EXT), or
    // into RGBA (APPLE).
    const bool ext = HasExtension("GL_EXT_texture_format_BGRA8888");
    if (!ext && !HasExtension("GL_APPLE_texture_format_BGRA8888"))
    {
        ErrorStringMsg("Error at CVOpenGLESTextureCacheCreate: %d", kResultUnsupported);
        return nullptr;
    }
    std::shared_ptr<TextureCache> cache = std::make_shared<TextureCache>();
    cache->pool->bgraInternalFormat = ext;
    return cache;
}

void FlushTextureCache(TextureCache& cache)
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<TexturePool::Released>& released = cache.pool->released;
    for (auto it = released.begin(); it != released.end();)
    {
        // A texture released 400 ms ago stays; at 1000 ms or more it is deleted.
        if (now - it->at < kMaximumTextureAge)
        {
            ++it;
            continue;
        }
        gGL.DeleteTextures(1, &it->name);
        it = released.erase(it);
    }
}

std::shared_ptr<CacheTexture> CreateTextureFromImage(TextureCache& cache, const PixelBuffer& buffer,
                                                     unsigned target, unsigned internalFormat, int width, int height,
                                                     unsigned format, unsigned type, int plane)
{
    // The requested internal format is only validated here; the one passed to GL follows from the
    // extension found when the cache was made.
    if (target != kGLTexture2D || plane != 0 || (internalFormat != kGLRGBA && internalFormat != kGLBGRA) ||
        format != kGLBGRA || type != kGLUnsignedByte)
        return nullptr;
    GLint maxSize = 0;
    gGL.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The texture may be smaller than the buffer and then takes its top left part. The byte count
    // is checked as well, so the upload cannot read past the end.
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize || width > buffer.width ||
        height > buffer.height || buffer.rowBytes < width * 4 ||
        buffer.bytes.size() < size_t(buffer.rowBytes) * size_t(height))
        return nullptr;

    std::shared_ptr<TexturePool>& pool = cache.pool;
    const GLenum glInternal = pool->bgraInternalFormat ? GL_BGRA_EXT : GL_RGBA;
    TextureKey key{width, height, glInternal};

    // GL ES has no unpack row length: rows with padding are packed first.
    const uint8_t* pixels = buffer.bytes.data();
    std::vector<uint8_t> packed;
    if (buffer.rowBytes != width * 4)
    {
        packed.resize(size_t(width) * size_t(height) * 4u);
        // With width 100 and 448 bytes a row, row 1 is read at offset 448 and written at 400.
        for (int row = 0; row < height; ++row)
            memcpy(&packed[size_t(row) * size_t(width) * 4u], pixels + size_t(row) * size_t(buffer.rowBytes),
                   size_t(width) * 4u);
        pixels = packed.data();
    }

    std::shared_ptr<CacheTexture> texture = std::make_shared<CacheTexture>();
    texture->pool = pool;
    texture->key = key;
    ScopedTextureBinding keepBinding;
    for (auto it = pool->released.begin(); it != pool->released.end(); ++it)
    {
        if (!(it->key == key))
            continue;
        texture->name = it->name;
        // Leaves the pool before it is handed out, so two live textures never share one name.
        pool->released.erase(it);
        gGL.BindTexture(GL_TEXTURE_2D, texture->name);
        // Replaces the pixels in the existing storage, which the equal key guarantees to fit.
        gGL.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels);
        return texture;
    }
    gGL.GenTextures(1, &texture->name);
    gGL.BindTexture(GL_TEXTURE_2D, texture->name);
    gGL.TexImage2D(GL_TEXTURE_2D, 0, GLint(glInternal), width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, pixels);
    return texture;
}

unsigned GetTextureName(const CacheTexture& texture)
{
    // The name stays owned by the texture object; once that is released, the name may be given
    // other pixels or be deleted.
    return texture.name;
}

bool IsTextureFlipped(const CacheTexture& texture)
{
    // The buffer's first row is the image's top, while GL places the first uploaded row at texture
    // coordinate 0, the bottom by its convention.
    return true;
}
} // namespace CaptureKit
