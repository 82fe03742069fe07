/*
 * Finds the font files in the system's font folder and maps each family and style to the file and
 * face that provide it. BuildSystemFontMap lists the files and asks GetFontFileInfo about their
 * faces, which consults a built-in table by file name first and opens the file with FreeType only
 * on a miss. The results live in process-wide globals that are created on first use and kept until
 * a cleanup function deletes them. CleanupSystemFonts frees the helper lists, while the finished
 * map has its own DestroySystemFontMap.
 */
#include "Runtime/Text/SystemFonts.h"

#include <set>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Text/FontFreeType.h"
#include "Runtime/Text/FreeTypeLibrary.h"

namespace
{
// Keyed by file name without folder and extension. The comparison is case-sensitive, so "arial"
// does not find "Arial".
typedef std::map<std::string, FontFileInfo, std::less<std::string>,
                 LabeledStlAllocator<std::pair<const std::string, FontFileInfo>, kMemFontId>>
    KnownFontFileMap;

// Stands in while no source is set, so GetSystemFontFolderSource can return a reference at any
// time.
SystemFontFolderSource gNullFolderSource;
SystemFontFolderSource* gFolderSource = nullptr;
FontNameList* gSystemFontFolders = nullptr;
KnownFontFileMap* gKnownFontFiles = nullptr;
FontNameList* gFallbackFontNames = nullptr;
SystemFontMap* gSystemFontMap = nullptr;

// Holds what FreeType would report for a file's first face. styleFlags uses FreeType's bits, 1 for
// italic and 2 for bold, not the engine's order. Every faceFlags value in the table is odd, which
// means the scalable bit is set and these files pass the check in BuildSystemFontMap.
struct KnownFontFileRow
{
    const char* baseName;
    const char* family;
    const char* styleName;
    int styleFlags;
    int faceFlags;
};

// The usual system font files, known without opening them.
const KnownFontFileRow kKnownFontFiles[] = {
    {"AppleColorEmoji", "Apple Color Emoji", "Regular", 0, 25},
    {"AppleGothic", "AppleGothic", "Regular", 0, 57},
    {"Arial", "Arial", "Regular", 0, 89},
    {"ArialBold", "Arial", "Bold", 2, 89},
    {"ArialBoldItalic", "Arial", "Bold Italic", 3, 89},
    {"ArialHB", "Arial Hebrew", "Regular", 0, 25},
    {"ArialHBBold", "Arial Hebrew", "Bold", 2, 25},
    {"ArialItalic", "Arial", "Italic", 1, 89},
    {"ArialRoundedMTBold", "Arial Rounded MT Bold", "Regular", 0, 89},
    {"BanglaSangamMN", "Bangla Sangam MN", "Regular", 0, 25},
    {"CourierNew", "Courier New", "Regular", 0, 31},
    {"CourierNewBold", "Courier New", "Bold", 2, 29},
    {"CourierNewBoldItalic", "Courier New", "Bold Italic", 3, 29},
    {"CourierNewItalic", "Courier New", "Italic", 1, 29},
    {"DB_LCD_Temp-Black", "DB LCD Temp", "Black", 0, 25},
    {"DevanagariSangamMN", "Devanagari Sangam MN", "Regular", 0, 89},
    {"Fallback", ".PhoneFallback", "Regular", 0, 25},
    {"GeezaPro", "Geeza Pro", "Regular", 0, 25},
    {"GeezaProBold", "Geeza Pro", "Bold", 0, 25},
    {"Georgia", "Georgia", "Regular", 0, 25},
    {"GeorgiaBold", "Georgia", "Bold", 2, 25},
    {"GeorgiaBoldItalic", "Georgia", "Bold Italic", 3, 25},
    {"GeorgiaItalic", "Georgia", "Italic", 1, 25},
    {"GujaratiSangamMN", "Gujarati Sangam MN", "Regular", 0, 25},
    {"GurmukhiMN", "Gurmukhi MN", "Regular", 0, 89},
    {"HKGPW3UI", ".HKGPW3UI", "Regular", 0, 89},
    {"HiraginoKakuGothicProNW3", "Hiragino Kaku Gothic ProN", "W3", 0, 57},
    {"HiraginoKakuGothicProNW6", "Hiragino Kaku Gothic ProN", "W6", 2, 57},
    {"Kailasa", "Kailasa", "Bold", 0, 89},
    {"KannadaSangamMN", "Kannada Sangam MN", "Regular", 0, 25},
    {"LastResort", ".LastResort", "Regular", 0, 25},
    {"LockClock", ".Lock Clock", "Light", 0, 89},
    {"MalayalamSangamMN", "Malayalam Sangam MN", "Regular", 0, 25},
    {"OriyaSangamMN", "Oriya Sangam MN", "Regular", 0, 25},
    {"PhoneKeyCaps", ".PhoneKeyCaps", "Regular", 2, 89},
    {"PhoneKeyCapsTwo", ".PhoneKeyCapsTwo", "Regular", 2, 89},
    {"PhonepadTwo", ".PhonepadTwo", "Regular", 0, 89},
    {"STHeiti-Light", "Heiti TC", "Light", 0, 27},
    {"STHeiti-Medium", "Heiti TC", "Medium", 2, 25},
    {"SinhalaSangamMN", "Sinhala Sangam MN", "Regular", 0, 89},
    {"TamilSangamMN", "Tamil Sangam MN", "Regular", 0, 25},
    {"TeluguSangamMN", "Telugu Sangam MN", "Regular", 0, 25},
    {"Thonburi", "Thonburi", "Regular", 0, 25},
    {"ThonburiBold", "Thonburi", "Bold", 2, 25},
    {"TimesNewRoman", "Times New Roman", "Regular", 0, 89},
    {"TimesNewRomanBold", "Times New Roman", "Bold", 2, 89},
    {"TimesNewRomanBoldItalic", "Times New Roman", "Bold Italic", 3, 89},
    {"TimesNewRomanItalic", "Times New Roman", "Italic", 1, 89},
    {"TrebuchetMS", "Trebuchet MS", "Regular", 0, 89},
    {"TrebuchetMSBold", "Trebuchet MS", "Bold", 2, 89},
    {"TrebuchetMSBoldItalic", "Trebuchet MS", "Bold Italic", 3, 89},
    {"TrebuchetMSItalic", "Trebuchet MS", "Italic", 1, 89},
    {"Verdana", "Verdana", "Regular", 0, 89},
    {"VerdanaBold", "Verdana", "Bold", 2, 25},
    {"VerdanaBoldItalic", "Verdana", "Bold Italic", 3, 25},
    {"VerdanaItalic", "Verdana", "Italic", 1, 25},
    {"Zapfino", "Zapfino", "Regular", 1, 25},
    {"_H_AmericanTypewriter", "American Typewriter", "Regular", 0, 25},
    {"_H_Baskerville", "Baskerville", "Regular", 0, 25},
    {"_H_ChalkboardSE", "Chalkboard SE", "Light", 0, 89},
    {"_H_Cochin", "Cochin", "Regular", 0, 91},
    {"_H_Courier", "Courier", "Regular", 0, 25},
    {"_H_Futura", "Futura", "Medium", 0, 25},
    {"_H_Helvetica", "Helvetica", "Regular", 0, 25},
    {"_H_HelveticaNeue", "Helvetica Neue", "Regular", 0, 25},
    {"_H_HelveticaNeueExtras", "Helvetica Neue", "Light", 0, 25},
    {"_H_MarkerFeltThin", "Marker Felt", "Thin", 0, 89},
    {"_H_MarkerFeltWide", "Marker Felt", "Wide", 2, 89},
    {"_H_Noteworthy", "Noteworthy", "Light", 0, 89},
    {"_H_Palatino", "Palatino", "Regular", 0, 89},
    {"_H_SnellRoundhand", "Snell Roundhand", "Regular", 0, 89},
    {"_H__PO_Bodoni-Ornaments", "Bodoni Ornaments", "Regular", 0, 25},
    {"_H__PO_Bodoni72-Book-SmallCaps", "Bodoni 72 Smallcaps", "Book", 0, 25},
    {"_H__PO_Bodoni72-OldStyle", "Bodoni 72 Oldstyle", "Book", 0, 25},
    {"_H__PO_Bodoni72", "Bodoni 72", "Book", 0, 25},
    {"_H__PO_BradleyHand-Bold", "Bradley Hand", "Bold", 0, 25},
    {"_H__PO_Didot", "Didot", "Regular", 0, 25},
    {"_H__PO_GillSans", "Gill Sans", "Regular", 0, 25},
    {"_H__PO_HoeflerText", "Hoefler Text", "Regular", 0, 25},
    {"_H__PO_Optima", "Optima", "Regular", 0, 25},
    {"_H__PO_PartyLET", "Party LET", "Plain", 0, 25},
    {"_H__PO_ZapfDingbats", "Zapf Dingbats", "Regular", 0, 25},
    {"_PO_AcademyEngraved", "Academy Engraved LET", "Plain", 0, 25},
    {"_PO_Chalkduster", "Chalkduster", "Regular", 0, 89},
    {"_PO_Copperplate", "Copperplate", "Regular", 0, 25},
    {"_PO_HiraginoMinchoProNW3", "Hiragino Mincho ProN", "W3", 0, 57},
    {"_PO_HiraginoMinchoProNW6", "Hiragino Mincho ProN", "W6", 2, 57},
    {"_PO_Papyrus", "Papyrus", "Regular", 0, 25},
    {"AcademyEngraved", "Academy Engraved LET", "Plain", 0, 25},
    {"Chalkduster", "Chalkduster", "Regular", 0, 89},
    {"Copperplate", "Copperplate", "Regular", 0, 25},
    {"EuphemiaCAS", "Euphemia UCAS", "Regular", 0, 25},
    {"HiraginoMinchoProNW3", "Hiragino Mincho ProN", "W3", 0, 57},
    {"HiraginoMinchoProNW6", "Hiragino Mincho ProN", "W6", 2, 57},
    {"Papyrus", "Papyrus", "Regular", 0, 25},
    {"STFangsongCore", ".STFangsongCore", "Regular", 0, 57},
    {"STKaitiCore", ".STKaitiCore", "Regular", 0, 57},
    {"STSongCore", ".STSongCore", "Regular", 0, 57},
    {"_H_Bodoni-Ornaments", "Bodoni Ornaments", "Regular", 0, 25},
    {"_H_Bodoni72-Book-SmallCaps", "Bodoni 72 Smallcaps", "Book", 0, 25},
    {"_H_Bodoni72-OldStyle", "Bodoni 72 Oldstyle", "Book", 0, 25},
    {"_H_Bodoni72", "Bodoni 72", "Book", 0, 25},
    {"_H_BradleyHand-Bold", "Bradley Hand", "Bold", 0, 25},
    {"_H_Didot", "Didot", "Regular", 0, 25},
    {"_H_GillSans", "Gill Sans", "Regular", 0, 25},
    {"_H_HoeflerText", "Hoefler Text", "Regular", 0, 25},
    {"_H_Marion", "Marion", "Regular", 0, 89},
    {"_H_Optima", "Optima", "Regular", 0, 25},
    {"_H_PartyLET", "Party LET", "Plain", 0, 25},
    {"_H_ZapfDingbats", "Zapf Dingbats", "Regular", 0, 25},
    {"AppleColorEmoji@2x", "Apple Color Emoji", "Regular", 0, 57},
    {"AppleSDGothicNeoBold", "Apple SD Gothic Neo", "Bold", 0, 57},
    {"AppleSDGothicNeoMedium", "Apple SD Gothic Neo", "Medium", 0, 57},
    {"Symbol", "Symbol", "Regular", 0, 27},
    {"_H_Avenir", "Avenir", "Book", 0, 89},
    {"_H_AvenirNext", "Avenir Next", "Bold", 2, 89},
    {"_H_AvenirNextCondensed", "Avenir Next Condensed", "Bold", 2, 89},
};

// Memory comes from the kMemFont label, so an object made here must be released through
// DeleteFontGlobal, which passes the same label.
template <class T> T* NewFontGlobal()
{
    return new (NewWithLabel(sizeof(T), kMemFont, alignof(T), __FILE__, __LINE__)) T();
}

// Takes the pointer by reference to reset it to null. That lets a cleanup run twice, and lets the
// next use create the object again.
template <class T> void DeleteFontGlobal(T*& object)
{
    if (object != nullptr)
        DeleteWithLabel(object, kMemFont);
    object = nullptr;
}

// The engine's style bits of FreeType style flags.
int StyleBitsOfFlags(int styleFlags)
{
    // The two bits trade places: FreeType's bold 2 becomes 1, its italic 1 becomes 2, and 3 stays
    // 3.
    return ((styleFlags & FT_STYLE_FLAG_BOLD) ? 1 : 0) | ((styleFlags & FT_STYLE_FLAG_ITALIC) ? 2 : 0);
}

// Indexed by the engine's style bits, not FreeType's. The mask keeps any value within the four
// names.
const char* CanonicalStyleName(int style)
{
    static const char* const kNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
    return kNames[style & 3];
}

// Changes only A to Z, whatever the locale, and leaves the bytes of UTF-8 sequences alone.
std::string LowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}
} // namespace

