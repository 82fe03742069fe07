// A library loaded at run time with a small thread-local block, as Mesa's
// driver and LLVM are: the C library allocates such a block with malloc the
// first time a thread touches it.

namespace
{
thread_local char threadBlock[16];
}

extern "C" __attribute__((visibility("default"))) char* TouchThreadBlock()
{
    threadBlock[0] = 1;
    return threadBlock;
}
