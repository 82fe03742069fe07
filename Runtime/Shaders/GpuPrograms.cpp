/*
 * Compiles shader variants and chooses, for a set of active keywords, the variant that fits best.
 * Program owns the sub-programs given to it and keeps their keyword sets in a second array under
 * the same index. GetSubProgram scores the variants once per keyword set and remembers the winner
 * in a hash table keyed by the 64-bit keyword mask. Adding a variant does not clear remembered
 * winners, so variants are added before the first lookup.
 */
#include "Runtime/Shaders/GpuPrograms.h"

#include <bit>
#include <climits>
#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderParseErrors.h"

namespace
{
// Marks a free cache slot. Zero could not serve, because it is the key of the set with no
// keywords.
const uint64_t kEmptyKey = ~uint64_t(0);
const int kAcceptsEveryProgramRenderer = 4;
} // namespace

SubProgram::SubProgram(const std::string& text, ShaderParseErrors* errors)
{
    GpuProgramCreateOutput output;
    m_GpuProgram = GetGfxDevice().CreateGpuProgram(text, output);
    // Made even when the device reports no layout, so GetParams gives an object for each fog mode.
    // The reported layout is copied, because the output is a local of this constructor.
    GpuProgramParameters* params = ARDYN_NEW(GpuProgramParameters, kMemShader)();
    if (output.GetParams() != nullptr)
        *params = *output.GetParams();
    for (GpuProgramParameters*& set : m_Params)
        set = params;
    if (output.GetChannels() != nullptr)
        m_Channels = *output.GetChannels();
    if (errors != nullptr && output.GetErrors() != nullptr)
        for (const ShaderError& error : *output.GetErrors())
            AddShaderParseError(*errors, error.message, error.line, error.warning);
}

SubProgram::~SubProgram()
{
    if (m_GpuProgram != nullptr)
        GetGfxDevice().DeleteGpuProgram(m_GpuProgram);
    // A set shared by several fog modes is destroyed once.
    for (int mode = 0; mode < kFogModeCount; ++mode)
    {
        // Only pointer values are compared, never what they point to, since an earlier set is
        // already destroyed. With one shared set, mode 0 destroys it and modes 1 to 3 skip it.
        bool seen = false;
        for (int earlier = 0; earlier < mode; ++earlier)
            seen = seen || m_Params[earlier] == m_Params[mode];
        if (!seen)
            ARDYN_DELETE(m_Params[mode], kMemShader);
    }
}

bool SubProgram::IsSupported() const
{
    return m_GpuProgram != nullptr && m_GpuProgram->IsSupported();
}