SystemFontFolderSource& GetSystemFontFolderSource()
{
    return gFolderSource != nullptr ? *gFolderSource : gNullFolderSource;
}

// Only the pointer is kept, so the source must outlive its use here; null brings back the built-in
// one. A font map that already exists is not rebuilt, so a new source shows up only after
// DestroySystemFontMap or BuildSystemFontMap.
void SetSystemFontFolderSource(SystemFontFolderSource* source)
{
    gFolderSource = source;
}

// Creates just the objects that are missing. The functions that use these lists call it on entry,
// so they also work again after CleanupSystemFonts.
void InitializeSystemFonts()
{
    if (gSystemFontFolders == nullptr)
        gSystemFontFolders = NewFontGlobal<FontNameList>();
    if (gKnownFontFiles == nullptr)
        gKnownFontFiles = NewFontGlobal<KnownFontFileMap>();
    if (gFallbackFontNames == nullptr)
        gFallbackFontNames = NewFontGlobal<FontNameList>();
}

// Ends the life of the list that GetFallbackFontNames returned by reference. The font map is not
// touched here.
void CleanupSystemFonts()
{
    DeleteFontGlobal(gSystemFontFolders);
    DeleteFontGlobal(gKnownFontFiles);
    DeleteFontGlobal(gFallbackFontNames);
}

