/*
 * The tests pin down how the two kinds of object reference turn an instance ID into an object. A
 * PPtr starts as a tagged ID, and its first Resolve overwrites that word with the object's
 * address, or with zero when nothing fits. A LivePPtr keeps its ID instead, so it notices an
 * object that is destroyed later. Both give null for an object that is gone or not of the
 * requested class.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Objects/LivePPtr.h"
#include "Runtime/Objects/PPtr.h"
#include "Tests/Objects/ObjectTestClasses.h"
#include "Tests/Objects/ObjectTestEnvironment.h"

using namespace ObjectsTests;

TEST(PPtr, AnUnknownIDResolvesToNullOnceAndCachesNothingStale)
{
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(-999998);
    // Bit 0 marks a word that still holds an ID. The cast through uint32_t stops sign extension on
    // 64-bit: -999998 becomes 4293967298, and the mark makes it 4293967299.
    EXPECT_EQ(reference.GetWord(), uintptr_t(uint32_t(-999998)) | 1u);
    EXPECT_EQ(reference.GetInstanceID(), -999998);
    EXPECT_EQ(reference.Resolve(), nullptr);
    // The failed lookup has erased the ID, so the reference is now an ordinary null.
    EXPECT_EQ(reference.GetWord(), 0u);
    EXPECT_EQ(reference.GetInstanceID(), 0);
    EXPECT_EQ(reference.Resolve(), nullptr);

    // A null reference as a reader leaves it: ID 0 with bit 0 set.
    PPtr<Object> readNull = PPtr<Object>::FromInstanceID(0);
    EXPECT_EQ(readNull.GetWord(), 1u);
    EXPECT_EQ(readNull.Resolve(), nullptr);
    EXPECT_EQ(readNull.GetWord(), 0u);
}

TEST(PPtr, ALiveObjectResolvesOnceAndThenIsAPlainPointer)
{
    AudioClip* clip = CreateTestObject<AudioClip>();
    PPtr<AudioClip> reference = PPtr<AudioClip>::FromInstanceID(clip->GetInstanceID());
    EXPECT_EQ(reference.GetInstanceID(), clip->GetInstanceID());
    EXPECT_EQ(reference.Resolve(), clip);
    // The word holds the address of the Object base, hence the cast before the comparison. From
    // here the reference would dangle once the clip is deleted.
    EXPECT_EQ(reference.GetWord(), reinterpret_cast<uintptr_t>(static_cast<Object*>(clip)));
    EXPECT_EQ(reference.GetInstanceID(), clip->GetInstanceID());
    EXPECT_STREQ(reference->GetName(), "");

    PPtr<AudioClip> direct(clip);
    EXPECT_EQ(direct.Resolve(), clip);
    DeleteObject(clip);
}

TEST(PPtr, AnObjectGoneBeforeResolutionOrOfAnotherClassGivesNull)
{
    AudioClip* clip = CreateTestObject<AudioClip>();
    PPtr<AudioClip> gone = PPtr<AudioClip>::FromInstanceID(clip->GetInstanceID());
    DeleteObject(clip);
    EXPECT_EQ(gone.Resolve(), nullptr);

    AudioSource* source = CreateTestObject<AudioSource>();
    PPtr<AudioClip> mismatched = PPtr<AudioClip>::FromInstanceID(source->GetInstanceID());
    EXPECT_EQ(mismatched.Resolve(), nullptr);
    PPtr<AudioBehaviour> matching = PPtr<AudioBehaviour>::FromInstanceID(source->GetInstanceID());
    EXPECT_EQ(matching.Resolve(), source);
    DeleteObject(source);
}

TEST(PPtr, DereferenceOfZeroAndOfUnloadableIDsIsNull)
{
    EXPECT_EQ(DereferencePPtr(0), nullptr);
    EXPECT_EQ(DereferencePPtr(424246), nullptr);
    EXPECT_EQ(DereferencePPtr(-424246), nullptr);
}

TEST(PPtr, TheTypeNameIsBuiltOnceFromTheClassName)
{
    const char* name = PPtr<AudioClip>::GetTypeString();
    EXPECT_STREQ(name, "PPtr<AudioClip>");
    // Comparing the pointers, not the text, shows that the second call returns the same stored
    // string.
    EXPECT_EQ(PPtr<AudioClip>::GetTypeString(), name);
    EXPECT_STREQ(PPtr<Object>::GetTypeString(), "PPtr<Object>");
}

// A live reference looks its object up at every use: a destroy between two
// uses makes it none, and an ID that names an object of another class is
// none too.
TEST(LivePPtr, ADestroyBetweenTwoUsesMakesItNone)
{
    AudioClip* clip = CreateTestObject<AudioClip>();
    LivePPtr<AudioClip> reference(clip);
    EXPECT_EQ(reference.GetInstanceID(), clip->GetInstanceID());
    EXPECT_EQ(reference.Resolve(), clip);
    EXPECT_EQ(static_cast<AudioClip*>(reference), clip);
    DeleteObject(clip);
    EXPECT_EQ(reference.Resolve(), nullptr);
    // Unlike a PPtr, the failed lookup leaves the ID in place.
    EXPECT_NE(reference.GetInstanceID(), 0);

    AudioSource* source = CreateTestObject<AudioSource>();
    EXPECT_EQ(LivePPtr<AudioClip>::FromInstanceID(source->GetInstanceID()).Resolve(), nullptr);
    EXPECT_EQ(LivePPtr<AudioBehaviour>::FromInstanceID(source->GetInstanceID()).Resolve(), source);
    EXPECT_EQ(LivePPtr<AudioClip>(nullptr).Resolve(), nullptr);
    DeleteObject(source);
}
