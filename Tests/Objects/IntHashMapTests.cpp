#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/IntHashMap.h"

namespace
{
typedef IntHashMap<void*> Map;

void* ValueFor(int key)
{
    return reinterpret_cast<void*>(uintptr_t(key) * 16 + 16);
}

// Two keys whose probes start at the same bucket of a 32-bucket table.
void FindCollidingKeys(int& first, int& second)
{
    first = 2;
    const uint32_t home = HashIntKey(uint32_t(first)) & 31;
    for (second = 4;; second += 2)
    {
        if ((HashIntKey(uint32_t(second)) & 31) == home)
            return;
    }
}
} // namespace

TEST(IntHashMap, ScriptedInsertsAndErasesReuseTombstonesGrowAndNeverShrinkBelow32)
{
    Map map;
    struct Step
    {
        char operation; // 'i' insert keys [from, to) step 2, 'e' erase them
        int from;
        int to;
        uint32_t buckets;
        uint32_t tombstones;
        size_t size;
    };
    const Step script[] = {
        {'i', 0, 32, 32, 0, 16},     // 16 entries fill half of 32 buckets
        {'i', 32, 34, 64, 0, 17},    // the 17th grows the table
        {'e', 0, 24, 64, 12, 5},     // erasing leaves tombstones, no shrink yet
        {'i', 100, 102, 32, 0, 6},   // the next insert shrinks, dropping them
        {'e', 24, 34, 32, 5, 1},     // erase all but one
        {'i', 1000, 3000, 2048, 0, 1001},
        {'e', 1000, 3000, 2048, 1000, 1},
        {'i', 5000, 5002, 32, 0, 2}, // halved repeatedly, stopping at 32
    };
    for (const Step& step : script)
    {
        for (int key = step.from; key < step.to; key += 2)
        {
            if (step.operation == 'i')
                EXPECT_TRUE(map.Insert(key, ValueFor(key))) << key;
            else
                EXPECT_TRUE(map.Erase(key)) << key;
        }
        EXPECT_EQ(map.GetBucketCount(), step.buckets) << step.operation << step.from;
        EXPECT_EQ(map.GetTombstoneCount(), step.tombstones) << step.operation << step.from;
        EXPECT_EQ(map.size(), step.size) << step.operation << step.from;
    }
    EXPECT_EQ(map.Lookup(100), ValueFor(100));
    EXPECT_EQ(map.Lookup(5000), ValueFor(5000));
    EXPECT_EQ(map.Lookup(1000), nullptr);
}

TEST(IntHashMap, InsertingAfterAnEraseReusesTheTombstoneOnItsProbe)
{
    int first, second;
    FindCollidingKeys(first, second);
    Map map;
    map.Insert(first, ValueFor(first));
    const uint32_t used = map.GetUsedSlotCount();
    map.Erase(first);
    EXPECT_EQ(map.GetTombstoneCount(), 1u);

    map.Insert(second, ValueFor(second));
    EXPECT_EQ(map.GetTombstoneCount(), 0u);
    EXPECT_EQ(map.GetUsedSlotCount(), used);
    EXPECT_FALSE(map.Contains(first));
    EXPECT_EQ(map.Lookup(first), nullptr);
    EXPECT_EQ(map.Lookup(second), ValueFor(second));
}

TEST(IntHashMap, LookupFindsKeysBehindTombstonesAndReservedKeysAreRefused)
{
    int first, second;
    FindCollidingKeys(first, second);
    Map map;
    map.Insert(first, ValueFor(first));
    map.Insert(second, ValueFor(second));
    map.Erase(first);
    EXPECT_EQ(map.Lookup(second), ValueFor(second));
    EXPECT_FALSE(map.Erase(first));

    EXPECT_FALSE(map.Insert(Map::kEmptyKey, ValueFor(1)));
    EXPECT_FALSE(map.Insert(Map::kDeletedKey, ValueFor(1)));
    EXPECT_EQ(map.size(), 1u);
}

