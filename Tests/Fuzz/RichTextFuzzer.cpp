// Fuzzes rich-text markup and text layout: the input, read as UTF-16 code
// units (little-endian pairs), is parsed for tags and laid out with rich text
// on in a fixed font built in memory, at several widths and each alignment,
// with a vertex array too small for every character on one pass. The
// formatter must stay inside its arrays (quads, indices, cursor positions)
// and the triangles must only name vertices it wrote: never a crash, a read
// outside a buffer or a hang.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/RichTextMarkup.h"
#include "Runtime/Text/TextFormatter.h"
#include "Tests/Fuzz/FuzzSupport.h"

namespace
{
Font* gFont = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    Font::RegisterKeptClass();
    TimeManager::RegisterKeptClass();
    RunClassRegistration();
    InitializeManagerContext();
    RunClassInitialization();
    QuietFuzzConsole();
    Object* time = Object::CreateObjectByClassID(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
    time->Reset();
    SetManagerByIndex(kTimeManagerSlot, static_cast<GameManager*>(time));

    // Every printable character, with widths and boxes that differ, a
    // fractional one, a flipped one, and kerning pairs.
    gFont = static_cast<Font*>(Object::CreateObjectByClassID(ClassID::Font, 0, kMemBaseObject, kCreateObjectDefault));
    gFont->Reset();
    gFont->m_FontSize = 12;
    gFont->m_LineSpacing = 14;
    gFont->m_Ascent = 10;
    for (int c = 32; c < 127; ++c)
        gFont->AddCharacterInfoEntry(Rectf(0, 0, 0.05f, 0.05f), Rectf(float(c % 3) - 1, 0.5f, float(c % 11), -13),
                                     c == ' ' ? 4.0f : 3.5f + float(c % 9), c, c == 'q', 0, 0);
    gFont->AddCharacterInfoEntry(Rectf(0, 0, 0.05f, 0.05f), Rectf(0, 0, 20, -20), 20, 0x4E00, false, 0, 0);
    for (uint16_t first : {'A', 'T', 'V', 'W'})
        for (uint16_t second : {'a', 'e', 'o', 'y'})
            gFont->m_KerningValues.push_back(
                KerningPair(std::make_pair(first, second), -1.5f - float((first + second) % 3)));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint16_t> text(size / 2);
    if (!text.empty())
        std::memcpy(text.data(), data, text.size() * 2);
    const int length = int(text.size());

    dynamic_array<TextFormatChange> changes(kMemTempAllocId);
    ParseRichTextMarkup(text.data(), length, changes, 1.5f);
    for (size_t i = 1; i < changes.size(); ++i)
        if (changes[i].start < changes[i - 1].start)
            std::abort();

    const float widths[] = {0.0f, 1.0f, 37.5f, 300.0f};
    for (float width : widths)
        for (int alignment = 0; alignment < 3; ++alignment)
        {
            // Room for at most 64 characters and the line end.
            dynamic_array<UIVertex> vertices(kMemTempAllocId);
            vertices.reserve(4 * size_t(std::min(length, 64) + 1));
            TextFormatter formatter(text.data(), length, *gFont, ColorRGBA32(255, 255, 255, 255), 0, width,
                                    width == 1.0f ? 50.0f : FLT_MAX, true, 0, 1.0f, alignment, 16, alignment != 1,
                                    1.0f, vertices);
            formatter.Prepare();
            formatter.Layout();
            const Rectf bounds = formatter.GetBounds();
            (void)bounds;
            for (int m = 0; m < formatter.GetMaterialCount(); ++m)
                for (uint16_t index : formatter.GetIndices(m))
                    if (index >= vertices.size())
                        std::abort();
        }
    return 0;
}
