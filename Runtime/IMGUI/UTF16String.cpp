/*
 * Manages the buffer behind a string: conversion and copying allocate one that the string owns,
 * borrowing just points at another's. Both drop the old buffer through Free, which releases it
 * only when owned.
 */
#include "Runtime/IMGUI/UTF16String.h"

#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Utilities/UTF8.h"

UTF16String::UTF16String(const char* utf8)
{
    const int bytes = utf8 != nullptr ? int(std::strlen(utf8)) : 0;
    if (bytes == 0)
        return;
    // A UTF-8 byte never makes more than one UTF-16 unit.
    text = static_cast<uint16_t*>(ARDYN_MALLOC(kMemUTF16String, size_t(bytes) * 2));
    owns = true;
    int units = 0;
    length = ConvertUTF8toUTF16(utf8, bytes, text, units) ? units : 0;
}

UTF16String::~UTF16String()
{
    Free();
}

void UTF16String::Free()
{
    if (owns && text != nullptr)
        ARDYN_FREE(kMemUTF16String, text);
    text = nullptr;
    length = 0;
    owns = false;
}

void UTF16String::CopyUnits(const uint16_t* units, int32_t count)
{
    // The old buffer goes first, so units must not point into it.
    Free();
    if (units == nullptr || count <= 0)
        return;
    text = static_cast<uint16_t*>(ARDYN_MALLOC(kMemUTF16String, size_t(count) * 2));
    std::memcpy(text, units, size_t(count) * 2);
    length = count;
    owns = true;
}

void UTF16String::CopyConstruct(const UTF16String& other)
{
    // Forgets the fields without freeing, so this is for a string that holds no buffer yet.
    text = nullptr;
    length = 0;
    owns = false;
    CopyUnits(other.text, other.length);
}

void UTF16String::Assign(const UTF16String& other)
{
    // Without this test CopyUnits would free the buffer it is about to copy.
    if (this == &other)
        return;
    CopyUnits(other.text, other.length);
}

void UTF16String::Borrow(const uint16_t* units, int32_t count)
{
    Free();
    if (units == nullptr || count <= 0)
        return;
    text = const_cast<uint16_t*>(units);
    length = count;
}
