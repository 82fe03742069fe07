#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/MemoryManager.h"

// Robert Jenkins' 32-bit integer mix: keys that differ in one bit land far
// apart, so sequential instance IDs spread over the table.
inline uint32_t HashIntKey(uint32_t a)
{
    a = (a + 0x7ed55d16u) + (a << 12);
    a = (a ^ 0xc761c23cu) ^ (a >> 19);
    a = (a + 0x165667b1u) + (a << 5);
    a = (a + 0xd3a2646cu) ^ (a << 9);
    a = (a + 0xfd7046c5u) + (a << 3);
    a = (a ^ 0xb55a4f09u) ^ (a >> 16);
    return a;
}

// Open-addressing hash map from int keys to a pointer-sized value, probed in
// triangular steps. Keys -1 (empty) and -2 (erased) are reserved.
//
// One thread may look keys up without a lock while another thread, holding
// the owner's lock, inserts or erases: slots are published with release
// stores, and a rehash builds the new storage completely before it is
// swapped in. With SetKeepReplacedStorage(true) the storage a rehash replaces
// stays allocated until FreeReplacedStorage, which the owner calls at a point
// where no unlocked reader can be inside the map.
//
// The buckets are set up in blocks of 64 as keys first land in them: a block
// whose ready bit is clear reads as empty and is never touched, so a large,
// sparsely used table costs neither the filling of all its buckets nor their
// pages, and iteration skips the blocks that never held a key.
template <class V>
class IntHashMap
{
public:
    enum : int
    {
        kEmptyKey = -1,
        kDeletedKey = -2
    };
    enum : uint32_t
    {
        kMinBucketCount = 32
    };

    struct Bucket
    {
        int key;
        V value;
    };

    explicit IntHashMap(uint32_t bucketCount = kMinBucketCount, MemoryLabel label = MemoryLabel(kMemSTLId))
        : m_Label(label)
    {
        m_Table.store(CreateTable(RoundBucketCount(bucketCount)), std::memory_order_relaxed);
        ResetCounters(0);
    }

    ~IntHashMap()
    {
        FreeReplacedStorage();
        FreeWithLabel(m_Table.load(std::memory_order_relaxed), m_Label);
    }

    IntHashMap(const IntHashMap&) = delete;
    IntHashMap& operator=(const IntHashMap&) = delete;

    // The value stored for key, or a null value when the key is absent.
    V Lookup(int key) const
    {
        const Table* table = m_Table.load(std::memory_order_acquire);
        const uint32_t mask = table->bucketCount - 1;
        uint32_t pos = HashIntKey(uint32_t(key)) & mask;
        for (uint32_t step = 1;; ++step)
        {
            if (!IsBlockReady(table, pos))
                return V();
            const Bucket& bucket = table->buckets[pos];
            const int k = LoadKey(bucket);
            if (k == key)
                return std::atomic_ref<V>(const_cast<V&>(bucket.value)).load(std::memory_order_relaxed);
            if (k == kEmptyKey)
                return V();
            pos = (pos + step) & mask;
        }
    }

    bool Contains(int key) const
    {
        bool found;
        FindPosition(m_Table.load(std::memory_order_acquire), key, found);
        return found;
    }

    // Stores value under key; an existing entry is overwritten. Returns true
    // when the key was new.
    bool Insert(int key, V value)
    {
        if (key == kEmptyKey || key == kDeletedKey)
            return false;

        bool found;
        uint32_t pos = FindPosition(m_Table.load(std::memory_order_relaxed), key, found);
        if (found)
        {
            StoreSlot(m_Table.load(std::memory_order_relaxed)->buckets[pos], key, value);
            return false;
        }

        bool rehashed = false;
        const uint32_t bucketCount = GetBucketCount();
        if (m_ConsiderShrink && m_Size < m_ShrinkThreshold && bucketCount > kMinBucketCount)
        {
            uint32_t newCount = bucketCount / 2;
            while (newCount > kMinBucketCount && m_Size < newCount / 5)
                newCount /= 2;
            Rehash(newCount);
            rehashed = true;
        }
        if (m_Used + 1 > m_GrowThreshold)
        {
            if (SmallestCountHolding(m_Used + 1) > GetBucketCount())
            {
                Rehash(SmallestCountHolding(m_Size + 1));
                rehashed = true;
            }
        }
        Table* table = m_Table.load(std::memory_order_relaxed);
        if (rehashed)
            pos = FindPosition(table, key, found);

        MakeBlockReady(table, pos);
        if (table->buckets[pos].key == kDeletedKey)
            --m_Tombstones;
        else
            ++m_Used;
        ++m_Size;
        StoreSlot(table->buckets[pos], key, value);
        return true;
    }

