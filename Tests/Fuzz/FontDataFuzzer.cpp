// Fuzzes a dynamic font: a Font's stored fields read from the first part of
// the input (a 4-byte little-endian length, then that many bytes), the rest
// loaded as its font file through FreeType, and a character rendered from
// it in every rendering mode and style, at a size up to past the clamp. Every
// input must be refused with an error or render glyphs whose bitmaps stay
// inside their buffers: never a crash, a read outside a buffer or a hang.
// The corpus is DejaVu subsets (fontTools) behind an empty field part.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Text/Font.h"
#include "Tests/Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    Font::RegisterKeptClass();
    RunClassRegistration();
    InitializeManagerContext();
    RunClassInitialization();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint32_t stored = 0;
    if (size >= 4)
        std::memcpy(&stored, data, 4);
    size_t offset = size >= 4 ? 4 : size;
    size_t fieldBytes = stored < size - offset ? stored : size - offset;
    dynamic_array<unsigned char> fields(kMemTempAllocId);
    fields.assign(data + offset, data + offset + fieldBytes);

    Font* font = static_cast<Font*>(Object::CreateObjectByClassID(ClassID::Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    ReadObjectFromMemory(*font, fields, 0);
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontData.assign(reinterpret_cast<const char*>(data + offset + fieldBytes),
                            reinterpret_cast<const char*>(data + size));
    font->OnLoaded(0);
    // Loading twice closes the first faces.
    font->LoadFontFromMemory();

    // Every mode and style renders one character at one size, which the
    // input's last byte shifts through the tables, so each input costs 16
    // renders (not all 480 combinations) and the corpus still reaches them
    // all.
    const int codes[] = {'A', 'g', ' ', 0x2014, 0x4E00, 0x1F600};
    const int sizes[] = {0, 1, 16, 100000, -5};
    const int shift = size > 0 ? data[size - 1] : 0;
    for (int mode = 0; mode < 4; ++mode)
    {
        font->m_FontRenderingMode = mode;
        for (int style = 0; style < 4; ++style)
        {
            const int pick = shift + mode * 4 + style;
            const int code = codes[pick % 6];
            const int glyphSize = sizes[(pick / 6 + shift) % 5];
            uint32_t width = 0, rows = 0, pitch = 0;
            Rectf vert(0, 0, 0, 0);
            float advance = 0;
            const uint8_t* pixels = font->RenderGlyph(width, rows, pitch, vert, advance, code, glyphSize, style);
            // Touch every byte the caller would copy.
            unsigned sum = 0;
            if (pixels != nullptr)
                for (uint32_t j = 0; j < rows; ++j)
                    for (uint32_t i = 0; i < width; ++i)
                        sum += pixels[size_t(j) * pitch + i];
            (void)sum;
        }
    }
    DeleteObject(font);
    return 0;
}