TEST(IntHashMap, InsertOfAnExistingKeyReplacesItsValue)
{
    Map map;
    EXPECT_TRUE(map.Insert(10, ValueFor(10)));
    EXPECT_FALSE(map.Insert(10, ValueFor(11)));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.Lookup(10), ValueFor(11));
}

TEST(IntHashMap, IterationVisitsLiveEntriesOnly)
{
    Map map;
    for (int key = 2; key <= 20; key += 2)
        map.Insert(key, ValueFor(key));
    map.Erase(4);
    map.Erase(12);
    int count = 0;
    int sum = 0;
    map.ForEach([&](int key, void* value) {
        EXPECT_EQ(value, ValueFor(key));
        ++count;
        sum += key;
    });
    EXPECT_EQ(count, 8);
    EXPECT_EQ(sum, 110 - 16);
}

// The instance-ID map's size: its blocks of buckets are set up only where keys
// land, and a scan still visits the entries in bucket order.
TEST(IntHashMap, ALargeSparseTableFindsItsKeysAndVisitsThemInBucketOrder)
{
    const uint32_t buckets = 131072;
    Map map(buckets);
    std::map<uint32_t, int> byHome;
    for (int key = 2; byHome.size() < 60; key += 2)
    {
        if (byHome.emplace(HashIntKey(uint32_t(key)) & (buckets - 1), key).second)
            map.Insert(key, ValueFor(key));
    }
    // Absent keys whose probes run into blocks that never held a key.
    for (int key = 1; key < 400; key += 2)
    {
        EXPECT_EQ(map.Lookup(key), nullptr) << key;
        EXPECT_FALSE(map.Contains(key)) << key;
    }
    std::vector<int> expected;
    for (const auto& entry : byHome)
        expected.push_back(entry.second);
    std::vector<int> visited;
    map.ForEach([&](int key, void* value) {
        EXPECT_EQ(value, ValueFor(key));
        visited.push_back(key);
    });
    EXPECT_EQ(visited, expected);

    // Erasing every other key, then an insert: the table shrinks as before
    // and keeps what is left.
    for (size_t i = 0; i < expected.size(); i += 2)
        EXPECT_TRUE(map.Erase(expected[i]));
    map.Insert(1, ValueFor(1));
    EXPECT_EQ(map.GetBucketCount(), 128u);
    EXPECT_EQ(map.GetTombstoneCount(), 0u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(map.Lookup(expected[i]), i % 2 == 0 ? nullptr : ValueFor(expected[i])) << expected[i];
    EXPECT_EQ(map.Lookup(1), ValueFor(1));
    EXPECT_EQ(map.size(), expected.size() / 2 + 1);
}

namespace
{
struct GrowingWriter
{
    Map* map;
    int count;
};

int GrowFromAnotherThread(void* data)
{
    GrowingWriter* writer = static_cast<GrowingWriter*>(data);
    for (int i = 0; i < writer->count; ++i)
    {
        const int key = 1000 + 2 * i;
        writer->map->Insert(key, ValueFor(key));
    }
    return 0;
}
} // namespace

// The owner's lock orders the writers; here a single writer grows the table
// many times while this thread keeps reading without a lock.
TEST(IntHashMap, UnlockedReaderKeepsFindingEntriesWhileAnotherThreadRehashes)
{
    Map map;
    map.SetKeepReplacedStorage(true);
    for (int key = 2; key <= 40; key += 2)
        map.Insert(key, ValueFor(key));

    GrowingWriter writer{&map, 20000};
    Thread thread;
    thread.Run(GrowFromAnotherThread, &writer);
    int misses = 0;
    while (thread.IsRunning())
    {
        for (int key = 2; key <= 40; key += 2)
            misses += map.Lookup(key) != ValueFor(key);
    }
    thread.WaitForExit(false);
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(map.size(), 20020u);
    map.FreeReplacedStorage();
    EXPECT_EQ(map.Lookup(1000 + 2 * 19999), ValueFor(1000 + 2 * 19999));
}
