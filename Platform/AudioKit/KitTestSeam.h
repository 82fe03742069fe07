#pragma once

// A test seam of the audio kit, for tests of how the engine handles the
// kit's failures: a real device fails in ways no test can cause on demand.
// Nothing outside tests calls it.

#include <cstddef>

namespace AudioKit
{
namespace TestSeam
{
// The next createChannelGroup of any system answers kResultMemory and makes
// no group.
void FailNextChannelGroupCreation();
// Blocks the kit has allocated and not freed, in every system.
size_t CountLiveAllocations();
} // namespace TestSeam
} // namespace AudioKit
