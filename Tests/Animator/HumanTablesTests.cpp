/*
 * Checks the name, mass and mask tables of the human description, mostly at their edges: the first
 * and last finger entries, indices just past a table, and the bits on either side of the leg
 * range. Bones are looked up by name where a test needs a certain one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Animator/movanta/Human.h"

using namespace movanta::human;

namespace
{
// The match is exact, and callers use the result directly as an index, so the name must be one
// that HumanBoneName returns.
int BoneNamed(const char* name)
{
    for (int i = 0; i < kLastBone; ++i)
    {
        if (std::strcmp(HumanBoneName(i), name) == 0)
            return i;
    }
    return -1;
}
} // namespace

TEST(HumanTables, FingerNamesPastTheirTablesAreTheSideAlone)
{
    std::string name;
    FingerBoneFullName(name, 15, true);
    EXPECT_EQ(name, "Left ");
    FingerMuscleFullName(name, 20, false);
    EXPECT_EQ(name, "Right ");
    // Index 14 is the last of a hand's 15 bones. The earlier text is replaced, not extended.
    FingerBoneFullName(name, 14, false);
    EXPECT_EQ(name, "Right Little Distal");
}

TEST(HumanTables, TheBuiltListsNameEveryMuscleAndBone)
{
    BuildHumanNameLists();
    const std::string* muscles = GetMuscleNameList();
    const std::string* bones = GetBoneNameList();
    ASSERT_NE(muscles, nullptr);
    ASSERT_NE(bones, nullptr);
    // 52 body muscles and 2 * 20 finger muscles make 92; 24 body bones and 2 * 15 finger bones
    // make 54. Left fingers start at 52 and 24, with the right ones after them.
    EXPECT_EQ(int(kMuscleNameCount), 92);
    EXPECT_EQ(int(kBoneNameCount), 54);
    const struct
    {
        const std::string* list;
        int index;
        const char* name;
    } cases[] = {
        {muscles, 52, "Left Thumb 1 Stretched"},
        {muscles, 91, "Right Little 3 Stretched"},
        {bones, 24, "Left Thumb Proximal"},
        {bones, 53, "Right Little Distal"},
        {bones, 0, HumanBoneName(0)},
        {muscles, 51, MuscleName(51)},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.list[test.index], test.name) << test.index;
    // Building again keeps the same lists.
    BuildHumanNameLists();
    EXPECT_EQ(GetMuscleNameList(), muscles);
    // One release is enough after two builds. The pointers taken above must not be read after it.
    ReleaseHumanNameLists();
    EXPECT_EQ(GetMuscleNameList(), nullptr);
}

TEST(HumanTables, DefaultMassesAreSharesOfOne)
{
    // Masses are fractions of the whole body, so the chest's share is about 0.291 and all bones
    // together give 1.
    EXPECT_FLOAT_EQ(HumanBoneDefaultMass(BoneNamed("Chest")), 24.0f / 82.5f);
    EXPECT_EQ(HumanBoneDefaultMass(BoneNamed("LeftEye")), 0.0f);
    float sum = 0;
    for (int i = 0; i < kLastBone; ++i)
        sum += HumanBoneDefaultMass(i);
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    const Human human;
    EXPECT_EQ(human.m_HumanBoneMass[BoneNamed("Chest")], HumanBoneDefaultMass(BoneNamed("Chest")));
    EXPECT_EQ(human.m_HumanBoneIndex[0], -1);
    EXPECT_EQ(human.m_Scale, 1.0f);
    EXPECT_EQ(human.m_ArmTwist, 0.5f);
    EXPECT_EQ(human.m_LegStretch, 0.05f);
}

TEST(HumanTables, TheFullMaskSetsFiftyNineBitsAndLegsNeedAllSixteen)
{
    HumanPoseMask mask;
    HumanPoseMaskFill(mask);
    // 32 bits in word0 and 27 in word1 make the 59.
    EXPECT_EQ(mask.word0, 0xFFFFFFFFu);
    EXPECT_EQ(mask.word1, 0x07FFFFFFu);
    EXPECT_TRUE(HumanPoseMaskHasBothLegs(mask));
    // The legs span both words: bits 19 to 31 are in word0 and 32 to 34 in word1.
    for (int bit = 19; bit <= 34; ++bit)
    {
        HumanPoseMask missing = mask;
        missing.Set(bit, false);
        EXPECT_FALSE(HumanPoseMaskHasBothLegs(missing)) << bit;
    }
    HumanPoseMask others = mask;
    others.Set(18, false);
    others.Set(35, false);
    EXPECT_TRUE(HumanPoseMaskHasBothLegs(others));
}
