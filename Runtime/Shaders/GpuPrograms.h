#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ThreadSharedObject.h"

class GpuProgram;
class GpuProgramParameters;
class ShaderParseErrors;

enum
{
    kFogModeCount = 4
};

// One compiled variant of a program: the device program, the parameter
// layout the device reported (one set per fog mode; the devices here share
// one set among the fog modes) and the channel bindings its inputs take.
class SubProgram
{
public:
    // Asks the current device to compile the text; its messages go to the
    // errors.
    SubProgram(const std::string& text, ShaderParseErrors* errors);
    ~SubProgram();
    SubProgram(const SubProgram&) = delete;
    SubProgram& operator=(const SubProgram&) = delete;

    GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
    GpuProgramParameters* GetParams(int fogMode) const { return m_Params[fogMode]; }
    const ChannelBindings& GetChannels() const { return m_Channels; }
    ChannelBindings& GetChannels() { return m_Channels; }
    bool IsSupported() const;

private:
    GpuProgramParameters* m_Params[kFogModeCount] = {};
    ChannelBindings m_Channels;
    GpuProgram* m_GpuProgram = nullptr;
};

namespace Quorvane
{
// The variants of one program kind (slot 1 "vp" ... 5 "dp"), each for one
// keyword set; a draw takes the variant that best matches the active
// keywords, cached per keyword set.
class Program : public ThreadSharedObject
{
public:
    Program(int expectedSubPrograms, int kind);
    ~Program() override;

    // Takes the sub-program; one the device cannot run is destroyed and
    // makes the program unusable.
    void AddSubProgram(SubProgram* subProgram, uint32_t keywords0, uint32_t keywords1);
    bool IsUsable() const;
    SubProgram* GetSubProgram(const ShaderKeywordSet& keywords);
    SubProgram* FindBestSubProgram(const ShaderKeywordSet& keywords) const;
    bool UsesShadowKeywords();
    // The mesh channels the variants read.
    int GetOptionFlags();

    int GetSubProgramCount() const { return int(m_SubPrograms.size()); }
    SubProgram* GetSubProgramAt(int index) const { return m_SubPrograms[index]; }
    const ShaderKeywordSet& GetKeywordsAt(int index) const { return m_KeywordSets[index]; }
    int GetGpuProgramID() const { return m_GpuProgramID; }
    void SetGpuProgramID(int id) { m_GpuProgramID = id; }
    int GetKind() const { return m_Kind; }
    bool HadUnsupportedSubProgram() const { return m_HadUnsupported; }
    bool GetUsesShadowKeywordsFlag() const { return m_UsesShadowKeywords; }
    // Scorings done, for the cache's tests.
    int GetMatchCount() const { return m_MatchCount; }
    int GetCacheBucketCount() const { return int(m_CacheBuckets); }

protected:
    void DeleteThis() override;

private:
    struct CacheEntry
    {
        uint64_t keywords;
        SubProgram* subProgram;
    };
    void GrowCache(size_t buckets);
    CacheEntry* FindCacheEntry(uint64_t keywords) const;

    dynamic_array<SubProgram*> m_SubPrograms;
    dynamic_array<ShaderKeywordSet> m_KeywordSets;
    CacheEntry* m_Cache = nullptr;
    size_t m_CacheBuckets = 0;
    size_t m_CacheCount = 0;
    int m_GpuProgramID = -1;
    int m_Kind;
    bool m_HasSubPrograms = false;
    bool m_HadUnsupported = false;
    bool m_UsesShadowKeywords = false;
    mutable int m_MatchCount = 0;
};

// The bucket of a keyword set in a cache of the given power-of-two size.
uint32_t HashKeywordSet(uint32_t low, uint32_t high, uint32_t bucketCount);
} // namespace Quorvane
