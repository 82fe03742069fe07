#pragma once

#include <cstdint>

#include "Runtime/Core/MemoryLabels.h"

// A one-word string handle for names. Common names point into a table of
// constant strings and cost nothing; any other name is one heap block with an
// atomic 16-bit reference count, shared by handles copied from one another.
// More than 65535 live copies of one heap string are not supported.
class InternedString
{
public:
    // The empty string.
    InternedString();
    InternedString(const InternedString& other);
    InternedString& operator=(const InternedString& other);
    ~InternedString();

    // Shares the other handle's text.
    void Assign(const InternedString& other);
    // A common string points into the table; other texts get a new heap
    // block allocated with label.
    void Set(const char* text, MemoryLabel label);
    // Drops this handle's share; the handle is then null.
    void Release();

    // Null only after Release.
    const char* GetText() const { return reinterpret_cast<const char*>(m_Word & ~uintptr_t(1)); }
    bool IsHeapString() const { return (m_Word & 1u) != 0; }

private:
    // Bit 0 set: the word minus 1 is the characters of a heap block whose
    // 32-bit header (count in the low half, label in the high half) precedes
    // them. Bit 0 clear: a common-table string.
    uintptr_t m_Word;
};

// The common-string table's entries (entry 0 is the empty string); null
// before start-up has created it.
const char* GetCommonString(int index);
int GetCommonStringCount();
