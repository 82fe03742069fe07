// The per-frame work of a readable 640 x 480 camera texture on a device
// without non-power-of-two support (a 1024 x 512 texture, a 641 x 481
// buffer): the frame's rows copied into the buffer lowest row first, the
// edge column and row copied, and the buffer sub-uploaded through the ES 2.0
// device on headless Mesa (llvmpipe). The baseline is one bare
// glTexSubImage2D of a buffer of the same size into a BGRA texture of the
// same size, in the same run.
//
// 2026-12-17, medians of 3, on the 8 shared cores while other builds ran:
// | Benchmark              | Time   | CPU    |
// |------------------------|--------|--------|
// | BM_VideoTextureFrame   | 105 us | 105 us |
// | BM_BareTexSubImage     | 54.5 us| 54.4 us|
// The frame copy into the buffer costs about as much as the upload itself
// (ratio x1.93).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <vector>

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/RenderingBenchmarkSetup.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/VideoFrameCopy.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Objects/DestroyObject.h"

namespace
{
const int kFrameWidth = 640;
const int kFrameHeight = 480;

std::vector<uint32_t> Frame()
{
    std::vector<uint32_t> pixels(size_t(kFrameWidth) * kFrameHeight);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint32_t(i * 2654435761u) | 0xFF000000u;
    return pixels;
}

void BM_VideoTextureFrame(benchmark::State& state)
{
    GpuCaps& caps = GetGpuCaps();
    const int savedNpot = caps.npotSupport;
    caps.npotSupport = 0;
    WebCamTexture* texture = static_cast<WebCamTexture*>(
        Object::CreateObjectByClassID(WebCamTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->InitVideoMemory(kFrameWidth, kFrameHeight);
    caps.npotSupport = savedNpot;
    const std::vector<uint32_t> frame = Frame();
    for (auto _ : state)
    {
        CopyFrameRowsBottomUp(reinterpret_cast<const uint8_t*>(frame.data()), kFrameWidth * 4, kFrameWidth * 4,
                              kFrameHeight, reinterpret_cast<uint8_t*>(texture->GetImageBuffer()),
                              texture->GetBufferRowWidth() * 4, texture->GetBufferRowCount());
        texture->UploadTextureData();
        glFinish();
    }
    DestroyObjectImmediate(texture);
}

void BM_BareTexSubImage(benchmark::State& state)
{
    const int rowWidth = kFrameWidth + 1, rows = kFrameHeight + 1;
    std::vector<uint32_t> buffer(size_t(rowWidth) * rows, 0xFF00FF00u);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    std::vector<uint32_t> fill(1024 * 512, 255u);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, 1024, 512, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, fill.data());
    for (auto _ : state)
    {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rowWidth, rows, GL_BGRA_EXT, GL_UNSIGNED_BYTE, buffer.data());
        glFinish();
    }
    glDeleteTextures(1, &name);
}
} // namespace

BENCHMARK(BM_VideoTextureFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTexSubImage)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    RegisterAudioModule();
    GLContextEGL context;
    if (!RenderingBenchmarkSetup::StartEngine(context, 64))
        return 1;
    const int result =
        BenchmarkRatios::Run(argc, argv, {{"BM_VideoTextureFrame", "BM_BareTexSubImage", BenchmarkRatios::kCpuTime}});
    RenderingBenchmarkSetup::StopDevice();
    return result;
}