    // Leaves a tombstone; returns false when the key was absent.
    bool Erase(int key)
    {
        bool found;
        Table* table = m_Table.load(std::memory_order_relaxed);
        const uint32_t pos = FindPosition(table, key, found);
        if (!found)
            return false;
        StoreSlot(table->buckets[pos], kDeletedKey, V());
        ++m_Tombstones;
        --m_Size;
        m_ConsiderShrink = true;
        return true;
    }

    // Visits (key, value) of every live entry in bucket order.
    template <class F>
    void ForEach(F&& visit) const
    {
        const Table* table = m_Table.load(std::memory_order_acquire);
        ForEachReadyBucket(table,
                           [&](const Bucket& bucket)
                           {
                               const int k = LoadKey(bucket);
                               if (k != kEmptyKey && k != kDeletedKey)
                                   visit(k, std::atomic_ref<V>(const_cast<V&>(bucket.value))
                                                .load(std::memory_order_relaxed));
                           });
    }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    uint32_t GetBucketCount() const { return m_Table.load(std::memory_order_relaxed)->bucketCount; }
    // Live entries plus tombstones.
    uint32_t GetUsedSlotCount() const { return m_Used; }
    uint32_t GetTombstoneCount() const { return m_Tombstones; }

    void SetKeepReplacedStorage(bool keep) { m_KeepReplaced = keep; }
    void FreeReplacedStorage()
    {
        while (m_Replaced != nullptr)
        {
            Table* next = m_Replaced->nextReplaced;
            FreeWithLabel(m_Replaced, m_Label);
            m_Replaced = next;
        }
    }

private:
    enum : uint32_t
    {
        kBlockShift = 6,
        kBlockBuckets = 1u << kBlockShift
    };

    struct Table
    {
        uint32_t bucketCount;
        Table* nextReplaced;
        // One bit a block of buckets, after the buckets in the same
        // allocation; set (with release) once the block's buckets are empty.
        uint64_t* readyBlocks;
        Bucket buckets[1];
    };

    static uint32_t BlockCount(uint32_t bucketCount) { return (bucketCount + kBlockBuckets - 1) >> kBlockShift; }
    static uint32_t BlockWordCount(uint32_t bucketCount) { return (BlockCount(bucketCount) + 63) / 64; }

    static uint64_t LoadReadyWord(const Table* table, uint32_t word)
    {
        return std::atomic_ref<uint64_t>(table->readyBlocks[word]).load(std::memory_order_acquire);
    }

    static bool IsBlockReady(const Table* table, uint32_t pos)
    {
        const uint32_t block = pos >> kBlockShift;
        return (LoadReadyWord(table, block / 64) >> (block % 64)) & 1u;
    }

    // Only the writer, which holds the owner's lock, sets blocks up: the
    // buckets are emptied before the bit that lets readers in is published.
    static void MakeBlockReady(Table* table, uint32_t pos)
    {
        if (IsBlockReady(table, pos))
            return;
        const uint32_t block = pos >> kBlockShift;
        const uint32_t first = block << kBlockShift;
        const uint32_t end = first + kBlockBuckets < table->bucketCount ? first + kBlockBuckets : table->bucketCount;
        for (uint32_t i = first; i < end; ++i)
        {
            table->buckets[i].key = kEmptyKey;
            table->buckets[i].value = V();
        }
        std::atomic_ref<uint64_t>(table->readyBlocks[block / 64])
            .fetch_or(uint64_t(1) << (block % 64), std::memory_order_release);
    }

    // Visits the buckets of every ready block in bucket order.
    template <class F> static void ForEachReadyBucket(const Table* table, F&& visit)
    {
        const uint32_t words = BlockWordCount(table->bucketCount);
        for (uint32_t word = 0; word < words; ++word)
        {
            for (uint64_t bits = LoadReadyWord(table, word); bits != 0; bits &= bits - 1)
            {
                const uint32_t first = (word * 64 + uint32_t(__builtin_ctzll(bits))) << kBlockShift;
                const uint32_t end =
                    first + kBlockBuckets < table->bucketCount ? first + kBlockBuckets : table->bucketCount;
                for (uint32_t i = first; i < end; ++i)
                    visit(table->buckets[i]);
            }
        }
    }

