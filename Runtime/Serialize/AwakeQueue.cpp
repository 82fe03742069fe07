/*
 * Sorts newly made objects by class into eight growable arrays, then registers and wakes them
 * bucket by bucket in ascending order. Add records an object's pointer, instance ID and class ID.
 * RegisterObjects comes before the wake calls and is the one step here that follows the stored
 * pointers, so the objects must still exist then. Later steps look each object up by instance ID.
 * The wake-all calls leave the entries queued until a clear call or the destructor frees the
 * arrays.
 */
#include "Runtime/Serialize/AwakeQueue.h"

#include <algorithm>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"

AwakeQueue::AwakeQueue(MemoryLabel label) : m_Label(label)
{
}

AwakeQueue::~AwakeQueue()
{
    Clear();
}

int AwakeQueue::GetBucketForClassID(int classID)
{
    // Exact classes first: only these go to their own buckets.
    switch (classID)
    {
        case ClassID::Animator:
            return kAnimatorBucket;
        case ClassID::MonoBehaviour:
            return kScriptBucket;
        case ClassID::TerrainData:
            return kTerrainDataBucket;
        case ClassID::Rigidbody2D:
        case ClassID::Rigidbody:
            return kRigidbodyBucket;
        case ClassID::GameObject:
            return kGameObjectBucket;
        case ClassID::Canvas:
            return kCanvasBucket;
        default:
            break;
    }
    // The first match wins: a rigid body has already gone to bucket 2 and never reaches this test,
    // even if it also counts as a component. A class that matches neither test is queued as an
    // asset.
    if (IsDerivedFrom(classID, ClassID::Component))
        return kGameObjectBucket;
    if (IsDerivedFrom(classID, ClassID::GameManager))
        return kManagerBucket;
    return kAssetBucket;
}

// Only ever enlarges. The old array is freed after its entries are copied, and the size stays as
// it was.
void AwakeQueue::Grow(Bucket& bucket, int capacity)
{
    if (capacity <= bucket.capacity)
        return;
    Entry* entries = static_cast<Entry*>(
        MallocWithLabel(sizeof(Entry) * size_t(capacity), 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (bucket.size != 0)
        std::copy(bucket.entries, bucket.entries + bucket.size, entries);
    if (bucket.entries != nullptr)
        FreeWithLabel(bucket.entries, m_Label);
    bucket.entries = entries;
    bucket.capacity = capacity;
}

void AwakeQueue::Reserve(int count)
{
    for (int bucket = 1; bucket < kBucketCount; ++bucket)
        Grow(m_Buckets[bucket], count);
}

void AwakeQueue::Add(Object& object)
{
    const int classID = object.GetClassID();
    Bucket& bucket = m_Buckets[GetBucketForClassID(classID)];
    // A full bucket doubles, starting from 1: five adds to an empty bucket take its capacity
    // through 1, 2, 4 and 8.
    if (bucket.size == bucket.capacity)
        Grow(bucket, bucket.capacity == 0 ? 1 : bucket.capacity * 2);
    bucket.entries[bucket.size++] = Entry{&object, object.GetInstanceID(), classID};
}

int AwakeQueue::GetTotalCount() const
{
    int count = 0;
    for (const Bucket& bucket : m_Buckets)
        count += bucket.size;
    return count;
}

void AwakeQueue::RegisterObjects()
{
    {
        // Held for the map insertions only; the block ends the lock before the first
        // CheckConsistency call.
        Mutex::AutoLock lock(GetObjectTableMutex());
        for (Bucket& bucket : m_Buckets)
        {
            for (int i = 0; i < bucket.size; ++i)
                RegisterObjectInMapWithClassBits(bucket.entries[i].object);
        }
    }
    // A repair may destroy or load objects, so each entry is looked up again.
    for (const Bucket& bucket : m_Buckets)
    {
        for (int i = 0; i < bucket.size; ++i)
        {
            if (Object* object = DereferencePPtr(bucket.entries[i].instanceID))
                object->CheckConsistency();
        }
    }
}

// Size and array are read afresh on every step, so an entry that an OnLoaded call adds to this
// bucket is woken in the same pass, even if the array has moved.
void AwakeQueue::AwakeBucket(int bucket, int mode)
{
    const Bucket& entries = m_Buckets[bucket];
    for (int i = 0; i < entries.size; ++i)
    {
        // An object destroyed by an earlier after-load call is skipped.
        if (Object* object = DereferencePPtr(entries.entries[i].instanceID))
            object->OnLoaded(mode);
    }
}

void AwakeQueue::AwakeAllByInstanceID(int mode)
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        // Sorted in place just before its own wake pass, so entries queued here by earlier
        // buckets' calls take their place in the order too.
        Bucket& entries = m_Buckets[bucket];
        std::sort(entries.entries, entries.entries + entries.size,
                  [](const Entry& a, const Entry& b) { return a.instanceID < b.instanceID; });
        AwakeBucket(bucket, mode);
    }
}

void AwakeQueue::AwakeAllByExecutionOrder(int mode)
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
    {
        Bucket& entries = m_Buckets[bucket];
        if (bucket == kScriptBucket && entries.size > 1)
        {
            struct Keyed
            {
                int order;
                Entry entry;
            };
            // Each order is fetched once before the sort instead of in every comparison. The
            // sorted entries are then copied back, because AwakeBucket reads the bucket itself.
            dynamic_array<Keyed> keyed(kMemTempAllocId);
            keyed.reserve(size_t(entries.size));
            for (int i = 0; i < entries.size; ++i)
                keyed.push_back(Keyed{GetScriptExecutionOrder(entries.entries[i].instanceID), entries.entries[i]});
            std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                if (a.order != b.order)
                    return a.order < b.order;
                // With the same order for all, this alone decides: IDs 4, 9 and 6 wake as 9, 6, 4.
                return a.entry.instanceID > b.entry.instanceID;
            });
            for (int i = 0; i < entries.size; ++i)
                entries.entries[i] = keyed[size_t(i)].entry;
        }
        AwakeBucket(bucket, mode);
    }
}

void AwakeQueue::AwakeBucketAndClear(int bucket, int mode)
{
    AwakeBucket(bucket, mode);
    ClearBucket(bucket);
}

void AwakeQueue::ClearBucket(int bucket)
{
    Bucket& entries = m_Buckets[bucket];
    if (entries.entries != nullptr)
        FreeWithLabel(entries.entries, m_Label);
    // Null, 0 and 0 again, so a second clear frees nothing and a later Add allocates anew. The
    // queued objects themselves are untouched.
    entries = Bucket();
}

void AwakeQueue::Clear()
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        ClearBucket(bucket);
}

int GetScriptExecutionOrder(int instanceID)
{
    // Script behaviours and their scripts are not part of this build, so every
    // object has the default order.
    return 0;
}
