#pragma once

#include <cstddef>
#include <cstdint>

// The published MurmurHash2A (incremental-safe variant of MurmurHash2).
uint32_t MurmurHash2A(const void* data, size_t length, uint32_t seed);
// The published 64-bit MurmurHash64A.
uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);
