/*
 * Exercises the callbacks an Object keeps as pairs of function and user data: adding, invoking,
 * removing, and the call made when the object is deleted. The tests register the same function,
 * Record, so the Tag passed as user data is what tells the entries apart. Record appends to the
 * global gCalls, which is cleared before each run that is checked, and Tags reduces it to the
 * order of the calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/Object.h"
#include "Tests/Objects/ObjectTestClasses.h"
#include "Tests/Objects/ObjectTestEnvironment.h"

using namespace ObjectsTests;

namespace
{
struct Call
{
    int tag;
    int eventCode;
    void* sender;
};
std::vector<Call> gCalls;

struct Tag
{
    int value;
    bool removeSelf;
};

void Record(void* userData, void* sender, int eventCode)
{
    Tag* tag = static_cast<Tag*>(userData);
    gCalls.push_back(Call{tag->value, eventCode, sender});
    // Takes out the pair being called while InvokeEventCallbacks is still going through the list,
    // so that walk has to survive the removal.
    if (tag->removeSelf)
        static_cast<Object*>(sender)->RemoveEventCallback(Record, userData);
}

std::vector<int> Tags()
{
    std::vector<int> tags;
    for (const Call& call : gCalls)
        tags.push_back(call.tag);
    return tags;
}
} // namespace

TEST(EventCallbacks, RunMostRecentFirstAndMayRemoveThemselvesWhileRunning)
{
    Object* object = CreateTestObject<AudioSource>();
    // Tag 2 removes itself in the first run, which still gives 3, 2, 1; the second run gives 3, 1.
    Tag first{1, false}, second{2, true}, third{3, false};
    object->AddEventCallback(Record, &first);
    object->AddEventCallback(Record, &second);
    object->AddEventCallback(Record, &third);

    gCalls.clear();
    object->InvokeEventCallbacks(7);
    EXPECT_EQ(Tags(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(gCalls[0].eventCode, 7);
    EXPECT_EQ(gCalls[0].sender, object);
    EXPECT_FALSE(object->HasEventCallback(Record, &second));

    gCalls.clear();
    object->InvokeEventCallbacks(7);
    EXPECT_EQ(Tags(), (std::vector<int>{3, 1}));
    DeleteObject(object);
}

TEST(EventCallbacks, AddingAPairTwiceAndRemovingItOnceLeavesOne)
{
    Object* object = CreateTestObject<AudioSource>();
    Tag tag{5, false}, other{6, false};
    object->AddEventCallback(Record, &tag);
    object->AddEventCallback(Record, &tag);
    object->RemoveEventCallback(Record, &tag);
    // This pair was not added, so the call must change nothing.
    object->RemoveEventCallback(Record, &other);
    EXPECT_TRUE(object->HasEventCallback(Record, &tag));
    EXPECT_FALSE(object->HasEventCallback(Record, &other));

    gCalls.clear();
    object->InvokeEventCallbacks(1);
    EXPECT_EQ(Tags(), (std::vector<int>{5}));
    DeleteObject(object);
}

TEST(EventCallbacks, DestroyingAnObjectCallsEveryCallbackWithTheDestroyedCode)
{
    Object* object = CreateTestObject<AudioListener>();
    Tag first{1, false}, second{2, false};
    object->AddEventCallback(Record, &first);
    object->AddEventCallback(Record, &second);
    gCalls.clear();
    // Deletion itself runs the callbacks, so the tags must outlive the object.
    DeleteObject(object);
    ASSERT_EQ(Tags(), (std::vector<int>{2, 1}));
    EXPECT_EQ(gCalls[0].eventCode, int(kObjectEventDestroyed));
    EXPECT_EQ(gCalls[1].eventCode, int(kObjectEventDestroyed));
}
