#include "Runtime/Core/Checksums/LibcryptoDigest.h"

#include <openssl/evp.h>

#include <mutex>
#include <string>

#include "Runtime/Core/LibraryFunctions.h"
#include "Runtime/Core/Log.h"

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
    static Libcrypto library;
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       std::string failure;
                       library.loaded = LoadLibraryFunctions(
                           "libcrypto.so.3", "libcrypto",
                           [](LibraryFunctionBinder& bind)
                           {
                               bind(library.digestByName, "EVP_get_digestbyname");
                               bind(library.digest, "EVP_Digest");
                           },
                           failure);
                       if (!library.loaded)
                           ErrorStringMsg("Digests: %s; MD5 and SHA-1 digests are not available",
                                          failure.c_str());
                   });
    return library;
}
} // namespace

size_t LibcryptoDigest(const char* algorithm, const void* bytes, size_t length, unsigned char* digest)
{
    const Libcrypto& crypto = Crypto();
    if (!crypto.loaded)
        return 0;
    const EVP_MD* type = crypto.digestByName(algorithm);
    unsigned int size = 0;
    if (type == nullptr || crypto.digest(bytes, length, digest, &size, type, nullptr) != 1 ||
        size > kLibcryptoDigestMaxSize)
        return 0;
    return size;
}
