#include "Platform/Shell/ReadOnlySegmentPages.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace
{
// The page-table scan of /proc/PID/pagemap (Linux 6.7; the C library's
// headers predate it): the pages of a range whose categories match, as
// ranges of pages.
struct PageRegion
{
    uint64_t start, end, categories;
};
struct PageScan
{
    uint64_t size, flags, start, end, walkEnd, vec, vecLength, maxPages;
    uint64_t categoryInverted, categoryMask, categoryAnyOf, returnMask;
};
const unsigned long kPageMapScan = _IOWR('f', 16, PageScan);
const uint64_t kPageIsFile = 1u << 2;
const uint64_t kPageIsPresent = 1u << 3;
const uint64_t kPageIsSwapped = 1u << 4;

// Program headers an object has at most here (a library has about ten).
const size_t kMaxSegments = 64;

struct Walk
{
    int pageMap = -1;
    uintptr_t pageSize = 4096;
    bool scanWorks = true;
    uint64_t released = 0;
};

// Whether the range holds a page of the process's own: one in memory that is
// not the file's (an anonymous copy), or one in swap. False also when the
// kernel cannot scan (scanWorks then says so).
bool HoldsOwnPages(Walk& walk, uintptr_t start, uintptr_t end)
{
    PageRegion found;
    PageScan scan = {};
    scan.size = sizeof(scan);
    scan.start = start;
    scan.end = end;
    scan.vec = reinterpret_cast<uintptr_t>(&found);
    scan.vecLength = 1;
    scan.maxPages = 1;
    // Pages not of the file, present or swapped.
    scan.categoryInverted = kPageIsFile;
    scan.categoryMask = kPageIsFile;
    scan.categoryAnyOf = kPageIsPresent | kPageIsSwapped;
    scan.returnMask = kPageIsFile | kPageIsPresent | kPageIsSwapped;
    const int regions = ioctl(walk.pageMap, kPageMapScan, &scan);
    if (regions < 0)
        walk.scanWorks = false;
    return regions != 0;
}

// Called by dl_iterate_phdr with its lock held, so the object stays mapped.
int ReleaseObjectSegments(dl_phdr_info* info, size_t, void* data)
{
    Walk& walk = *static_cast<Walk*>(data);
    // The program comes first, without a name; other objects have the path
    // they were loaded from. The kernel's own (the vDSO) is not a file's.
    const bool fromFile =
        info->dlpi_name == nullptr || info->dlpi_name[0] == '\0' || info->dlpi_name[0] == '/';
    if (!fromFile)
        return 0;
    // The program headers lie in the object's first read-only segment: read
    // after its release they would map it again.
    ElfW(Phdr) segments[kMaxSegments];
    const size_t count = std::min<size_t>(info->dlpi_phnum, kMaxSegments);
    std::copy(info->dlpi_phdr, info->dlpi_phdr + count, segments);
    for (size_t i = 0; i < count && walk.scanWorks; ++i)
    {
        const ElfW(Phdr)& segment = segments[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0 || segment.p_memsz == 0)
            continue;
        // Segments of other permissions never share a page with this one.
        const uintptr_t first = info->dlpi_addr + segment.p_vaddr;
        const uintptr_t start = first & ~(walk.pageSize - 1);
        const uintptr_t end = (first + segment.p_memsz + walk.pageSize - 1) & ~(walk.pageSize - 1);
        if (HoldsOwnPages(walk, start, end) || !walk.scanWorks)
            continue;
        if (madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0)
            ++walk.released;
    }
    return walk.scanWorks ? 0 : 1;
}
} // namespace

uint64_t ReleaseReadOnlySegmentPages()
{
    Walk walk;
    walk.pageMap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (walk.pageMap < 0)
        return 0;
    walk.pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    dl_iterate_phdr(&ReleaseObjectSegments, &walk);
    close(walk.pageMap);
    return walk.released;
}
