#pragma once

// The text benchmarks' setting: the engine started with the stand-in host and
// a time manager, and a dynamic DejaVu Sans font of the size asked for, with
// its own glyph texture.

#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Text/Font.h"
#include "Tests/Support/StandInHostServices.h"

namespace DynamicFontSetup
{
inline void StartEngine()
{
    SetIHost(&TestSupport::GetStandInHostServices());
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    InitializeEngine();
    InitializeEngineGraphics();
    GetGpuCaps().maxTextureSize = 4096;
    if (GetManagerPtrByIndex(kTimeManagerSlot) == nullptr)
    {
        Object* time = Object::CreateObjectByClassID(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        SetManagerByIndex(kTimeManagerSlot, static_cast<GameManager*>(time));
    }
}

// The font and, through its m_Texture, the texture its glyphs are packed into.
inline Font* MakeDejaVuSans(int size)
{
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    Font* font = static_cast<Font*>(Object::CreateObjectByClassID(ClassID::Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->m_Texture = PPtr<Texture>(texture);
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = size;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_FontNames.push_back("DejaVu Sans");
    font->OnLoaded(0);
    return font;
}
} // namespace DynamicFontSetup
