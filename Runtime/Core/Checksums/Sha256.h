#pragma once

#include <cstddef>
#include <cstdint>

// SHA-256 of a byte sequence fed in any number of parts. The engine keys its
// caches with it at every start, so it is computed here rather than by a
// library that would be loaded and initialised for it.
class Sha256
{
public:
    static constexpr size_t kDigestSize = 32;

    Sha256();
    void Update(const void* bytes, size_t length);
    // The digest of everything given so far; the object is then spent.
    void Finish(unsigned char digest[kDigestSize]);

    // Whether whole blocks go through the processor's SHA instructions,
    // where it has them; tests turn them off to compare with the portable
    // rounds.
    static bool UsesShaInstructions();
    static void SetShaInstructionsAllowed(bool allowed);

private:
    void Compress(const unsigned char* blocks, size_t count);
    void CompressPortably(const unsigned char* block);

    uint32_t m_State[8];
    uint64_t m_Length = 0;
    unsigned char m_Block[64];
    size_t m_Buffered = 0;
};
