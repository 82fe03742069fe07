/*
 * Pins a name's ID to zlib's CRC-32 of its bytes without the terminator, then checks that the
 * shared table of well-known names carries the same IDs, also when two threads ask for it at once.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <thread>

#include "Runtime/Animator/movanta/NameID.h"

using namespace movanta;

TEST(NameID, IsTheCrc32OfTheNameBytes)
{
    // CRC-32 over no bytes is 0, so an empty name's ID is 0.
    EXPECT_EQ(NameToID(""), 0u);
    for (const char* name : {"GravityWeight", "Base Layer.Idle", "Speed"})
        EXPECT_EQ(NameToID(name), crc32(0, reinterpret_cast<const Bytef*>(name), uInt(std::strlen(name)))) << name;
    // A literal value catches a change that altered both sides of the comparison above.
    EXPECT_EQ(NameToID("GravityWeight"), 0x7D7FBE84u);
}

TEST(NameID, TheWellKnownTableHoldsEachNamesID)
{
    EXPECT_EQ(NameTableID(kGravityWeightNameIndex), NameToID("GravityWeight"));
    EXPECT_STREQ(GetNameIDTableEntry(0).name, "T");
    EXPECT_STREQ(GetNameIDTableEntry(kNameIDTableSize - 1).name, "DynamicCurve");
    for (int i = 0; i < kNameIDTableSize; ++i)
        EXPECT_EQ(GetNameIDTableEntry(i).id, NameToID(GetNameIDTableEntry(i).name)) << i;
}

TEST(NameID, ThreadsAskingFirstGetOneTable)
{
    uint32_t ids[2] = {};
    const NameIDEntry* entries[2] = {};
    std::thread a([&] {
        ids[0] = NameTableID(kGravityWeightNameIndex);
        entries[0] = &GetNameIDTableEntry(0);
    });
    std::thread b([&] {
        ids[1] = NameTableID(kGravityWeightNameIndex);
        entries[1] = &GetNameIDTableEntry(0);
    });
    a.join();
    b.join();
    EXPECT_EQ(ids[0], 0x7D7FBE84u);
    EXPECT_EQ(ids[0], ids[1]);
    // Equal addresses, not just equal contents, show one shared table.
    EXPECT_EQ(entries[0], entries[1]);
}
