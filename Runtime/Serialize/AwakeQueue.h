#pragma once

#include "Runtime/Core/MemoryLabels.h"

// The queue that wakes objects read together in a fixed order of eight
// buckets. Objects are not queued by this build yet (nothing reads serialized
// files), so every bucket is empty and waking one does nothing.
class AwakeQueue
{
public:
    enum
    {
        kBucketCount = 8,
        kManagerBucket = 0
    };

    explicit AwakeQueue(MemoryLabel label) {}

    // Calls OnLoaded(mode) on the objects of one bucket, then empties it.
    void AwakeBucketAndClear(int bucket, int mode) {}
};