namespace Quorvane
{
// The bucket count must be a power of two, because the last step masks instead of dividing.
// Shifting the 64-bit product by 19 brings bits of the high word into the 32-bit result. With 32
// buckets, the empty set lands in bucket 1.
uint32_t HashKeywordSet(uint32_t low, uint32_t high, uint32_t bucketCount)
{
    const uint64_t value = uint64_t(low) | (uint64_t(high) << 32);
    const uint64_t c = value * 4097u + 0x7ED55D16u;
    const uint32_t x = uint32_t(c) ^ uint32_t(c >> 19) ^ 0xC761C23Cu;
    return (x * 33u + 0x165667B1u) & (bucketCount - 1);
}

Program::Program(int expectedSubPrograms, int kind)
    : m_SubPrograms(kMemDynamicArrayId), m_KeywordSets(kMemDynamicArrayId), m_Kind(kind)
{
    m_SubPrograms.reserve(size_t(expectedSubPrograms));
    m_KeywordSets.reserve(size_t(expectedSubPrograms));
    // FindCacheEntry has no test for a missing table, so one must exist before the first lookup.
    GrowCache(32);
}

Program::~Program()
{
    for (SubProgram* subProgram : m_SubPrograms)
        ARDYN_DELETE(subProgram, kMemShader);
    ARDYN_FREE(kMemShader, m_Cache);
}

void Program::DeleteThis()
{
    // The label must match the one the object was allocated with, so programs are made under
    // kMemShader.
    ARDYN_DELETE(this, kMemShader);
}

void Program::AddSubProgram(SubProgram* subProgram, uint32_t keywords0, uint32_t keywords1)
{
    if (subProgram == nullptr)
        return;
    // Set even when the sub-program is then rejected. A program whose only variant was rejected
    // therefore passes the first test in IsUsable and fails on m_HadUnsupported.
    m_HasSubPrograms = true;
    if (subProgram->IsSupported() || GetGfxDevice().GetRenderer() == kAcceptsEveryProgramRenderer)
    {
        m_SubPrograms.push_back(subProgram);
        ShaderKeywordSet keywords;
        keywords.words[0] = keywords0;
        keywords.words[1] = keywords1;
        m_KeywordSets.push_back(keywords);
        return;
    }
    m_HadUnsupported = true;
    ARDYN_DELETE(subProgram, kMemShader);
}

bool Program::IsUsable() const
{
    if (!m_HasSubPrograms && m_GpuProgramID == -1)
        return false;
    return !m_HadUnsupported;
}

SubProgram* Program::FindBestSubProgram(const ShaderKeywordSet& keywords) const
{
    ++m_MatchCount;
    SubProgram* best = nullptr;
    int bestScore = INT_MIN;
    const uint64_t requested = keywords.Mask();
    for (size_t i = 0; i < m_SubPrograms.size(); ++i)
    {
        const uint64_t variant = m_KeywordSets[i].Mask();
        // Each requested keyword the variant has adds 1, and each one it has beyond the request
        // costs 16. For a request of A and B, the variant A scores 1, A with B scores 2, A with B
        // and C scores -14, and the plain one 0.
        const int score = std::popcount(requested & variant) - 16 * std::popcount(variant & ~requested);
        // A tie keeps the variant added first. Any score beats the starting value, so the result
        // is null only when there are no variants.
        if (score > bestScore)
        {
            bestScore = score;
            best = m_SubPrograms[i];
        }
    }
    return best;
}

// Returns the slot that holds the key, or the free slot where it belongs. The loop ends only
// because the table keeps free slots: GetSubProgram grows it before it is more than half full.
Program::CacheEntry* Program::FindCacheEntry(uint64_t keywords) const
{
    uint32_t position =
        HashKeywordSet(uint32_t(keywords), uint32_t(keywords >> 32), uint32_t(m_CacheBuckets));
    for (uint32_t step = 1;; ++step)
    {
        CacheEntry& entry = m_Cache[position];
        if (entry.keywords == keywords || entry.keywords == kEmptyKey)
            return &entry;
        // The growing step reaches every bucket of a power-of-two table. From 30 of 32, the probes
        // go to 31, 1 and 4.
        position = (position + step) & uint32_t(m_CacheBuckets - 1);
    }
}

void Program::GrowCache(size_t buckets)
{
    CacheEntry* old = m_Cache;
    const size_t oldBuckets = m_CacheBuckets;
    m_Cache = static_cast<CacheEntry*>(ARDYN_MALLOC(kMemShader, sizeof(CacheEntry) * buckets));
    // The new table and its size must be in place before the old entries move, because
    // FindCacheEntry works on the members.
    m_CacheBuckets = buckets;
    for (size_t i = 0; i < buckets; ++i)
        m_Cache[i] = CacheEntry{kEmptyKey, nullptr};
    for (size_t i = 0; i < oldBuckets; ++i)
        if (old[i].keywords != kEmptyKey)
            *FindCacheEntry(old[i].keywords) = old[i];
    ARDYN_FREE(kMemShader, old);
}

SubProgram* Program::GetSubProgram(const ShaderKeywordSet& keywords)
{
    if (!m_HasSubPrograms && m_GpuProgramID == -1)
        return nullptr;
    const uint64_t key = keywords.Mask();
    CacheEntry* entry = FindCacheEntry(key);
    if (entry->keywords == key)
        return entry->subProgram;
    SubProgram* best = FindBestSubProgram(keywords);
    // The set of all 64 keywords is the cache's empty key: it is scored each
    // time instead of cached.
    if (key == kEmptyKey)
        return best;
    // At most half the buckets are used. With 32 buckets the 16th entry still fits; the 17th needs
    // 34, which rounds up to 64.
    if (2 * (m_CacheCount + 1) > m_CacheBuckets)
    {
        GrowCache(std::bit_ceil(2 * (m_CacheCount + 1)));
        // The earlier slot lay in the table that GrowCache has freed, so it is looked up again.
        entry = FindCacheEntry(key);
    }
    *entry = CacheEntry{key, best};
    ++m_CacheCount;
    return best;
}

// Recomputes the flag from the current variants on each call. GetUsesShadowKeywordsFlag only
// returns the last result, so it is false until this or GetOptionFlags has run.
bool Program::UsesShadowKeywords()
{
    static const int kDepth = GetShaderKeywordIndex("SHADOWS_DEPTH");
    static const int kCube = GetShaderKeywordIndex("SHADOWS_CUBE");
    static const int kScreen = GetShaderKeywordIndex("SHADOWS_SCREEN");
    m_UsesShadowKeywords = false;
    for (const ShaderKeywordSet& keywords : m_KeywordSets)
        if (keywords.IsEnabled(kDepth) || keywords.IsEnabled(kCube) || keywords.IsEnabled(kScreen))
        {
            m_UsesShadowKeywords = true;
            break;
        }
    return m_UsesShadowKeywords;
}

// Joins the source maps of all variants with OR, so a channel read by just one variant is
// included. The shadow keyword flag is refreshed on the way.
int Program::GetOptionFlags()
{
    UsesShadowKeywords();
    int flags = 0;
    for (SubProgram* subProgram : m_SubPrograms)
        flags |= int(subProgram->GetChannels().GetSourceMap());
    return flags;
}
} // namespace Quorvane
