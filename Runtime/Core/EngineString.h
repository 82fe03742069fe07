#pragma once

#include <string>

#include "Runtime/Core/LabeledAllocator.h"

// Texts kept in engine objects (names, serialized texts).
typedef std::basic_string<char, std::char_traits<char>, LabeledStlAllocator<char, kMemStringId>> EngineString;
// Short-lived texts, served by the calling thread's temporary allocator.
typedef std::basic_string<char, std::char_traits<char>, LabeledStlAllocator<char, kMemTempAllocId>> TempString;

