/*
 * Backs the string handles with two kinds of storage: a table of common strings filled at
 * start-up, and heap blocks carrying a share count and memory label in front of the characters.
 * Bit 0 of a handle's word tells them apart, so copying and releasing touch a count only for heap
 * text. Setting a text searches the table first and allocates only on a miss.
 */
#include "Runtime/Objects/InternedString.h"

#include <atomic>
#include <cstring>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/dynamic_array.h"

namespace
{
dynamic_array<char*>* gCommonStrings = nullptr;
const char kEmptyText[] = "";

char* CopyCommonString(const char* text)
{
    const size_t length = std::strlen(text) + 1;
    char* copy = static_cast<char*>(ARDYN_MALLOC(kMemString, length));
    std::memcpy(copy, text, length);
    return copy;
}

void CreateCommonStrings()
{
    gCommonStrings = ARDYN_NEW(dynamic_array<char*>, kMemString)(kMemString);
    // Must stay first: the default constructor takes entry 0 as the empty string.
    gCommonStrings->push_back(CopyCommonString(""));
    gCommonStrings->push_back(CopyCommonString("TextMesh"));
}

void DestroyCommonStrings()
{
    if (gCommonStrings == nullptr)
        return;
    for (char* text : *gCommonStrings)
        ARDYN_FREE(kMemString, text);
    ARDYN_DELETE(gCommonStrings, kMemString);
    gCommonStrings = nullptr;
}

RegisterInitAndCleanup gRegisterCommonStrings(CreateCommonStrings, DestroyCommonStrings);

// Returns the table's own pointer, never the caller's. Without the table only the empty text
// matches, so "TextMesh" set that early gets a heap block.
const char* FindCommonString(const char* text)
{
    if (gCommonStrings == nullptr)
        return *text == '\0' ? kEmptyText : nullptr;
    for (const char* common : *gCommonStrings)
    {
        if (std::strcmp(common, text) == 0)
            return common;
    }
    return nullptr;
}

uint32_t* HeaderOf(uintptr_t word)
{
    return reinterpret_cast<uint32_t*>((word & ~uintptr_t(1)) - sizeof(uint32_t));
}

const uint32_t kCountMask = 0xFFFF;
const int kLabelShift = 16;
} // namespace

const char* GetCommonString(int index)
{
    if (gCommonStrings == nullptr || index < 0 || size_t(index) >= gCommonStrings->size())
        return nullptr;
    return (*gCommonStrings)[index];
}

int GetCommonStringCount()
{
    return gCommonStrings != nullptr ? int(gCommonStrings->size()) : 0;
}

InternedString::InternedString()
    : m_Word(reinterpret_cast<uintptr_t>(gCommonStrings != nullptr ? (*gCommonStrings)[0] : kEmptyText))
{
}

InternedString::InternedString(const InternedString& other) : m_Word(0)
{
    Assign(other);
}

InternedString& InternedString::operator=(const InternedString& other)
{
    // On self-assignment, Assign would add a share, drop it and then copy the word Release had
    // just zeroed, losing the text.
    if (this != &other)
        Assign(other);
    return *this;
}

InternedString::~InternedString()
{
    Release();
}

void InternedString::Assign(const InternedString& other)
{
    // Take the new share first: other may be this handle's only owner.
    if (other.IsHeapString())
        std::atomic_ref<uint32_t>(*HeaderOf(other.m_Word)).fetch_add(1, std::memory_order_relaxed);
    Release();
    m_Word = other.m_Word;
}

void InternedString::Set(const char* text, MemoryLabel label)
{
    // Runs before text is read, so text must not point into this handle's own block.
    Release();
    if (const char* common = FindCommonString(text))
    {
        m_Word = reinterpret_cast<uintptr_t>(common);
        return;
    }
    const size_t length = std::strlen(text);
    // Four header bytes plus the terminator make the 5: "Cube" asks for 9 bytes. Characters start
    // 4 past a 16-byte boundary, leaving bit 0 free for the tag.
    char* block = static_cast<char*>(MallocWithLabel(length + 5, 16, label, kAllocateOptionNone, __FILE__, __LINE__));
    const uint32_t header = 1u | (uint32_t(label.label) << kLabelShift);
    std::memcpy(block, &header, sizeof(header));
    std::memcpy(block + sizeof(header), text, length + 1);
    m_Word = reinterpret_cast<uintptr_t>(block + sizeof(header)) | 1u;
}

void InternedString::Release()
{
    if (IsHeapString())
    {
        uint32_t* header = HeaderOf(m_Word);
        const uint32_t previous = std::atomic_ref<uint32_t>(*header).fetch_sub(1, std::memory_order_acq_rel);
        // With label 5 and one share, previous is 0x00050001; less 1, its low half is zero, so the
        // block is freed with label 5.
        if (((previous - 1) & kCountMask) == 0)
        {
            const MemoryLabel label(MemoryLabelIdentifier(previous >> kLabelShift));
            FreeWithLabel(header, label);
        }
    }
    m_Word = 0;
}