// References from GetSystemFontMap must not be used past this point; its next call scans the
// folder again.
void DestroySystemFontMap()
{
    DeleteFontGlobal(gSystemFontMap);
}

const FontNameList& GetFallbackFontNames()
{
    InitializeSystemFonts();
    // An empty list means it was not filled yet, so the names are added once and keep the order
    // written here.
    if (gFallbackFontNames->empty())
    {
        static const char* const kNames[] = {"Arial",
                                             "Arial Unicode MS",
                                             "Microsoft Sans Serif",
                                             "Microsoft YaHei",
                                             "Gulim",
                                             "MS Gothic",
                                             "Hiragino Kaku Gothic ProN",
                                             "Heiti TC",
                                             "AppleGothic",
                                             ".LastResort",
                                             "LastResort"};
        for (const char* name : kNames)
            gFallbackFontNames->push_back(name);
    }
    return *gFallbackFontNames;
}

void GetSystemFontFiles(FontNameList& paths)
{
    InitializeSystemFonts();
    paths.clear();
    gSystemFontFolders->clear();
    // The list was just cleared, so it holds exactly this one folder, asked for anew on each call.
    gSystemFontFolders->push_back(GetSystemFontFolderSource().GetSystemFontFolder());
    for (const std::string& folder : *gSystemFontFolders)
    {
        // The set hands the paths over in sorted order, which makes the choice between competing
        // files in BuildSystemFontMap independent of the order on disk.
        std::set<std::string> entries;
        // A folder that can't be listed is skipped, so the result may be empty without any error
        // being reported.
        if (!ListDirectory(folder, entries))
            continue;
        for (const std::string& path : entries)
        {
            size_t slash = path.find_last_of('/');
            size_t dot = path.find_last_of('.');
            // A dot before the last slash belongs to a folder name: "/fonts.d/readme" has no
            // extension and is passed over.
            if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
                continue;
            // Only the copy used for the test is lowered, so "A.TTF" is accepted and its path
            // keeps its spelling.
            std::string extension = LowerAscii(path.substr(dot + 1));
            if (extension == "ttf" || extension == "ttc" || extension == "otf" || extension == "dfont")
                paths.push_back(path);
        }
    }
}

