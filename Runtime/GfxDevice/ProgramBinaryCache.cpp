#include "Runtime/GfxDevice/ProgramBinaryCache.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Core/Checksums/Sha256.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GpuCaps.h"

namespace
{
std::string gCachePath;
// How many processors the process may run on, as text: a software
// rasteriser builds its binaries for them and refuses binaries built for
// another count, so processes on different CPU sets keep files of their own
// instead of replacing each other's at every start (a compile, and the
// compiler's memory kept for the run). Read once, when the device is made,
// as the driver reads it.
std::string gCpuCountText;

std::string CpuCountText()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return "0";
    return std::to_string(CPU_COUNT(&set));
}

// File layout: "ARDB", format version (u32), SHA-256 of the program (32
// bytes), GL binary format (u32), binary length (u32), the binary.
// Version 2: binaries of version 1 could hold the tangent at the wrong
// attribute location, so they are linked afresh.
const char kMagic[4] = {'A', 'R', 'D', 'B'};
const uint32_t kFileVersion = 2;
const size_t kHeaderSize = 4 + 4 + 32 + 4 + 4;

void ProgramDigest(const std::string& vertexSource, const std::string& fragmentSource, int variant,
                   unsigned char digest[32])
{
    const GpuCaps& caps = GetGpuCaps();
    const std::string variantText = std::to_string(variant);
    Sha256 sha;
    // Each part with its length, so no two different inputs run together.
    const std::string* const parts[] = {&vertexSource, &fragmentSource,     &variantText,  &caps.renderer,
                                        &caps.version, &caps.driverVersion, &gCpuCountText};
    for (const std::string* part : parts)
    {
        const uint64_t length = part->size();
        sha.Update(&length, sizeof(length));
        sha.Update(part->data(), part->size());
    }
    sha.Finish(digest);
}

std::string Hex(const unsigned char* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < count; ++i)
    {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}
} // namespace

bool InitProgramBinaryCache()
{
    const GpuCaps& caps = GetGpuCaps();
    if (caps.renderer.find("Immersion") != std::string::npos ||
        caps.renderer.find("GC1000") != std::string::npos)
        return false;
    if (gGL.GetProgramBinary == nullptr || gGL.ProgramBinary == nullptr)
        return false;
    GLint formats = 0;
    gGL.GetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (formats <= 0)
        return false;

    const std::string base = GetTemporaryCachePath();
    if (base.empty())
        return false;
    const std::string folder = base + "/ArdynShaderCache/";
    // Program binaries are code the driver runs: the folder is the user's alone.
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 && mkdir(folder.c_str(), 0700) != 0)
        return false;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    chmod(folder.c_str(), 0700);
    gCachePath = folder;
    gCpuCountText = CpuCountText();
    return true;
}

const std::string& GetProgramBinaryCachePath()
{
    return gCachePath;
}

std::string GetProgramBinaryFileName(const std::string& vertexSource, const std::string& fragmentSource,
                                     int variant)
{
    unsigned char digest[32];
    ProgramDigest(vertexSource, fragmentSource, variant, digest);
    return Hex(digest, 16);
}

bool LoadProgramBinary(unsigned program, const std::string& vertexSource, const std::string& fragmentSource,
                       int variant)
{
    if (gCachePath.empty())
        return false;
    unsigned char digest[32];
    ProgramDigest(vertexSource, fragmentSource, variant, digest);
    FILE* file = std::fopen((gCachePath + Hex(digest, 16)).c_str(), "rb");
    if (file == nullptr)
        return false;
    std::vector<unsigned char> bytes;
    unsigned char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kMagic, 4) != 0)
        return false;
    uint32_t version = 0, format = 0, length = 0;
    std::memcpy(&version, bytes.data() + 4, 4);
    std::memcpy(&format, bytes.data() + 40, 4);
    std::memcpy(&length, bytes.data() + 44, 4);
    if (version != kFileVersion || std::memcmp(bytes.data() + 8, digest, 32) != 0 ||
        length != bytes.size() - kHeaderSize || length == 0)
        return false;
    gGL.ProgramBinary(program, format, bytes.data() + kHeaderSize, GLsizei(length));
    GLint linked = 0;
    gGL.GetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0;
}

void SaveProgramBinary(unsigned program, const std::string& vertexSource, const std::string& fragmentSource,
                       int variant)
{
    if (gCachePath.empty())
        return;
    GLint length = 0;
    gGL.GetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (length <= 0)
        return;
    std::vector<unsigned char> bytes(kHeaderSize + size_t(length));
    GLenum format = 0;
    GLsizei written = 0;
    gGL.GetProgramBinary(program, length, &written, &format, bytes.data() + kHeaderSize);
    if (written <= 0)
        return;
    unsigned char digest[32];
    ProgramDigest(vertexSource, fragmentSource, variant, digest);
    const uint32_t format32 = format, length32 = uint32_t(written);
    std::memcpy(bytes.data(), kMagic, 4);
    std::memcpy(bytes.data() + 4, &kFileVersion, 4);
    std::memcpy(bytes.data() + 8, digest, 32);
    std::memcpy(bytes.data() + 40, &format32, 4);
    std::memcpy(bytes.data() + 44, &length32, 4);
    // Written beside and renamed over, so a reader never sees half a file;
    // the temporary name is this write's own, so two processes caching the
    // same program cannot write into one temporary file.
    static std::atomic<unsigned> sequence{0};
    const std::string path = gCachePath + Hex(digest, 16);
    const std::string temporary =
        path + "." + std::to_string(getpid()) + "." + std::to_string(++sequence) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return;
    const bool ok =
        std::fwrite(bytes.data(), 1, kHeaderSize + size_t(written), file) == kHeaderSize + size_t(written);
    if (std::fclose(file) == 0 && ok)
        std::rename(temporary.c_str(), path.c_str());
    else
        std::remove(temporary.c_str());
}
