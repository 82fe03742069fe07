/*
 * Loads one object of each kind into an awake queue in an unhelpful order and checks that they
 * wake by bucket, not by the order they were added. The wake calls are compared as a list of
 * recorded events, and the queue's entries are read afterwards for what that list cannot tell
 * apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/AwakeQueue.h"
#include "Tests/Objects/SceneTestSupport.h"

using namespace SceneTests;

namespace
{
typedef std::vector<std::string> Strings;

// Creates and resets an object but does not wake it, so that the queue makes the first awake call.
// The cast is sound because the class ID comes from T itself.
template <class T> T* Unwoken()
{
    Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return static_cast<T*>(object);
}
} // namespace

class AwakeQueueOrderTest : public SceneTest
{
};

TEST_F(AwakeQueueOrderTest, ObjectsLoadedTogetherWakeInTheFixedBucketOrder)
{
    // Made in waking order, queued in reverse.
    NavMeshLayers* manager = Unwoken<NavMeshLayers>();
    Mesh* mesh = Unwoken<Mesh>();
    Rigidbody2D* body2D = Unwoken<Rigidbody2D>();
    Rigidbody* body = Unwoken<Rigidbody>();
    Canvas* canvas = Unwoken<Canvas>();
    GameObject* gameObject = Unwoken<GameObject>();
    Renderer* renderer = Unwoken<Renderer>();
    Animator* animator = Unwoken<Animator>();
    MonoBehaviour* olderScript = Unwoken<MonoBehaviour>();
    MonoBehaviour* newerScript = Unwoken<MonoBehaviour>();

    AwakeQueue queue(kMemTempAlloc);
    // The exact reverse of creation, so neither insertion order nor creation order gives the
    // expected list.
    const std::vector<Object*> objects = {newerScript, olderScript, animator, renderer, gameObject,
                                          canvas,      body,        body2D,   mesh,     manager};
    for (Object* object : objects)
        queue.Add(*object);
    queue.AwakeAllByExecutionOrder(kOnLoadedCreatedOrCloned);

    // Scripts of one order wake by descending instance ID, so the older
    // (higher run-time ID) one first.
    EXPECT_EQ(Events(), (Strings{
                            "NavMeshLayers:NavMeshLayers:awake 4",
                            "Mesh::awake 4",
                            "Rigidbody:Rigidbody:awake 4",
                            "Rigidbody2D:Rigidbody2D:awake 4",
                            "Canvas:Canvas:awake 4",
                            "Renderer:Renderer:awake 4",
                            "Animator:Animator:awake 4",
                            "MonoBehaviour:MonoBehaviour:awake 4",
                            "MonoBehaviour:MonoBehaviour:awake 4",
                        }));
    // The two scripts record identical events, so their order is read from the bucket. The older
    // one was queued second and now stands first, which shows that waking sorted the bucket.
    EXPECT_EQ(queue.GetEntry(AwakeQueue::kScriptBucket, 0).object, olderScript);
    // The renderer shares this bucket with the game object, although the event list has no entry
    // for the latter. Unlike the scripts, these two stay in the order they were queued.
    EXPECT_EQ(queue.GetBucketSize(AwakeQueue::kGameObjectBucket), 2);
    EXPECT_EQ(queue.GetEntry(AwakeQueue::kGameObjectBucket, 0).object, renderer);
    EXPECT_EQ(queue.GetEntry(AwakeQueue::kGameObjectBucket, 1).object, gameObject);

    DeleteObject(manager);
    DeleteObject(mesh);
}