void FillKnownFontFiles()
{
    InitializeSystemFonts();
    for (const KnownFontFileRow& row : kKnownFontFiles)
    {
        FontFileInfo info;
        info.family = row.family;
        info.styleName = row.styleName;
        info.styleFlags = row.styleFlags;
        info.faceFlags = row.faceFlags;
        // emplace keeps an entry that is already there, so the first row for a base name counts.
        gKnownFontFiles->emplace(row.baseName, info);
    }
}

// Fills the table on the first lookup. The output arguments are written only on a hit, so after
// false they still hold what the caller put in.
bool LookupKnownFontFile(const std::string& baseName, std::string& family, std::string& styleName, int& styleFlags,
                         int& faceFlags)
{
    InitializeSystemFonts();
    if (gKnownFontFiles->empty())
        FillKnownFontFiles();
    auto found = gKnownFontFiles->find(baseName);
    if (found == gKnownFontFiles->end())
        return false;
    family = found->second.family;
    styleName = found->second.styleName;
    styleFlags = found->second.styleFlags;
    faceFlags = found->second.faceFlags;
    return true;
}

// faceIndex goes in as the face to open and comes out as the number of faces in the file, but only
// when the file was opened. A hit in the built-in table leaves it as it was. False means the file
// could not be opened or the face has no family name.
bool GetFontFileInfo(const std::string& path, std::string& family, std::string& styleName, int& styleFlags,
                     int& faceFlags, int& faceIndex)
{
    if (LookupKnownFontFile(RemoveExtension(GetFileName(path)), family, styleName, styleFlags, faceFlags))
        return true;
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    // Without a library the test stops before New_Face is called through the function table.
    if (library == nullptr || FreeType().New_Face(library, path.c_str(), faceIndex, &face) != 0)
        return false;
    faceIndex = int(face->num_faces);
    bool named = face->family_name != nullptr;
    if (named)
    {
        // The names belong to the face, so they must be copied before Done_Face below releases it.
        family = face->family_name;
        styleName = face->style_name != nullptr ? face->style_name : "";
        // FreeType uses the bits above the low 16 for variation-font instances, so only the style
        // part is kept.
        styleFlags = int(face->style_flags & 0xFFFF);
        faceFlags = int(face->face_flags);
    }
    // Reached for unnamed faces too, so every face that was opened is closed again.
    FreeType().Done_Face(face);
    return named;
}

