#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Text/FontFaceCache.h"

// Where the operating system keeps its font files. The null source answers
// the device's folder; the host installs its own.
class SystemFontFolderSource
{
public:
    virtual ~SystemFontFolderSource() {}
    virtual std::string GetSystemFontFolder() const { return "/System/Library/Fonts/Cache"; }
};
// The installed source, or the null one; null puts the null one back. The
// caller keeps ownership.
SystemFontFolderSource& GetSystemFontFolderSource();
void SetSystemFontFolderSource(SystemFontFolderSource* source);

// Family, style and flags of a font file (FreeType bits: style 1 italic,
// 2 bold; face 1 scalable, 2 fixed sizes, 4 fixed width, 8 SFNT, 16
// horizontal, 32 vertical metrics, 64 kerning).
struct FontFileInfo
{
    std::string family;
    std::string styleName;
    int styleFlags = 0;
    int faceFlags = 0;
};

struct SystemFontFile
{
    std::string path;
    int faceIndex = 0;
};
typedef std::map<FontFaceKey, SystemFontFile, std::less<FontFaceKey>,
                 LabeledStlAllocator<std::pair<const FontFaceKey, SystemFontFile>, kMemFontId>>
    SystemFontMap;
typedef std::vector<std::string, LabeledStlAllocator<std::string, kMemFontId>> FontNameList;

void InitializeSystemFonts();
void CleanupSystemFonts();
void DestroySystemFontMap();
// The families tried after a font's own names, filled on first use.
const FontNameList& GetFallbackFontNames();
// The font files (ttf, ttc, otf, dfont in any case) of the system folder,
// in listing order.
void GetSystemFontFiles(FontNameList& paths);
bool LookupKnownFontFile(const std::string& baseName, std::string& family, std::string& styleName, int& styleFlags,
                         int& faceFlags);
// Known files answer from the table with faceIndex unchanged; others are
// opened at faceIndex, which then receives the file's face count.
bool GetFontFileInfo(const std::string& path, std::string& family, std::string& styleName, int& styleFlags,
                     int& faceFlags, int& faceIndex);
void BuildSystemFontMap();
// The map, built on first use and kept until clean-up.
const SystemFontMap& GetSystemFontMap();
void FillKnownFontFiles();
