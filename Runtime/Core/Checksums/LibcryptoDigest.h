#pragma once

#include <cstddef>

// MD5 and SHA-1 digests from OpenSSL's libcrypto, which is loaded at the
// first digest: they serve rare paths (asset-bundle cache names, the hardware
// report), so a start neither loads nor initialises the library for them.
// Writes the digest of the bytes by the algorithm named ("MD5", "SHA1") into
// `digest` (room for kLibcryptoDigestMaxSize bytes) and answers its length,
// or 0 when libcrypto is not available (logged once) or refuses.
const size_t kLibcryptoDigestMaxSize = 64;
size_t LibcryptoDigest(const char* algorithm, const void* bytes, size_t length, unsigned char* digest);
