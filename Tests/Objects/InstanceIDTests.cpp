/*
 * Checks how objects get their instance IDs, how they enter and leave the ID map, and how lookups
 * behave on the main thread and on others. The exact start of the ID sequence can be seen only in
 * a process without earlier objects, so that check runs in a child process and reports through its
 * exit code. The remaining tests share one process and its object table, which is why they delete
 * the objects they make: some of them count the live objects of a class.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/IntHashMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/ObjectTestClasses.h"
#include "Tests/Objects/ObjectTestEnvironment.h"

using namespace ObjectsTests;

namespace
{
// Counts failed checks in the child process, where it decides the exit code.
int gFailures = 0;

// Prints the failure and carries on, so one run of the child reports each check that fails.
void Check(bool condition, const char* what)
{
    if (!condition)
    {
        std::fprintf(stderr, "failed: %s\n", what);
        ++gFailures;
    }
}

// Runs in a fresh process, where no object has been made yet.
void CheckRuntimeInstanceIDSequence()
{
    Object* first = CreateTestObject<AudioSource>();
    Object* second = CreateTestObject<AudioSource>();
    Object* third = CreateTestObject<AudioListener>();
    Check(first->GetInstanceID() == -12, "first ID is -12");
    Check(second->GetInstanceID() == -14, "second ID is -14");
    Check(third->GetInstanceID() == -16, "third ID is -16");

    // Starts non-empty so that the later empty check proves the load cleared it.
    std::string error = "not run";
    {
        EngineLogCapture capture;
        LoadGlobalManagers(error, "mainData");
        Check(capture.ConsoleCount("Loading manager failed, creating from code 11\n") == 1,
              "the audio manager is created from code with its message");
        Check(capture.ConsoleCount("Loading manager failed, creating from code 19\n") == 1,
              "the 2D physics settings are created from code with their message");
    }
    Check(error.empty(), "loading the global managers succeeds");
    GameManager* audioManager = GetManagerPtrByIndex(kAudioManagerSlot);
    // Check does not stop on failure, so the null test has to come before each use of the pointer.
    Check(audioManager != nullptr && audioManager->GetClassID() == ClassID::AudioManager,
          "slot 3 holds the audio manager");
    Check(audioManager != nullptr && std::string(audioManager->GetName()) == "AudioManager",
          "a manager created from code is named after its class");

    // Loading the managers moves the sequence far down: the IDs before it were -12, -14 and -16,
    // and the next object gets -10002.
    Object* afterManagers = CreateTestObject<AudioSource>();
    Check(afterManagers->GetInstanceID() == -10002, "the first ID after the managers is -10002");
    // The death test expects the process to exit here; returning normally would count as a
    // failure.
    std::exit(gFailures == 0 ? 0 : 1);
}

// Empties the list as well, so no pointers to deleted objects stay behind.
void DeleteAll(std::vector<Object*>& objects)
{
    for (Object* object : objects)
        DeleteObject(object);
    objects.clear();
}
} // namespace

TEST(InstanceIDDeathTest, FirstIDsAreMinus12Minus14Minus16AndMinus10002AfterTheGlobalManagersLoad)
{
    // This style starts the test program anew for the child instead of continuing from a fork, so
    // objects made by earlier tests cannot shift the IDs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckRuntimeInstanceIDSequence(), ::testing::ExitedWithCode(0), "");
}

// Compares the two IDs with each other instead of with fixed numbers, because earlier tests in the
// process may have used up part of the sequence.
TEST(InstanceID, RunTimeIDsAreNegativeEvenAndDescendByTwo)
{
    Object* a = CreateTestObject<AudioSource>();
    Object* b = CreateTestObject<AudioSource>();
    EXPECT_LT(a->GetInstanceID(), 0);
    EXPECT_EQ(a->GetInstanceID() % 2, 0);
    EXPECT_EQ(b->GetInstanceID(), a->GetInstanceID() - 2);
    EXPECT_EQ(FindObjectForInstanceID(a->GetInstanceID()), a);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(CreateObjectByClassID, UnregisteredAndAbstractClassesGiveNull)
{
    const int classIDs[] = {ClassID::Object, ClassID::NamedObject, ClassID::AudioBehaviour, ClassID::GameManager,
                            ClassID::Joint, kOrphanClassID, 9999, -1};
    for (int classID : classIDs)
        EXPECT_EQ(Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault), nullptr)
            << classID;
}

TEST(CreateObjectByClassID, TheObjectCarriesItsClassIDLabelAndHeapBit)
{
    Object* object = Object::CreateObjectByClassID(ClassID::AudioSource, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassID(), ClassID::AudioSource);
    EXPECT_EQ(object->GetStoredClassID(), ClassID::AudioSource);
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_TRUE(object->IsHeapOwned());
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_EQ(object->GetHideFlags(), 0);
    DeleteObject(object);

    // The per-thread stack allocator is not a heap allocator.
    Object* temporary =
        Object::CreateObjectByClassID(ClassID::AudioSource, 0, kMemTempAlloc, kCreateObjectDefault);
    EXPECT_FALSE(temporary->IsHeapOwned());
    DeleteObject(temporary);
}

TEST(CreateObjectByClassID, GivenInstanceIDsEnterTheMapAsTheModeSays)
{
    Object* registered = Object::CreateObjectByClassID(ClassID::AudioSource, 5000, kMemBaseObject,
                                                       kCreateObjectDefault);
    EXPECT_EQ(FindObjectForInstanceID(5000), registered);
    EXPECT_EQ(registered->GetStoredClassID(), ClassID::AudioSource);

    // With an ID given, this mode sets the ID but leaves the object out of the map, so a lookup of
    // 5002 gives null until the object is registered separately.
    Object* offThread = Object::CreateObjectByClassID(ClassID::AudioListener, 5002, kMemBaseObject,
                                                      kCreateObjectFromNonMainThread);
    EXPECT_EQ(offThread->GetInstanceID(), 5002);
    EXPECT_EQ(FindObjectForInstanceID(5002), nullptr);
    RegisterObjectInMapLocked(offThread);
    EXPECT_EQ(FindObjectForInstanceID(5002), offThread);

    // The no-lock mode leaves locking to the caller, so the table lock is held around the
    // creation. The ID argument 0 asks for one from the run-time sequence, hence the negative ID
    // below.
    LockObjectTable();
    Object* underLock =
        Object::CreateObjectByClassID(ClassID::AudioListener, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    UnlockObjectTable();
    EXPECT_LT(underLock->GetInstanceID(), 0);
    // Called after the table lock has been released.
    EXPECT_EQ(FindObjectForInstanceIDLocked(underLock->GetInstanceID()), underLock);

    DeleteObject(registered);
    DeleteObject(offThread);
    DeleteObject(underLock);
    // Deletion takes an object out of the map whether creation or the separate registration put it
    // there.
    EXPECT_EQ(FindObjectForInstanceID(5000), nullptr);
    EXPECT_EQ(FindObjectForInstanceID(5002), nullptr);
}

TEST(FindAllDerivedObjects, CountsAndSortsObjectsOfAClassAndItsSubclasses)
{
    std::vector<Object*> objects = {CreateTestObject<AudioListener>(), CreateTestObject<AudioSource>(),
                                    CreateTestObject<AudioSource>()};

    // Object is the root class, so its count must equal the size of the whole map.
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID::Object, nullptr, false), int(GetInstanceIDMap().size()));
    // An exact count, which holds only if no earlier test left an AudioSource alive.
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID::AudioSource, nullptr, false), 2);

    std::vector<int> ids;
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID::AudioBehaviour, &ids, true), 3);
    ASSERT_EQ(ids.size(), 3u);
    // Sorting is ascending while new IDs descend, so the order of creation is reversed. If the
    // listener had -20 and the sources -22 and -24, the result would be -24, -22, -20, with the
    // listener last.
    EXPECT_TRUE(ids[0] < ids[1] && ids[1] < ids[2]);
    EXPECT_EQ(ids[2], objects[0]->GetInstanceID());

    std::vector<Object*> pointers;
    EXPECT_EQ(Object::FindAllDerivedObjectPointers(ClassID::AudioBehaviour, &pointers, true), 3);
    // The pointers are sorted by instance ID too, so the object created last comes first.
    EXPECT_EQ(pointers.front(), objects[2]);

    std::vector<int> none;
    EXPECT_EQ(Object::FindAllDerivedObjects(ClassID::AudioClip, &none, true), 0);
    EXPECT_TRUE(none.empty());
    DeleteAll(objects);
}

namespace
{
struct DestroyedCall
{
    // The starting values differ from what the test expects, so a callback that never runs is
    // noticed. The ID starts at 1 because 0 is what an unregistered object reports.
    int count = 0;
    int eventCode = -1;
    int instanceIDInCallback = 1;
};

// Reads the ID during the callback, which shows that the callback runs before the ID is zeroed.
void RecordDestroyed(void* userData, void* sender, int eventCode)
{
    DestroyedCall* call = static_cast<DestroyedCall*>(userData);
    ++call->count;
    call->eventCode = eventCode;
    call->instanceIDInCallback = static_cast<Object*>(sender)->GetInstanceID();
}
} // namespace

TEST(DeleteObject, UnregisteringCallsTheDestroyedCallbacksOnceAndZeroesTheID)
{
    Object* object = CreateTestObject<AudioSource>();
    const int instanceID = object->GetInstanceID();
    DestroyedCall call;
    object->AddEventCallback(RecordDestroyed, &call);

    // UnregisterObject is called with the table lock held.
    LockObjectTable();
    UnregisterObject(object);
    UnlockObjectTable();
    EXPECT_EQ(call.count, 1);
    EXPECT_EQ(call.eventCode, int(kObjectEventDestroyed));
    EXPECT_EQ(call.instanceIDInCallback, instanceID);
    EXPECT_EQ(object->GetInstanceID(), 0);
    // The callback entry is gone after it has fired, so the later deletion cannot report the
    // object a second time.
    EXPECT_FALSE(object->HasEventCallback(RecordDestroyed, &call));
    EXPECT_EQ(FindObjectForInstanceID(instanceID), nullptr);

    // The object has already left the map, so only the freeing remains, and the count stays at 1.
    DeleteObjectWithoutUnregister(object);
    EXPECT_EQ(call.count, 1);
    // Deleting null is allowed and does nothing.
    DeleteObject(nullptr);
}

TEST(DeleteObject, APersistentObjectIsDetachedAndFreed)
{
    Object* object = CreateTestObject<AudioClip>();
    const int instanceID = object->GetInstanceID();
    // The object is deleted while still persistent; the flag need not be cleared first.
    object->SetObjectPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    DeleteObject(object);
    EXPECT_EQ(FindObjectForInstanceID(instanceID), nullptr);
}

TEST(ObjectFlags, HideFlagsAndPersistenceKeepTheOtherBits)
{
    Object* object = CreateTestObject<AudioSource>();
    // Only four bits are kept: 0x1F has five bits set, and the highest is dropped to give 0xF.
    object->SetHideFlags(0x1F);
    EXPECT_EQ(object->GetHideFlags(), 0xF);
    object->SetObjectPersistent(true);
    // Setting the flags replaces the old value, so 0xF becomes 4, while the persistent bit, memory
    // label and class ID stay as they were.
    object->SetHideFlags(Object::kDontUnloadHideFlag);
    EXPECT_EQ(object->GetHideFlags(), 4);
    EXPECT_TRUE(object->IsPersistent());
    EXPECT_EQ(object->GetMemoryLabel(), kMemBaseObject);
    EXPECT_EQ(object->GetStoredClassID(), ClassID::AudioSource);
    object->SetObjectPersistent(false);
    DeleteObject(object);
}

TEST(ObjectLookup, AvailabilityAndClearingIDsOfLiveObjects)
{
    Object* a = CreateTestObject<AudioSource>();
    Object* b = CreateTestObject<AudioSource>();
    EXPECT_TRUE(IsObjectAvailable(a->GetInstanceID()));
    EXPECT_FALSE(IsObjectAvailable(-999998));
    EXPECT_FALSE(IsObjectAvailable(424242));
    EXPECT_EQ(LoadObjectForInstanceID(0), nullptr);
    EXPECT_EQ(LoadObjectForInstanceID(-12), nullptr);
    EXPECT_EQ(LoadObjectForInstanceID(424242), nullptr);

    // Mixes live and unknown IDs. The array is changed in place: entries that belong to live
    // objects become 0 and the others keep their value and position.
    int ids[] = {a->GetInstanceID(), -999998, b->GetInstanceID(), 424242};
    ClearIDsOfLiveObjects(ids, 4);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], -999998);
    EXPECT_EQ(ids[2], 0);
    EXPECT_EQ(ids[3], 424242);
    DeleteObject(a);
    DeleteObject(b);
}

namespace
{
struct AnyThreadLookup
{
    int instanceID;
    Object* found;
    Object* unknown;
};

int LookUpFromWorker(void* data)
{
    AnyThreadLookup* lookup = static_cast<AnyThreadLookup*>(data);
    lookup->found = LookupObjectFromAnyThread(lookup->instanceID);
    lookup->unknown = LookupObjectFromAnyThread(424244);
    return 0;
}

struct BulkCreation
{
    int count;
    // Filled by the worker alone; the main thread reads it only after the worker has exited.
    std::vector<Object*> created;
};

int CreateManyObjects(void* data)
{
    BulkCreation* bulk = static_cast<BulkCreation*>(data);
    // With 0 as the ID, this mode does enter the object in the map, unlike the case with a given
    // ID; the growth test later finds these objects without registering them.
    for (int i = 0; i < bulk->count; ++i)
        bulk->created.push_back(Object::CreateObjectByClassID(ClassID::AudioSource, 0, kMemBaseObject,
                                                              kCreateObjectFromNonMainThread));
    return 0;
}
} // namespace

TEST(ObjectLookup, OtherThreadsLookUpUnderTheLock)
{
    Object* object = CreateTestObject<AudioListener>();
    // Both results start as the opposite of what is expected, so a worker that never ran would
    // fail both checks.
    AnyThreadLookup lookup{object->GetInstanceID(), nullptr, object};
    Thread thread;
    thread.Run(LookUpFromWorker, &lookup);
    // The worker writes into a local variable of this test, so it must have exited before the
    // results are read or the test returns.
    thread.WaitForExit(false);
    EXPECT_EQ(lookup.found, object);
    EXPECT_EQ(lookup.unknown, nullptr);
    EXPECT_EQ(LookupObjectFromAnyThread(object->GetInstanceID()), object);
    DeleteObject(object);
}

// Enough objects to grow the map past its initial 131072 buckets, made on
// another thread while this one reads the map without the lock.
TEST(ObjectLookup, TheMainThreadFindsObjectsWhileAnotherThreadGrowsTheMap)
{
    std::vector<Object*> known;
    // These objects stay registered for the whole run of the worker, so a lookup that does not
    // return them is an error caused by the growth.
    for (int i = 0; i < 64; ++i)
        known.push_back(CreateTestObject<AudioListener>());

    // 70000 is fewer than 131072, so the map has to grow well before its buckets are full.
    BulkCreation bulk{70000, {}};
    bulk.created.reserve(bulk.count);
    // Read before the worker starts, so that the later comparison shows growth.
    const uint32_t bucketsBefore = GetInstanceIDMap().GetBucketCount();
    Thread thread;
    thread.Run(CreateManyObjects, &bulk);
    // Misses are added up and checked once after the loop, which keeps the reading loop tight
    // while the worker runs.
    int misses = 0;
    while (thread.IsRunning())
    {
        for (Object* object : known)
            misses += FindObjectForInstanceID(object->GetInstanceID()) != object;
    }
    thread.WaitForExit(false);
    EXPECT_EQ(misses, 0);
    EXPECT_GT(GetInstanceIDMap().GetBucketCount(), bucketsBefore);
    for (Object* object : bulk.created)
        EXPECT_EQ(FindObjectForInstanceID(object->GetInstanceID()), object);
    // Also keeps these 70000 objects out of the class counts of later tests.
    DeleteAll(bulk.created);
    DeleteAll(known);
}

TEST(DestroyImmediate, TheForbiddenFlagIsProcessWide)
{
    EXPECT_FALSE(IsDestroyImmediateForbidden());
    SetDestroyImmediateForbidden(true);
    EXPECT_TRUE(IsDestroyImmediateForbidden());
    // The flag outlives the test, so it is put back to the cleared state that the first check
    // relies on.
    SetDestroyImmediateForbidden(false);
    EXPECT_FALSE(IsDestroyImmediateForbidden());
}
