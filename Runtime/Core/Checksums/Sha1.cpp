#include "Runtime/Core/Checksums/Sha1.h"

#include "Runtime/Core/StringUtilities.h"

#include <openssl/evp.h>

std::string Sha1HexString(const void* bytes, size_t length)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    if (EVP_Digest(bytes, length, digest, &digestLength, EVP_sha1(), nullptr) != 1)
        return std::string();
    return BytesToHex(digest, digestLength);
}
