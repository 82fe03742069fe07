#pragma once

#include <cstdint>

// Shader keywords (switches that choose a program variant) are small dense
// indices 0-63 in registration order; 64 means "no keyword" (the table is
// full). The first use registers the 19 built-in keywords as 0-18.
enum
{
    kMaxShaderKeywords = 64
};

int GetShaderKeywordIndex(const char* keyword);
void InitShaderKeywords();
void CleanupShaderKeywords();

// Keyword index i is bit i % 32 of word i / 32; index 64 changes nothing.
struct ShaderKeywordSet
{
    uint32_t words[2] = {0, 0};

    void Enable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            words[index >> 5] |= 1u << (index & 31);
    }
    void Disable(int index)
    {
        if (index >= 0 && index < kMaxShaderKeywords)
            words[index >> 5] &= ~(1u << (index & 31));
    }
    bool IsEnabled(int index) const
    {
        return index >= 0 && index < kMaxShaderKeywords && (words[index >> 5] & (1u << (index & 31))) != 0;
    }
    void Reset() { words[0] = words[1] = 0; }
    void Or(const ShaderKeywordSet& other)
    {
        words[0] |= other.words[0];
        words[1] |= other.words[1];
    }
    uint64_t Mask() const { return uint64_t(words[0]) | (uint64_t(words[1]) << 32); }
    bool operator==(const ShaderKeywordSet& other) const
    {
        return words[0] == other.words[0] && words[1] == other.words[1];
    }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }
    bool operator<(const ShaderKeywordSet& other) const { return Mask() < other.Mask(); }
};

// The keywords of the current light, shadow and lightmap mode, set by the
// render loops; a material ORs its own in while one of its passes is applied.
extern ShaderKeywordSet GlobalShaderKeywords;
