// Loaded into the player (LD_PRELOAD) by the scenario of a native crash on a
// thread the managed runtime does not know, as a GL driver's or a sound
// library's thread is: the hook starts such a thread, which waits until the
// runtime has started (its root domain exists) and a little longer, then
// writes through a null pointer.
#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdio>

namespace
{
using RootDomainQuery = void* (*)();

void* CrashOnceTheRuntimeRuns(void*)
{
    for (;;)
    {
        const auto rootDomain = reinterpret_cast<RootDomainQuery>(dlsym(RTLD_DEFAULT, "mono_get_root_domain"));
        if (rootDomain != nullptr && rootDomain() != nullptr)
            break;
        usleep(10000);
    }
    usleep(200000);
    std::fprintf(stderr, "CrashThreadHook: a thread of its own writes through a null pointer\n");
    *static_cast<volatile int*>(nullptr) = 1;
    return nullptr;
}

__attribute__((constructor)) void StartCrashingThread()
{
    pthread_t thread;
    if (pthread_create(&thread, nullptr, CrashOnceTheRuntimeRuns, nullptr) == 0)
        pthread_detach(thread);
}
} // namespace