void BuildSystemFontMap()
{
    DestroySystemFontMap();
    gSystemFontMap = NewFontGlobal<SystemFontMap>();
    FontNameList files;
    GetSystemFontFiles(files);
    for (const std::string& file : files)
    {
        // The number of faces is unknown until the first one was read, so the loop starts with
        // one. If that first read fails, count stays 1 and the file is done.
        int count = 1;
        for (int j = 0; j < count; ++j)
        {
            FontFileInfo info;
            int faceIndex = j;
            if (!GetFontFileInfo(file, info.family, info.styleName, info.styleFlags, info.faceFlags, faceIndex))
                continue;
            // For an opened collection of 3 faces this sets 3 and the loop goes on with faces 1
            // and 2. For a file from the built-in table faceIndex is still 0, so the loop ends
            // after its first face.
            count = faceIndex;
            // Faces without outlines, such as pure bitmap fonts, are left out of the map.
            if (!(info.faceFlags & FT_FACE_FLAG_SCALABLE))
                continue;
            FontFaceKey key(info.family, StyleBitsOfFlags(info.styleFlags));
            SystemFontFile value;
            value.path = file;
            value.faceIndex = j;
            // emplace does not overwrite: when the family and style are taken, inserted.first
            // points to the entry already there, and the code below decides which one stays.
            auto inserted = gSystemFontMap->emplace(key, value);
            if (inserted.second)
                continue;
            SystemFontFile& present = inserted.first->second;
            bool differs = present.path != value.path || present.faceIndex != value.faceIndex;
            // A face whose style name is the plain one for its bits replaces the present entry.
            // The table's Geeza Pro rows "Regular" and "Bold" both have style flags 0 and share a
            // key; "Regular" wins in either order. Among several plain-named faces the last in
            // path order stays.
            if (differs && info.styleName == CanonicalStyleName(key.style))
                present = value;
        }
    }
}

const SystemFontMap& GetSystemFontMap()
{
    // Only a null pointer triggers the scan. A map that came out empty counts as built, and fonts
    // added to the folder later are not seen until the map is destroyed or rebuilt.
    if (gSystemFontMap == nullptr)
        BuildSystemFontMap();
    return *gSystemFontMap;
}
