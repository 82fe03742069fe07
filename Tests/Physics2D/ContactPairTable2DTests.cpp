#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

#include "Runtime/Physics2D/ContactPairTable2D.h"

namespace
{
// Keys shaped like the listener's: two even instance IDs, the lower first.
uint64_t Key(int i)
{
    return (uint64_t(uint32_t(2 * i)) << 32) | uint32_t(2 * i + 1000);
}

TEST(ContactPairTable2D, GrowsPastHalfFullAndShrinksBelowAFifthNeverUnder32Slots)
{
    ContactPairTable2D table;
    EXPECT_EQ(table.GetSlotCount(), 32);
    const struct
    {
        int entries;
        int slots;
    } growth[] = { { 16, 32 }, { 17, 64 }, { 32, 64 }, { 33, 128 }, { 200, 512 } };
    int inserted = 0;
    for (const auto& row : growth)
    {
        for (; inserted < row.entries; ++inserted)
        {
            bool isNew = false;
            table.FindOrInsert(Key(inserted), isNew).touchCount = inserted;
            EXPECT_TRUE(isNew);
        }
        EXPECT_EQ(table.GetEntryCount(), row.entries);
        EXPECT_EQ(table.GetSlotCount(), row.slots) << row.entries << " entries";
    }
    for (int i = 0; i < inserted; ++i)
    {
        ContactRecord2D* record = table.Find(Key(i));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->touchCount, i);
    }
    bool isNew = true;
    EXPECT_EQ(table.FindOrInsert(Key(7), isNew).touchCount, 7);
    EXPECT_FALSE(isNew);

    // Each erase that leaves fewer than a fifth halves the slots: 512 at 103
    // entries, 256 at 102, 128 at 51.
    for (int i = 0; i < 97; ++i)
        table.Erase(Key(i));
    EXPECT_EQ(table.GetSlotCount(), 512);
    table.Erase(Key(97));
    EXPECT_EQ(table.GetSlotCount(), 256);
    for (int i = 98; i < 150; ++i)
        table.Erase(Key(i));
    EXPECT_EQ(table.GetEntryCount(), 50);
    EXPECT_EQ(table.GetSlotCount(), 128);
    for (int i = 150; i < 200; ++i)
        table.Erase(Key(i));
    EXPECT_EQ(table.GetEntryCount(), 0);
    EXPECT_EQ(table.GetSlotCount(), 32);
    EXPECT_EQ(table.Find(Key(160)), nullptr);
}

TEST(ContactPairTable2D, AWalkThatErasesVisitsEveryEntryOnceAndShrinksAfterwards)
{
    ContactPairTable2D table;
    for (int i = 0; i < 60; ++i)
    {
        bool isNew = false;
        table.FindOrInsert(Key(i), isNew).touchCount = i;
    }
    ASSERT_EQ(table.GetSlotCount(), 128);
    std::set<int> visited;
    for (int slot = 0; slot < table.GetSlotCount(); ++slot)
    {
        if (!table.IsEntry(slot))
            continue;
        const int value = table.GetEntry(slot).touchCount;
        EXPECT_TRUE(visited.insert(value).second);
        if (value % 10 != 0)
            table.EraseAt(slot);
    }
    EXPECT_EQ(visited.size(), 60u);
    EXPECT_EQ(table.GetSlotCount(), 128) << "no rehash during the walk";
    table.ShrinkIfSparse();
    EXPECT_EQ(table.GetSlotCount(), 32);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(table.Find(Key(i)) != nullptr, i % 10 == 0) << i;
    // Erased slots are reused without losing the entries probed past them.
    for (int i = 100; i < 110; ++i)
    {
        bool isNew = false;
        table.FindOrInsert(Key(i), isNew);
        EXPECT_TRUE(isNew);
    }
    for (int i = 0; i < 60; i += 10)
        EXPECT_NE(table.Find(Key(i)), nullptr) << i;
    EXPECT_EQ(table.GetEntryCount(), 16);
}
} // namespace

