#include "Platform/RecordingKit/ProcessorFeatures.h"

bool HasAVX2()
{
#if defined(__x86_64__)
    // The processor's features are read before the first ask even from a
    // static initialiser.
    static const bool have = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have;
#else
    return false;
#endif
}
