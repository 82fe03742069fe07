#pragma once

#include "Runtime/Core/MemoryLabels.h"

class Object;

// Objects that came into existence together (a file read on the loading
// thread, a scene, an instantiated hierarchy) wait here for their after-load
// call, which then runs in a fixed order of eight buckets: managers, assets,
// rigid bodies, canvases, game objects and components, animators, terrain
// data, script behaviours.
class AwakeQueue
{
public:
    enum
    {
        kBucketCount = 8,
        kManagerBucket = 0,
        kAssetBucket = 1,
        kRigidbodyBucket = 2,
        kCanvasBucket = 3,
        kGameObjectBucket = 4,
        kAnimatorBucket = 5,
        kTerrainDataBucket = 6,
        kScriptBucket = 7
    };

    struct Entry
    {
        Object* object;
        int instanceID;
        int classID;
    };

    explicit AwakeQueue(MemoryLabel label);
    ~AwakeQueue();
    AwakeQueue(const AwakeQueue&) = delete;
    AwakeQueue& operator=(const AwakeQueue&) = delete;

    static int GetBucketForClassID(int classID);

    // Room for n entries in buckets 1 to 7.
    void Reserve(int count);
    void Add(Object& object);
    // Enters every queued object in the instance-ID map, under the
    // object-table lock, and then, once every object of the load can be
    // found, runs each one's load-time repairs (Object::CheckConsistency) in
    // bucket order, before any of them is woken.
    void RegisterObjects();
    // Each bucket in ascending instance-ID order.
    void AwakeAllByInstanceID(int mode);
    // Script behaviours by their scripts' execution order (higher instance ID
    // first within one order); the other buckets in the order of adding.
    void AwakeAllByExecutionOrder(int mode);
    // Wakes one bucket in the order of adding, then empties it.
    void AwakeBucketAndClear(int bucket, int mode);
    void ClearBucket(int bucket);
    void Clear();

    int GetBucketSize(int bucket) const { return m_Buckets[bucket].size; }
    const Entry& GetEntry(int bucket, int index) const { return m_Buckets[bucket].entries[index]; }
    int GetTotalCount() const;

private:
    struct Bucket
    {
        Entry* entries = nullptr;
        int size = 0;
        int capacity = 0;
    };

    void Grow(Bucket& bucket, int capacity);
    void AwakeBucket(int bucket, int mode);

    Bucket m_Buckets[kBucketCount];
    MemoryLabel m_Label;
};

// The script execution order of a queued object (0 for anything that is not a
// script behaviour with a script).
int GetScriptExecutionOrder(int instanceID);
