// Loads ThreadBlockLibrary in forked children until one child's thread-local
// block of that library starts 16 bytes into a page, and reports whether the
// leak checker then finished that child's exit check. With the checker
// following __tls_get_addr, this toolchain's runtime takes the 16 bytes
// before such a block for a header the C library no longer writes, reads a
// garbage range from them and dies scanning it ("Tracer caught signal 11"),
// after whatever the process did had succeeded. Each child allocates one
// more small block before loading the library than the one before, so the
// library's block moves along a page one allocation size at a time.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int kBlockOnAPageStart = 0;
constexpr int kBlockElsewhere = 3;

constexpr int kSteps = 256;

// What the steps allocate stays reachable, so the leak checker has nothing
// to report (volatile: the compiler would drop allocations nothing reads).
void* volatile kept[kSteps];

int LoadLibraryAndExit(const char* library)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", library, dlerror());
        return 2;
    }
    auto touch = reinterpret_cast<char* (*)()>(dlsym(handle, "TouchThreadBlock"));
    if (touch == nullptr)
        return 2;
    const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(touch());
    // The exit that follows runs the leak check; a checker that dies makes
    // the status its own failure code instead of one of these.
    return block % 4096 == 16 ? kBlockOnAPageStart : kBlockElsewhere;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <library>\n", argv[0]);
        return 2;
    }
    // A page holds 128 of the allocator's 32-byte chunks; two pages of steps
    // leave room for what loading the library allocates in the same class.
    for (int step = 0; step < kSteps; ++step)
    {
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            return 2;
        if (child == 0)
            std::exit(LoadLibraryAndExit(argv[1]));
        int status = 0;
        if (waitpid(child, &status, 0) != child)
            return 2;
        if (WIFEXITED(status) && WEXITSTATUS(status) == kBlockOnAPageStart)
        {
            std::printf("the block started 16 bytes into a page after %d more allocations; the leak check "
                        "finished\n",
                        step);
            return 0;
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != kBlockElsewhere)
        {
            std::printf("the child of step %d ended with %s %d\n", step, WIFEXITED(status) ? "status" : "signal",
                        WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
            return 1;
        }
        kept[step] = std::malloc(16);
    }
    std::printf("no step put the library's block 16 bytes into a page\n");
    return 1;
}
