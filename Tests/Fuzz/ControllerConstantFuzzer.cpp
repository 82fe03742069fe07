// Fuzzes the reading of an animator controller's constant from arbitrary
// bytes into a chained allocator: counts past the bytes left, shared counts
// that disagree, fixed and pointer arrays of every structure. What passes the
// load check is written and read again, and the second writing must give the
// same bytes. Never a crash, a read or write outside the data, or an
// allocation the input's length does not justify.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Animator/movanta/ControllerConstant.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

using namespace movanta;
using namespace movanta::animation;

namespace
{
int DiscardConsole(int, const char*, va_list)
{
    return 0;
}

ControllerConstant* Read(const dynamic_array<unsigned char>& bytes, memory::Allocator& allocator)
{
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    transfer.SetAllocator(&allocator);
    ControllerConstant* constant = memory::NewBlob<ControllerConstant>(allocator);
    transfer.Transfer(*constant, "Base");
    return constant;
}

dynamic_array<unsigned char> Write(ControllerConstant& constant, memory::Allocator& allocator)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    transfer.SetAllocator(&allocator);
    transfer.Transfer(constant, "Base");
    transfer.CompleteWriting();
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    // Refusals are logged for every broken input; they are not the output.
    SetConsoleRedirect(DiscardConsole);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(data, data + size);
    memory::ChainedAllocator allocator;
    // As a controller does: one block of the stored size first.
    allocator.AddBlock(size);
    ControllerConstant* constant = Read(bytes, allocator);
    if (!CheckControllerConstant(*constant, nullptr))
        return 0;

    dynamic_array<unsigned char> written = Write(*constant, allocator);
    memory::ChainedAllocator again;
    ControllerConstant* copy = Read(written, again);
    dynamic_array<unsigned char> rewritten = Write(*copy, again);
    if (written.size() != rewritten.size() || std::memcmp(written.data(), rewritten.data(), written.size()) != 0)
    {
        fprintf(stderr, "a constant that passed the check changed on its second writing\n");
        abort();
    }
    return 0;
}
