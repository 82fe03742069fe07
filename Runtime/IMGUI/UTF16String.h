#pragma once

// Text as UTF-16 code units: the form of GUI texts and tooltips and the
// input of text layout. A string either owns its buffer (label UTF16String,
// no terminator) or borrows code units that live elsewhere; an empty string
// has no buffer.

#include <cstdint>

typedef struct _MonoString MonoString;

struct UTF16String
{
    uint16_t* text = nullptr;
    int32_t length = 0;
    bool owns = false;

    UTF16String() = default;
    // From UTF-8; empty when the bytes are not valid UTF-8.
    explicit UTF16String(const char* utf8);
    UTF16String(const UTF16String& other) { CopyConstruct(other); }
    UTF16String& operator=(const UTF16String& other)
    {
        Assign(other);
        return *this;
    }
    ~UTF16String();

    void CopyConstruct(const UTF16String& other);
    void Assign(const UTF16String& other);
    // Points at code units owned by someone else (freeing an owned buffer first).
    void Borrow(const uint16_t* units, int32_t count);
    // An owned copy of the code units.
    void CopyUnits(const uint16_t* units, int32_t count);

    // The managed string's characters, borrowed; null or empty gives an
    // empty string. The scripting half of the GUI defines these two.
    void BorrowScriptingString(MonoString* string);
    // Null for an empty string.
    MonoString* ToScriptingString() const;

private:
    void Free();
};
