/*
 * Resolves the algorithm name and computes the digest in one call, through function pointers that
 * LoadLibraryOnce binds from libcrypto. A library that did not load, an unknown name or a failed
 * digest all end as length 0.
 */
#include "Runtime/Core/Checksums/LibcryptoDigest.h"

#include <openssl/evp.h>


#include "Runtime/Core/LibraryFunctions.h"

namespace
{
struct Libcrypto
{
    bool loaded = false;
    decltype(&EVP_get_digestbyname) digestByName = nullptr;
    decltype(&EVP_Digest) digest = nullptr;
};

const Libcrypto& Crypto()
{
    return LoadLibraryOnce<Libcrypto>(
        "libcrypto.so.3", "libcrypto",
        [](LibraryFunctionBinder& bind, Libcrypto& library)
        {
            bind(library.digestByName, "EVP_get_digestbyname");
            bind(library.digest, "EVP_Digest");
        },
        "Digests", "MD5 and SHA-1 digests are not available");
}
} // namespace

size_t LibcryptoDigest(const char* algorithm, const void* bytes, size_t length, unsigned char* digest)
{
    const Libcrypto& crypto = Crypto();
    if (!crypto.loaded)
        return 0;
    const EVP_MD* type = crypto.digestByName(algorithm);
    unsigned int size = 0;
    // The lookup gives null for an unknown name, so that is tested before the call; EVP_Digest
    // answers 1 on success.
    if (type == nullptr || crypto.digest(bytes, length, digest, &size, type, nullptr) != 1 ||
        size > kLibcryptoDigestMaxSize)
        return 0;
    return size;
}
