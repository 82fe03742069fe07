#pragma once

// The read-only segments of a shared library the test loads and never runs
// (zlib, which the engine depends on), for tests of what stays resident in
// this process: every page read (a checksum), and how many of its pages are
// mapped into the process now (/proc/self/pagemap).

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

struct ReadOnlySegmentsOfLibrary
{
    struct Range
    {
        uintptr_t start, end;
    };
    void* handle = nullptr;
    std::vector<Range> segments;

    explicit ReadOnlySegmentsOfLibrary(const char* soname = "libz.so.1")
    {
        handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;
        link_map* map = nullptr;
        if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
            return;
        struct Find
        {
            uintptr_t base;
            std::vector<Range>* out;
        } find{map->l_addr, &segments};
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data)
            {
                Find& f = *static_cast<Find*>(data);
                if (info->dlpi_addr != f.base || info->dlpi_name == nullptr || info->dlpi_name[0] != '/')
                    return 0;
                const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
                for (int i = 0; i < info->dlpi_phnum; ++i)
                {
                    const ElfW(Phdr)& p = info->dlpi_phdr[i];
                    if (p.p_type != PT_LOAD || (p.p_flags & PF_W) != 0)
                        continue;
                    const uintptr_t first = info->dlpi_addr + p.p_vaddr;
                    f.out->push_back({first & ~(page - 1), (first + p.p_memsz + page - 1) & ~(page - 1)});
                }
                return 1;
            },
            &find);
    }
    ~ReadOnlySegmentsOfLibrary()
    {
        if (handle != nullptr)
            dlclose(handle);
    }

    // Reads one byte of every page; returns the sum of every byte.
    uint64_t ReadAll() const
    {
        uint64_t sum = 0;
        for (const Range& r : segments)
        {
            for (uintptr_t at = r.start; at < r.end; ++at)
                sum += *reinterpret_cast<const volatile uint8_t*>(at);
        }
        return sum;
    }

    // The pages of the segments mapped into this process now.
    size_t PresentPages(size_t segment = size_t(-1)) const
    {
        const int fd = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
        size_t present = 0;
        for (size_t i = 0; i < segments.size(); ++i)
        {
            if (segment != size_t(-1) && segment != i)
                continue;
            for (uintptr_t at = segments[i].start; at < segments[i].end; at += page)
            {
                uint64_t entry = 0;
                if (pread(fd, &entry, sizeof(entry), off_t(at / page * sizeof(entry))) == sizeof(entry) &&
                    (entry >> 63) != 0)
                    ++present;
            }
        }
        close(fd);
        return present;
    }

    size_t Pages(size_t segment) const
    {
        return (segments[segment].end - segments[segment].start) / uintptr_t(sysconf(_SC_PAGESIZE));
    }
};