TEST(ContactPairTable2D, PairsComingAndGoingAtOneSizeKeepEveryEntryAndNoStaleOne)
{
    // Ten pairs at a time, one leaving and a new one coming each round, so
    // that erased markers pile up and are cleared again and again at 32
    // slots; walks erasing by slot clear them too.
    ContactPairTable2D table;
    std::set<int> live;
    for (int i = 0; i < 10; ++i)
    {
        bool isNew = false;
        table.FindOrInsert(Key(i), isNew).touchCount = i;
        live.insert(i);
    }
    for (int round = 0; round < 300; ++round)
    {
        const int gone = round;
        const int coming = round + 10;
        if (round % 3 == 0)
        {
            for (int slot = 0; slot < table.GetSlotCount(); ++slot)
                if (table.IsEntry(slot) && table.GetEntry(slot).touchCount == gone)
                    table.EraseAt(slot);
            table.ShrinkIfSparse();
        }
        else
        {
            table.Erase(Key(gone));
        }
        live.erase(gone);
        bool isNew = false;
        ContactRecord2D& record = table.FindOrInsert(Key(coming), isNew);
        ASSERT_TRUE(isNew) << "round " << round;
        EXPECT_EQ(record.state, 0) << "a new entry starts zeroed, round " << round;
        EXPECT_EQ(record.touchCount, 0) << "round " << round;
        record.touchCount = coming;
        live.insert(coming);
        ASSERT_EQ(table.GetEntryCount(), 10);
        ASSERT_EQ(table.GetSlotCount(), 32);
    }
    int entries = 0;
    for (int slot = 0; slot < table.GetSlotCount(); ++slot)
    {
        if (!table.IsEntry(slot))
            continue;
        ++entries;
        EXPECT_EQ(live.count(table.GetEntry(slot).touchCount), 1u) << table.GetEntry(slot).touchCount;
    }
    EXPECT_EQ(entries, 10);
    for (int i : live)
    {
        const ContactRecord2D* record = table.Find(Key(i));
        ASSERT_NE(record, nullptr) << i;
        EXPECT_EQ(record->touchCount, i);
    }
    EXPECT_EQ(table.Find(Key(5)), nullptr);
}

TEST(ContactPairTable2D, AFullTableUnderRandomChurnFindsExactlyThePairsAlive)
{
    // Kept just under half full at 32 slots, the probe runs are long and
    // wrap past the last slot, markers are cleared again and again, and
    // every erase moves another pair's record. After every change each key
    // of the pool is looked up against a plain map.
    ContactPairTable2D table;
    std::map<uint64_t, int> live;
    uint32_t random = 12345u;
    auto next = [&random]()
    {
        random ^= random << 13;
        random ^= random >> 17;
        random ^= random << 5;
        return random;
    };
    for (int round = 0; round < 4000; ++round)
    {
        uint64_t key = Key(int(next() % 40));
        // At 16 entries the lowest key leaves, so the table never grows.
        const bool full = live.size() >= 16;
        if (full)
            key = live.begin()->first;
        if (full || (live.count(key) != 0 && next() % 2 == 0))
        {
            table.Erase(key);
            live.erase(key);
        }
        else
        {
            bool isNew = false;
            ContactRecord2D& record = table.FindOrInsert(key, isNew);
            ASSERT_EQ(isNew, live.count(key) == 0) << "round " << round;
            record.touchCount = round;
            live[key] = round;
        }
        ASSERT_EQ(table.GetEntryCount(), int(live.size())) << "round " << round;
        ASSERT_EQ(table.GetSlotCount(), 32) << "round " << round;
        for (int i = 0; i < 40; ++i)
        {
            const ContactRecord2D* record = table.Find(Key(i));
            const auto found = live.find(Key(i));
            ASSERT_EQ(record != nullptr, found != live.end()) << "key " << i << ", round " << round;
            if (record != nullptr)
            {
                ASSERT_EQ(record->touchCount, found->second) << "key " << i << ", round " << round;
            }
        }
    }
}
