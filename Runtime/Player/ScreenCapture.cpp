#include "Runtime/Player/ScreenCapture.h"

#include <csetjmp>
#include <cmath>
#include <cstring>
#include <string>


#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Image/Blitter.h"
#include "Runtime/Core/Image/PngLibrary.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ScreenCaptureScene.h"

namespace
{
const int kMaxSuperSize = 16;
// Texture formats of the captured picture and of the stored file.
const int kFormatRGBA32 = 4;
const int kFormatRGB24 = 3;

// A picture that owns its pixels (rows from the bottom of the frame up).
struct CapturedImage
{
    int width;
    int height;
    int bytesPerPixel;
    uint8_t* pixels;
};

struct ScreenshotRequest
{
    std::string path;
    CapturedImage image;
};

// The pending request (main thread only). The path is a heap copy; null means
// no request.
char* gRequestedPath = nullptr;
int gRequestedSuperSize = 0;

// At most one writer runs: a capture joins the previous one before it starts.
Thread gScreenshotWriter;

void ReleaseRequestedPath()
{
    if (gRequestedPath != nullptr)
        ARDYN_FREE(kMemString, gRequestedPath);
    gRequestedPath = nullptr;
}

// Large pictures may not fit: such an allocation fails the capture instead of
// ending the process.
uint8_t* AllocatePixels(size_t bytes)
{
    return static_cast<uint8_t*>(
        MallocWithLabel(bytes, 16, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

void FreePixels(CapturedImage& image)
{
    if (image.pixels != nullptr)
        ARDYN_FREE(kMemTexture, image.pixels);
    image.pixels = nullptr;
}

bool AllocateImage(CapturedImage& image, int width, int height, int bytesPerPixel)
{
    image.width = width;
    image.height = height;
    image.bytesPerPixel = bytesPerPixel;
    image.pixels = AllocatePixels((size_t)width * (size_t)height * (size_t)bytesPerPixel);
    return image.pixels != nullptr;
}

bool FitsInt(float value)
{
    return value > -2147483649.0f && value < 2147483648.0f;
}

// The framebuffer rectangle of the window, truncated to integers. Refuses a
// window that is empty, not a number or so large that the result (factor times
// each side) could not be stored as a PNG.
bool GetCaptureRect(const Rectf& window, int factor, int& x, int& y, int& width, int& height)
{
    if (!FitsInt(window.x) || !FitsInt(window.y) || !FitsInt(window.width) || !FitsInt(window.height))
        return false;
    x = (int)window.x;
    y = (int)window.y;
    width = (int)window.width;
    height = (int)window.height;
    if (width < 1 || height < 1)
        return false;
    return (int64_t)width * factor <= PNG_USER_WIDTH_MAX && (int64_t)height * factor <= PNG_USER_HEIGHT_MAX;
}

struct SavedCamera
{
    int instanceID;
    Rectf viewport;
};

struct SavedTexture
{
    int instanceID;
    float mipBias;
};

// Moves the camera's image by (-dx, -dy) pixels by shearing (perspective) or
// translating (orthographic) its projection rebuilt from its settings.
void OffsetCameraProjection(ScreenCaptureScene& scene, int camera, float dx, float dy)
{
    scene.ResetToImplicitProjection(camera);
    const Rectf pixelRect = scene.GetPixelRect(camera);
    const float ox = dx / (pixelRect.width * 0.5f);
    const float oy = dy / (pixelRect.height * 0.5f);
    Matrix4x4f projection = scene.GetProjectionMatrix(camera);
    if (scene.IsOrthographic(camera))
    {
        projection.Get(0, 3) -= ox;
        projection.Get(1, 3) -= oy;
    }
    else
    {
        projection.Get(0, 2) += ox;
        projection.Get(1, 2) += oy;
    }
    scene.SetProjectionMatrix(camera, projection);
}

// Renders the frame n x n times with sub-pixel offsets and interleaves the
// tiles into result (w*n x h*n). False when a tile could not be read; cameras,
// textures and filtering limits are restored either way.
bool CaptureSuperSize(GfxDevice& device, ScreenCaptureScene& scene, int x, int y, int w, int h, int n,
                      CapturedImage& result)
{
    CapturedImage tile;
    if (!AllocateImage(tile, w, h, 4))
        return false;

    dynamic_array<SavedCamera> cameras(kMemDynamicArray);
    dynamic_array<int> ids(kMemDynamicArray);
    scene.GetOnScreenCameras(ids);
    for (int id : ids)
        if (scene.IsCameraAlive(id))
            cameras.push_back(SavedCamera{id, scene.GetNormalizedViewportRect(id)});

    // Sharper mip levels, so the n x n image holds the detail of a frame of
    // its own size.
    dynamic_array<SavedTexture> textures(kMemDynamicArray);
    ids.clear();
    scene.FindAllTextures(ids);
    const float biasChange = -1.0f - std::log2((float)n);
    for (int id : ids)
    {
        if (!scene.IsTextureAlive(id))
            continue;
        const float bias = scene.GetMipBias(id);
        textures.push_back(SavedTexture{id, bias});
        if (scene.HasMipMap(id))
            scene.SetMipBias(id, bias + biasChange);
        scene.ApplySettings(id);
    }

    int savedMinAniso = 1, savedMaxAniso = 1;
    scene.GetAnisoLimits(savedMinAniso, savedMaxAniso);
    scene.SetAnisoLimits(16, 16);

    bool tilesRead = true;
    const size_t resultRowBytes = (size_t)w * n * 4;
    for (int i = 0; i < n && tilesRead; ++i)
        for (int j = 0; j < n && tilesRead; ++j)
        {
            const float dx = (float)j / (float)n - 0.5f;
            const float dy = (float)i / (float)n - 0.5f;
            for (const SavedCamera& camera : cameras)
                if (scene.IsCameraAlive(camera.instanceID))
                    OffsetCameraProjection(scene, camera.instanceID, dx, dy);
            scene.RenderOnScreenCameras();
            scene.RepaintGUI();
            // A tile that cannot be read would leave a hole in the picture.
            if (!device.ReadPixelsRGBA(x, y, w, h, tile.pixels))
            {
                tilesRead = false;
                break;
            }
            for (int k = 0; k < h; ++k)
            {
                const uint8_t* src = tile.pixels + (size_t)k * w * 4;
                uint8_t* dst = result.pixels + (size_t)(k * n + i) * resultRowBytes + (size_t)j * 4;
                for (int l = 0; l < w; ++l, src += 4, dst += (size_t)n * 4)
                    memcpy(dst, src, 4);
            }
        }

    scene.SetAnisoLimits(savedMinAniso, savedMaxAniso);
    for (const SavedTexture& texture : textures)
        if (scene.IsTextureAlive(texture.instanceID))
        {
            scene.SetMipBias(texture.instanceID, texture.mipBias);
            scene.ApplySettings(texture.instanceID);
        }
    for (const SavedCamera& camera : cameras)
        if (scene.IsCameraAlive(camera.instanceID))
        {
            scene.SetNormalizedViewportRect(camera.instanceID, camera.viewport);
            scene.ResetToImplicitProjection(camera.instanceID);
        }

    FreePixels(tile);
    return tilesRead;
}

void WritePngBytes(png_structp png, png_bytep data, png_size_t length)
{
    dynamic_array<uint8_t>* out = static_cast<dynamic_array<uint8_t>*>(Png().get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushPngBytes(png_structp) {}

// Problems are reported once, by the caller, as a failure to store the file.
void OnPngError(png_structp png, png_const_charp)
{
    Png().longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Encodes 8-bit RGB pixels whose first row is the bottom of the picture, so
// the file's first row is the picture's last. Only plain data lives in this
// frame, as the encoder's errors jump back to it.
bool EncodePNG(const CapturedImage& image, dynamic_array<uint8_t>& out)
{
    if (!Png().loaded)
        return false;
    png_structp png = Png().create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png == nullptr)
        return false;
    png_infop info = Png().create_info_struct(png);
    if (info == nullptr)
    {
        Png().destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(PngJumpBuffer(png)))
    {
        Png().destroy_write_struct(&png, &info);
        return false;
    }
    Png().set_write_fn(png, &out, WritePngBytes, FlushPngBytes);
    Png().set_IHDR(png, info, (png_uint_32)image.width, (png_uint_32)image.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    Png().write_info(png, info);
    const size_t rowBytes = (size_t)image.width * 3;
    for (int row = image.height - 1; row >= 0; --row)
        Png().write_row(png, image.pixels + (size_t)row * rowBytes);
    Png().write_end(png, info);
    Png().destroy_write_struct(&png, &info);
    return true;
}

bool SaveImageAsPNG(const CapturedImage& image, const std::string& path)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    if (!EncodePNG(image, bytes))
        return false;
    // The platform's documents folder may not exist yet on a fresh machine.
    CreateDirectoryRecursive(GetParentPath(path));
    File file;
    if (!file.Open(path, kWritePermission, kFileFlagSilent))
        return false;
    const bool written = file.Write(bytes.data(), bytes.size());
    const bool closed = file.Close();
    return written && closed;
}

// Drops the alpha channel: RGBA bytes become RGB bytes.
bool ReformatToRGB(CapturedImage& image)
{
    CapturedImage rgb;
    if (!AllocateImage(rgb, image.width, image.height, 3))
        return false;
    Blit(BlitImage(rgb.width, rgb.height, rgb.width * 3, GetPixelFormatDesc(kFormatRGB24), rgb.pixels),
         BlitImage(image.width, image.height, image.width * 4, GetPixelFormatDesc(kFormatRGBA32), image.pixels),
         kBlitNoScaling);
    FreePixels(image);
    image = rgb;
    return true;
}
} // namespace

void RequestScreenshot(const char* fileName, int superSize)
{
    RequestScreenshotAtPath(JoinPath(GetDocumentsDirectory(), fileName != nullptr ? fileName : ""), superSize);
}

void RequestScreenshotAtPath(const std::string& path, int superSize)
{
    ReleaseRequestedPath();
    gRequestedPath = static_cast<char*>(ARDYN_MALLOC(kMemString, path.size() + 1));
    memcpy(gRequestedPath, path.c_str(), path.size() + 1);
    gRequestedSuperSize = superSize < 0 ? 0 : (superSize > kMaxSuperSize ? kMaxSuperSize : superSize);
}

bool IsScreenshotRequested()
{
    return gRequestedPath != nullptr;
}

void CaptureRequestedScreenshot()
{
    if (gRequestedPath == nullptr)
        return;

    GfxDevice& device = GetGfxDevice();
    ScreenCaptureScene& scene = GetScreenCaptureScene();
    const int n = gRequestedSuperSize;
    int x, y, w, h;
    CapturedImage image = {0, 0, 4, nullptr};
    bool captured = false;
    if (GetCaptureRect(scene.GetWindowRect(), n < 2 ? 1 : n, x, y, w, h))
    {
        if (n < 2)
            captured = AllocateImage(image, w, h, 4) && device.ReadPixelsRGBA(x, y, w, h, image.pixels);
        else
            captured = AllocateImage(image, w * n, h * n, 4) && CaptureSuperSize(device, scene, x, y, w, h, n, image);
    }

    if (captured)
    {
        ScreenshotRequest* request = ARDYN_NEW(ScreenshotRequest, kMemDefault)();
        request->path = gRequestedPath;
        request->image = image;
        WaitForScreenshotWriter();
        gScreenshotWriter.Run(ScreenshotWriterThread, request, 0, -1);
    }
    else
    {
        FreePixels(image);
        LogMessage("Failed to capture screen shot", 0, "", 509, kLogModeError);
    }
    ReleaseRequestedPath();
}

void WaitForScreenshotWriter()
{
    gScreenshotWriter.WaitForExit(true);
}

int ScreenshotWriterThread(void* userData)
{
    ScreenshotRequest* request = static_cast<ScreenshotRequest*>(userData);
    if (!ReformatToRGB(request->image) || !SaveImageAsPNG(request->image, request->path))
        LogMessage("Failed to store screen shot", 0, "", 238, kLogModeError);
    FreePixels(request->image);
    ARDYN_DELETE(request, kMemDefault);
    return 0;
}
