/*
 * Hands out a small number for each shader keyword name, from one table that threads share under a
 * lock. The first lookup creates the table with the built-in names, later names take the next free
 * number, and cleanup discards the table until the next lookup.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include <map>
#include <mutex>
#include <string>

#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/MemoryManager.h"

ShaderKeywordSet GlobalShaderKeywords;

namespace
{
typedef std::basic_string<char, std::char_traits<char>, LabeledStlAllocator<char, kMemShaderId>>
    KeywordString;
typedef std::map<KeywordString, int, std::less<KeywordString>,
                 LabeledStlAllocator<std::pair<const KeywordString, int>, kMemShaderId>>
    KeywordTable;

// The order fixes the indices: SPOT is 0 and SHADOWS_NATIVE is 11, so a name inserted in the
// middle shifts those after it.
const char* const kBuiltinKeywords[] = {
    "SPOT",           "DIRECTIONAL",      "DIRECTIONAL_COOKIE",    "POINT",
    "POINT_COOKIE",   "SHADOWS_OFF",      "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
    "SHADOWS_CUBE",   "SHADOWS_SOFT",     "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "LIGHTMAP_OFF",   "LIGHTMAP_ON",      "DIRLIGHTMAP_OFF",       "DIRLIGHTMAP_ON",
    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON",
};

// Materials read on the loading thread register their keywords too.
std::recursive_mutex gKeywordsLock;
KeywordTable* gKeywords = nullptr;

// The caller must hold the lock and the table must exist. Entries are not removed singly, so the
// size is the next free index.
int RegisterLocked(const char* keyword)
{
    KeywordString key(keyword);
    auto found = gKeywords->find(key);
    if (found != gKeywords->end())
        return found->second;
    const int count = int(gKeywords->size());
    if (count >= kMaxShaderKeywords)
        return kMaxShaderKeywords;
    gKeywords->emplace(std::move(key), count);
    return count;
}
} // namespace

void InitShaderKeywords()
{
    std::lock_guard<std::recursive_mutex> lock(gKeywordsLock);
    if (gKeywords != nullptr)
        return;
    gKeywords = ARDYN_NEW(KeywordTable, kMemShader)();
    for (const char* keyword : kBuiltinKeywords)
        RegisterLocked(keyword);
}

int GetShaderKeywordIndex(const char* keyword)
{
    std::lock_guard<std::recursive_mutex> lock(gKeywordsLock);
    // InitShaderKeywords takes the lock again, which is why the mutex is recursive.
    if (gKeywords == nullptr)
        InitShaderKeywords();
    return RegisterLocked(keyword != nullptr ? keyword : "");
}

void CleanupShaderKeywords()
{
    std::lock_guard<std::recursive_mutex> lock(gKeywordsLock);
    ARDYN_DELETE(gKeywords, kMemShader);
    gKeywords = nullptr;
}
