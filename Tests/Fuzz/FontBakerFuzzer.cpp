// Fuzzes the content builder's font baker: the first two bytes (little
// endian) are the pixel size, the rest the font file. Every input must be
// refused with a reason or bake glyphs whose records all lie inside the
// texture: never a crash, a read outside a buffer or a hang. The corpus is
// the DejaVu subsets of the font fuzzer at a few sizes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Support/RecordingGfxDevice.h"
#include "Tools/ContentBuilder/FontBaker.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    Texture2D::RegisterClass();
    new RecordingGfxDevice();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // Sizes beyond the baker's range are refused; within it the fuzzer keeps
    // to small ones so that runs stay quick.
    const int raw = int(data[0] | data[1] << 8);
    const int pixelSize = raw > kMaxBakedFontSize ? raw : raw % 65;
    const std::string font(reinterpret_cast<const char*>(data + 2), size - 2);
    // A few characters of each kind (space, ascender, descender, digit, a
    // letter outside ASCII, a code the subsets lack), all below 0x200: the
    // kit font's records run densely up to the highest code, and 0xFFFF made
    // 65,536 of them, a second an input.
    const std::vector<int> codes = {' ', 'A', 'g', 'j', '0', '~', 0xE9, 0x1FF};

    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateObjectByClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    nlohmann::json fields;
    std::string error;
    if (BakeFont(font, pixelSize, codes, 0.01f, *texture, fields, error))
    {
        for (const nlohmann::json& record : fields["chars"])
            for (const char* corner : {"uv0", "uv1"})
            {
                const float u = record[corner][0].get<float>(), v = record[corner][1].get<float>();
                if (u < 0 || u > 1 || v < 0 || v > 1)
                    __builtin_trap();
            }
    }
    else if (error.empty())
        __builtin_trap();
    DeleteObject(texture);
    return 0;
}