    static int LoadKey(const Bucket& bucket)
    {
        return std::atomic_ref<int>(const_cast<int&>(bucket.key)).load(std::memory_order_acquire);
    }

    // The value goes first so that a reader that sees the key also sees it.
    static void StoreSlot(Bucket& bucket, int key, V value)
    {
        std::atomic_ref<V>(bucket.value).store(value, std::memory_order_relaxed);
        std::atomic_ref<int>(bucket.key).store(key, std::memory_order_release);
    }

    static uint32_t RoundBucketCount(uint32_t count)
    {
        uint32_t result = kMinBucketCount;
        while (result < count)
            result *= 2;
        return result;
    }

    // The smallest power of two from 32 whose half exceeds entries.
    static uint32_t SmallestCountHolding(uint32_t entries)
    {
        uint32_t count = kMinBucketCount;
        while (count / 2 <= entries)
            count *= 2;
        return count;
    }

    Table* CreateTable(uint32_t bucketCount)
    {
        const size_t bucketBytes = offsetof(Table, buckets) + size_t(bucketCount) * sizeof(Bucket);
        const size_t readyOffset = (bucketBytes + alignof(uint64_t) - 1) / alignof(uint64_t) * alignof(uint64_t);
        const size_t bytes = readyOffset + size_t(BlockWordCount(bucketCount)) * sizeof(uint64_t);
        Table* table = static_cast<Table*>(MallocWithLabel(bytes, alignof(Table), m_Label, kAllocateOptionNone,
                                                           __FILE__, __LINE__));
        table->bucketCount = bucketCount;
        table->nextReplaced = nullptr;
        table->readyBlocks = reinterpret_cast<uint64_t*>(reinterpret_cast<char*>(table) + readyOffset);
        for (uint32_t word = 0; word < BlockWordCount(bucketCount); ++word)
            table->readyBlocks[word] = 0;
        return table;
    }

    // Returns the slot of key (found) or the slot a new key takes: the first
    // tombstone passed, else the empty slot the search stopped at.
    static uint32_t FindPosition(const Table* table, int key, bool& found)
    {
        const uint32_t mask = table->bucketCount - 1;
        uint32_t pos = HashIntKey(uint32_t(key)) & mask;
        uint32_t firstTombstone = UINT32_MAX;
        for (uint32_t step = 1;; ++step)
        {
            const int k = IsBlockReady(table, pos) ? LoadKey(table->buckets[pos]) : int(kEmptyKey);
            if (k == key)
            {
                found = true;
                return pos;
            }
            if (k == kEmptyKey)
            {
                found = false;
                return firstTombstone != UINT32_MAX ? firstTombstone : pos;
            }
            if (k == kDeletedKey && firstTombstone == UINT32_MAX)
                firstTombstone = pos;
            pos = (pos + step) & mask;
        }
    }

    void ResetCounters(uint32_t liveEntries)
    {
        const uint32_t bucketCount = GetBucketCount();
        m_Size = liveEntries;
        m_Used = liveEntries;
        m_Tombstones = 0;
        m_GrowThreshold = bucketCount / 2;
        m_ShrinkThreshold = bucketCount / 5;
        m_ConsiderShrink = false;
    }

    // Rebuilds the table without tombstones.
    void Rehash(uint32_t bucketCount)
    {
        Table* oldTable = m_Table.load(std::memory_order_relaxed);
        Table* newTable = CreateTable(bucketCount);
        ForEachReadyBucket(oldTable,
                           [&](const Bucket& bucket)
                           {
                               if (bucket.key == kEmptyKey || bucket.key == kDeletedKey)
                                   return;
                               bool found;
                               const uint32_t pos = FindPosition(newTable, bucket.key, found);
                               MakeBlockReady(newTable, pos);
                               newTable->buckets[pos] = bucket;
                           });
        m_Table.store(newTable, std::memory_order_release);
        if (m_KeepReplaced)
        {
            oldTable->nextReplaced = m_Replaced;
            m_Replaced = oldTable;
        }
        else
        {
            FreeWithLabel(oldTable, m_Label);
        }
        ResetCounters(m_Size);
    }

    std::atomic<Table*> m_Table;
    MemoryLabel m_Label;
    uint32_t m_Size;
    uint32_t m_Used;
    uint32_t m_Tombstones;
    uint32_t m_GrowThreshold;
    uint32_t m_ShrinkThreshold;
    bool m_ConsiderShrink;
    bool m_KeepReplaced = false;
    Table* m_Replaced = nullptr;
};
