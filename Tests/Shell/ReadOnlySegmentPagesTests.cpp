#include "Platform/Shell/ReadOnlySegmentPages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "Tests/Support/ReadOnlySegmentsOfLibrary.h"

// A library's read-only segments, every page read, are dropped from the
// process by the release and read the same bytes afterwards, from the page
// cache. A segment with a page the process wrote (a copy of its own) keeps
// every page and the written byte; the others are released all the same.
TEST(ReadOnlySegmentPages, UnwrittenSegmentsAreDroppedAndReadTheSameWhileAWrittenOneKeepsItsCopy)
{
    ReadOnlySegmentsOfLibrary library;
    ASSERT_NE(nullptr, library.handle) << dlerror();
    ASSERT_GE(library.segments.size(), 2u) << "zlib's headers and code, at least";

    const uint64_t sum = library.ReadAll();
    ASSERT_EQ(library.PresentPages(), library.PresentPages()) << "nothing else maps or drops them";
    size_t total = 0;
    for (size_t i = 0; i < library.segments.size(); ++i)
        total += library.Pages(i);
    ASSERT_EQ(total, library.PresentPages());

    if (ReleaseReadOnlySegmentPages() == 0)
        GTEST_SKIP() << "this kernel cannot scan the page map (before Linux 6.7): nothing is released";
    EXPECT_EQ(0u, library.PresentPages());
    EXPECT_EQ(sum, library.ReadAll());
    EXPECT_EQ(total, library.PresentPages());

    // The first segment (the ELF header first) gets a copy of its own.
    const ReadOnlySegmentsOfLibrary::Range& written = library.segments[0];
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    uint8_t* header = reinterpret_cast<uint8_t*>(written.start);
    ASSERT_EQ(0, mprotect(header, page, PROT_READ | PROT_WRITE));
    const uint8_t original = header[page - 1];
    header[page - 1] = uint8_t(original ^ 0x5a);
    ASSERT_EQ(0, mprotect(header, page, PROT_READ));

    ReleaseReadOnlySegmentPages();
    EXPECT_EQ(library.Pages(0), library.PresentPages(0));
    EXPECT_EQ(uint8_t(original ^ 0x5a), header[page - 1]);
    for (size_t i = 1; i < library.segments.size(); ++i)
        EXPECT_EQ(0u, library.PresentPages(i)) << "segment " << i;
}
