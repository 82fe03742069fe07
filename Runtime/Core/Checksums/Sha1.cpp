/*
 * Formats libcrypto's SHA-1 digest as hexadecimal; a length other than 20, including the 0 of a
 * failure, gives an empty text.
 */
#include "Runtime/Core/Checksums/Sha1.h"

#include "Runtime/Core/Checksums/LibcryptoDigest.h"
#include "Runtime/Core/StringUtilities.h"

std::string Sha1HexString(const void* bytes, size_t length)
{
    unsigned char digest[kLibcryptoDigestMaxSize];
    const size_t size = LibcryptoDigest("SHA1", bytes, length, digest);
    return size == 20 ? BytesToHex(digest, size) : std::string();
}
