#pragma once

// The read-only segments of the program and its shared libraries (their code,
// their read-only data) are mapped privately from their files, and as long as
// the process never wrote to one of their pages those pages are the page
// cache's own: the kernel may drop them from the process at any time and map
// them again from the page cache at the next touch, as it does under memory
// pressure. Kernels that keep files in large folios (Linux 6.x) map 64 KB or
// more around each touch, so a library whose start-up code touches a few
// bytes here and there (the graphics driver's LLVM: its static constructors,
// then its compilation of the first programs) stays resident by tens of
// megabytes that the process does not run again.
//
// Releasing them drops those pages from the process (madvise MADV_DONTNEED):
// nothing is lost and nothing is read from the disk again while the page
// cache keeps the file; what the process still runs maps again at its first
// touch, once, as a minor fault. A segment with any page of the process's own
// (a copy made by a write: relocated read-only data, a debugger's breakpoint;
// or one in swap) is left as it is, as are writable segments. Each piece of a
// segment (2 MB at most) is scanned and released under the dynamic linker's
// lock, once its object is found loaded at the same address, so no segment is
// unmapped (and its addresses given to other memory) while it is released,
// and a library opened on another thread meanwhile waits for one piece only.
// Kernels that map single pages release the same way, with less to gain.

#include <cstddef>
#include <cstdint>

// The objects loaded now: the program, its libraries and those opened since,
// which come after them in the order they were loaded.
size_t CountLoadedObjects();

// Releases the resident pages of every read-only segment of the loaded
// objects from `firstObject` on (in the order they were loaded: 0 for all,
// CountLoadedObjects() taken earlier for those loaded since) that holds no
// page of the process's own (see above). Returns the number of segments
// released; 0 where the kernel cannot tell which pages are the process's own
// (before Linux 6.7: its page-map scan), which then keeps every page. Safe on
// any thread; costs a few milliseconds (the page tables of every read-only
// segment are walked, by the scan and the release).
uint64_t ReleaseReadOnlySegmentPages(size_t firstObject = 0);
