#pragma once

#include <cstddef>
#include <string>

// SHA-1 of the bytes as 40 lowercase hexadecimal digits, in digest order.
std::string Sha1HexString(const void* bytes, size_t length);
