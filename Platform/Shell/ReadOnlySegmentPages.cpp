#include "Platform/Shell/ReadOnlySegmentPages.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

struct Segment
{
    uintptr_t start, end;
};

// A loaded object's read-only segments, taken down while the dynamic linker
// holds its lock.
struct LoadedObject
{
    std::string name; // empty for the program
    uintptr_t base = 0;
    std::vector<Segment> segments;
};

struct Collection
{
    size_t firstObject = 0;
    size_t index = 0;
    uintptr_t pageSize = 4096;
    std::vector<LoadedObject> objects;
};

// Whether the range holds a page of the process's own: one in memory that is
// not the file's (an anonymous copy), or one in swap. False also when the
// kernel cannot scan (scanWorks then says so).
bool HoldsOwnPages(int pageMap, uintptr_t start, uintptr_t end, bool& scanWorks)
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
    const int regions = ioctl(pageMap, kPageMapScan, &scan);
    if (regions < 0)
        scanWorks = false;
    return regions != 0;
}

// Called by dl_iterate_phdr with its lock held, so the object stays mapped
// while its program headers are read.
int CollectObjectSegments(dl_phdr_info* info, size_t, void* data)
{
    Collection& collection = *static_cast<Collection*>(data);
    if (collection.index++ < collection.firstObject)
        return 0;
    // The program comes first, without a name; other objects have the path
    // they were loaded from. The kernel's own (the vDSO) is not a file's.
    const bool program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    if (!program && info->dlpi_name[0] != '/')
        return 0;
    LoadedObject object;
    if (!program)
        object.name = info->dlpi_name;
    object.base = info->dlpi_addr;
    const uintptr_t page = collection.pageSize;
    for (size_t i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || (segment.p_flags & PF_W) != 0 || segment.p_memsz == 0)
            continue;
        // Segments of other permissions never share a page with this one.
        const uintptr_t first = info->dlpi_addr + segment.p_vaddr;
        object.segments.push_back({first & ~(page - 1), (first + segment.p_memsz + page - 1) & ~(page - 1)});
    }
    if (!object.segments.empty())
        collection.objects.push_back(std::move(object));
    return 0;
}

// What the walk does to one piece of a segment while the dynamic linker's
// lock is held, and only if its object is still the one found at `base`
// (a library closed meanwhile may have left its addresses to other memory,
// which a release would empty).
struct Piece
{
    const LoadedObject* object;
    uintptr_t start, end;
    bool release;
    int pageMap;
    bool scanWorks = true;
    bool found = false;
    bool holdsOwnPages = false;
};

int DoPieceIfLoaded(dl_phdr_info* info, size_t, void* data)
{
    Piece& piece = *static_cast<Piece*>(data);
    const char* name = info->dlpi_name != nullptr ? info->dlpi_name : "";
    if (info->dlpi_addr != piece.object->base || piece.object->name != name)
        return 0;
    piece.found = true;
    if (piece.release)
        madvise(reinterpret_cast<void*>(piece.start), piece.end - piece.start, MADV_DONTNEED);
    else
        piece.holdsOwnPages = HoldsOwnPages(piece.pageMap, piece.start, piece.end, piece.scanWorks);
    return 1;
}

// The lock is held for one piece at a time, so that a library opened on
// another thread meanwhile waits a fraction of a millisecond at most.
const uintptr_t kPieceBytes = uintptr_t(2) << 20;

// Scans every piece of a segment, then releases every piece when none held a
// page of the process's own. False when the object is gone or the scan fails.
bool ReleaseSegment(const LoadedObject& object, const Segment& segment, int pageMap, bool& scanWorks,
                    bool& released)
{
    released = false;
    for (int pass = 0; pass < 2; ++pass)
    {
        for (uintptr_t start = segment.start; start < segment.end; start += kPieceBytes)
        {
            Piece piece{&object, start, std::min(segment.end, start + kPieceBytes), pass == 1, pageMap};
            dl_iterate_phdr(&DoPieceIfLoaded, &piece);
            scanWorks = piece.scanWorks;
            if (!piece.found || !scanWorks)
                return false;
            if (piece.holdsOwnPages)
                return true;
        }
    }
    released = true;
    return true;
}
} // namespace

size_t CountLoadedObjects()
{
    size_t count = 0;
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* data) { return ++*static_cast<size_t*>(data), 0; },
                    &count);
    return count;
}

uint64_t ReleaseReadOnlySegmentPages(size_t firstObject)
{
    const int pageMap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pageMap < 0)
        return 0;
    // The segments are listed first: the program headers lie in an object's
    // first read-only segment, so they are read before any release, not
    // after one (which would map that page again).
    Collection collection;
    collection.firstObject = firstObject;
    collection.pageSize = uintptr_t(sysconf(_SC_PAGESIZE));
    dl_iterate_phdr(&CollectObjectSegments, &collection);
    bool scanWorks = true;
    uint64_t released = 0;
    for (size_t i = 0; i < collection.objects.size() && scanWorks; ++i)
    {
        for (const Segment& segment : collection.objects[i].segments)
        {
            bool segmentReleased = false;
            if (!ReleaseSegment(collection.objects[i], segment, pageMap, scanWorks, segmentReleased))
                break;
            released += segmentReleased ? 1 : 0;
        }
    }
    close(pageMap);
    return released;
}
