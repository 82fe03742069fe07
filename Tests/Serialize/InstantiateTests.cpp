/*
 * Checks the copying of live objects, with and without a new position, and destruction put off
 * until a delayed-call pass. The fixture builds a root with two children whose references point
 * both into the hierarchy and at an outside asset, so the tests can tell redirected references
 * from kept ones. Copies are judged by object counts taken before and after, by names and parent
 * links, and by the mode and position that components recorded when they were loaded. Whatever
 * components, game objects and textures remain are deleted after each test.
 */
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Instantiate.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Objects/ObjectTestEnvironment.h"
#include "Tests/Serialize/SerializedFileTestSupport.h"

using namespace FileTests;

namespace
{
class Instantiation : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Game objects announce added components through the message table.
        if (GetMessageHandlerTable() == nullptr)
        {
            // The table is global and may exist already, so it is built only when there is none.
            CreateMessageHandlerTable();
            GetMessageHandlerTable()->BuildHandlers();
        }
    }

    // The tests don't delete their copies, so everything live is collected here by class. Each
    // class is searched for only after the one before it was deleted, so an object that went along
    // with an earlier one is not deleted twice.
    void TearDown() override
    {
        for (int classID : {int(ClassID::Component), int(ClassID::GameObject), int(ClassID::Texture2D)})
        {
            std::vector<Object*> objects;
            Object::FindAllDerivedObjectPointers(classID, &objects, false);
            for (Object* object : objects)
                DeleteObject(object);
        }
    }

    template <class T>
    T* Add(GameObject& gameObject)
    {
        // The order matters: Reset sets the defaults before the test writes its own values, and
        // the component is attached before OnLoaded so that it can find its game object and
        // transform while it loads.
        Object* object = Object::CreateObjectByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        gameObject.AddComponentInternal(static_cast<Component*>(object));
        object->OnLoaded(kOnLoadedCreatedOrCloned);
        return static_cast<T*>(object);
    }

    // A game object with a transform, a mesh filter and an audio source.
    GameObject& Make(const char* name, GameObject* parent, const Vector3f& localPosition)
    {
        // The components are added in the order transform, mesh filter, audio source, and the
        // hierarchy test checks them at indices 0, 1 and 2. The position is set before parenting
        // and still counts as local afterwards: the first child stays at (0, 2, 0) relative to its
        // parent.
        GameObject* gameObject = CreateGameObjectFromCode(kOnLoadedCreatedOrCloned, kMemBaseObject);
        gameObject->SetName(name);
        Transform* transform = Add<Transform>(*gameObject);
        transform->SetLocalPosition(localPosition);
        Add<FileTests::MeshFilter>(*gameObject);
        Add<AudioSource>(*gameObject);
        if (parent != nullptr)
            transform->SetParent(parent->GetTransform(), 0);
        return *gameObject;
    }

    // The result of the query is dereferenced unchecked, so the game object must have a mesh
    // filter. The same holds for the audio source in SourceOf.
    static FileTests::MeshFilter& FilterOf(GameObject& gameObject) { return *gameObject.QueryComponent<FileTests::MeshFilter>(); }
    static AudioSource& SourceOf(GameObject& gameObject) { return *gameObject.QueryComponent<AudioSource>(); }
    // Derived classes count too, so asking for Component covers transforms, mesh filters and audio
    // sources together. No list is passed because only the number is wanted.
    static int Count(int classID) { return Object::FindAllDerivedObjects(classID, nullptr, false); }

    // A root with two children; the root's mesh filter refers to the first
    // child's audio source and to a shared asset.
    GameObject& MakeHierarchy()
    {
        m_Asset = CreateTestObject<Texture2D>();
        GameObject& root = Make("Root", nullptr, Vector3f(1, 0, 0));
        GameObject& first = Make("First", &root, Vector3f(0, 2, 0));
        Make("Second", &root, Vector3f(0, 0, 3));
        FilterOf(root).m_Target = PPtr<Object>(&SourceOf(first));
        FilterOf(root).m_Mesh = PPtr<Object>(m_Asset);
        FilterOf(root).m_Value = 17;
        SourceOf(first).m_Volume = 0.25f;
        return root;
    }

    Texture2D* m_Asset = nullptr;
};
} // namespace

TEST_F(Instantiation, AGameObjectIsCopiedWithItsWholeHierarchyAndInternalReferencesPointIntoTheCopy)
{
    GameObject& root = MakeHierarchy();
    // The source gets a flag so that the zero found on the clone shows that hide flags are not
    // carried over.
    root.SetHideFlags(2);
    const int gameObjects = Count(ClassID::GameObject);
    const int components = Count(ClassID::Component);

    Object* result = Instantiate(root);
    ASSERT_NE(nullptr, result);
    ASSERT_EQ(ClassID::GameObject, result->GetClassID());
    GameObject& clone = *static_cast<GameObject*>(result);
    // Three game objects with three components each make three and nine more. A second copy of the
    // hierarchy, or one without its children, would break these sums.
    EXPECT_EQ(gameObjects + 3, Count(ClassID::GameObject));
    EXPECT_EQ(components + 9, Count(ClassID::Component));

    // Only the returned object is renamed.
    EXPECT_STREQ("Root(Clone)", clone.GetName());
    EXPECT_STREQ("Root", root.GetName());
    Transform* transform = clone.GetTransform();
    ASSERT_NE(nullptr, transform);
    EXPECT_EQ(nullptr, transform->GetParent());
    ASSERT_EQ(2, transform->GetChildrenCount());
    const char* const childNames[] = {"First", "Second"};
    for (int i = 0; i < 2; ++i)
    {
        Transform* child = transform->GetChild(i);
        ASSERT_NE(nullptr, child);
        // The children keep their order but are new objects that hang under the copied transform.
        EXPECT_NE(root.GetTransform()->GetChild(i), child);
        EXPECT_EQ(transform, child->GetParent());
        GameObject* childObject = child->GetGameObject();
        ASSERT_NE(nullptr, childObject);
        EXPECT_STREQ(childNames[i], childObject->GetName());
        ASSERT_EQ(3, childObject->GetComponentCount());
        EXPECT_EQ(ClassID::Transform, childObject->GetComponentClassIDAtIndex(0));
        EXPECT_EQ(ClassID::MeshFilter, childObject->GetComponentClassIDAtIndex(1));
        EXPECT_EQ(ClassID::AudioSource, childObject->GetComponentClassIDAtIndex(2));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(childObject, childObject->GetComponentAtIndex(c)->GetGameObject());
    }
    EXPECT_EQ(Vector3f(0, 2, 0), transform->GetChild(0)->GetLocalPosition());

    FileTests::MeshFilter& filter = FilterOf(clone);
    GameObject& firstCopy = *transform->GetChild(0)->GetGameObject();
    // The audio source lies inside the copied hierarchy, so the reference moves to its copy. The
    // texture lies outside, so both mesh filters go on sharing it.
    EXPECT_EQ(&SourceOf(firstCopy), filter.m_Target.Resolve());
    EXPECT_EQ(m_Asset, filter.m_Mesh.Resolve());
    EXPECT_EQ(17, filter.m_Value);
    EXPECT_FLOAT_EQ(0.25f, SourceOf(firstCopy).m_Volume);
    EXPECT_EQ(kOnLoadedCreatedOrCloned, filter.m_LoadedMode);
    EXPECT_EQ(0, clone.GetHideFlags());
    // The source is untouched.
    EXPECT_EQ(&SourceOf(*root.GetTransform()->GetChild(0)->GetGameObject()), FilterOf(root).m_Target.Resolve());
}

TEST_F(Instantiation, AComponentCopiesItsGameObjectsHierarchyAndAnswersItsOwnCopy)
{
    GameObject& root = MakeHierarchy();
    const int gameObjects = Count(ClassID::GameObject);
    // The argument is only a component, yet the whole hierarchy of its game object is copied. The
    // answer is the counterpart of that component, not the new root.
    Object* result = Instantiate(FilterOf(root));
    ASSERT_NE(nullptr, result);
    ASSERT_EQ(ClassID::MeshFilter, result->GetClassID());
    EXPECT_NE(&FilterOf(root), result);
    EXPECT_EQ(gameObjects + 3, Count(ClassID::GameObject));
    GameObject* copy = static_cast<FileTests::MeshFilter*>(result)->GetGameObject();
    ASSERT_NE(nullptr, copy);
    // The component names its game object.
    EXPECT_STREQ("Root(Clone)", copy->GetName());
}

TEST_F(Instantiation, WithAPositionTheCopyIsPlacedBeforeItWakes)
{
    GameObject& root = MakeHierarchy();
    // (0, 0, sin 45°, cos 45°) is a quarter turn about z.
    const Quaternionf turned(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    Object* result = InstantiateWithPosition(root, Vector3f(10, 20, 30), turned);
    ASSERT_NE(nullptr, result);
    GameObject& clone = *static_cast<GameObject*>(result);
    EXPECT_EQ(Vector3f(10, 20, 30), clone.GetTransform()->GetPosition());
    // The given position replaces the root's own (1, 0, 0) instead of adding to it. The audio
    // source noted its position while loading, so the match shows that the root was placed by
    // then.
    EXPECT_EQ(Vector3f(10, 20, 30), SourceOf(clone).m_PositionWhenLoaded);
    // The children moved with it: the first child's offset (0, 2, 0) turned
    // a quarter about z.
    GameObject& firstCopy = *clone.GetTransform()->GetChild(0)->GetGameObject();
    const Vector3f childWhenLoaded = SourceOf(firstCopy).m_PositionWhenLoaded;
    // The turn takes (0, 2, 0) to (-2, 0, 0), and adding (10, 20, 30) gives (8, 20, 30). The
    // tolerance allows for the rounded quaternion.
    EXPECT_NEAR(8.0f, childWhenLoaded.x, 1e-4f);
    EXPECT_NEAR(20.0f, childWhenLoaded.y, 1e-4f);
    EXPECT_NEAR(30.0f, childWhenLoaded.z, 1e-4f);
    EXPECT_EQ(kOnLoadedCreatedOrCloned, SourceOf(firstCopy).m_LoadedMode);
}

TEST_F(Instantiation, APlainObjectIsCopiedAlone)
{
    Texture2D* texture = CreateTestObject<Texture2D>();
    texture->SetName("Ball");
    texture->m_Width = 5;
    texture->m_Reference = PPtr<Object>(texture);
    texture->m_Pixels = {1, 2};
    Object* result = Instantiate(*texture);
    ASSERT_NE(nullptr, result);
    ASSERT_NE(texture, result);
    Texture2D& copy = *static_cast<Texture2D*>(result);
    EXPECT_STREQ("Ball(Clone)", copy.GetName());
    EXPECT_EQ(5, copy.m_Width);
    EXPECT_EQ((std::vector<unsigned char>{1, 2}), copy.m_Pixels);
    // A reference to itself names the copy.
    EXPECT_EQ(&copy, copy.m_Reference.Resolve());
    EXPECT_EQ(kOnLoadedCreatedOrCloned, copy.m_LoadedMode);
}

TEST_F(Instantiation, AScheduledDestructionWithoutDelayHappensAtTheNextDelayedCallPass)
{
    TimeManager* time = CreateTestObject<TimeManager>();
    DelayedCallManager* calls = CreateTestObject<DelayedCallManager>();
    // ScheduleObjectDestruction is handed no manager, so both must be in their slots before it is
    // called.
    SetManagerByIndex(kTimeManagerSlot, time);
    SetManagerByIndex(kDelayedCallManagerSlot, calls);
    Texture2D* texture = CreateTestObject<Texture2D>();
    // The ID is noted now because the pointer must not be used once the pass has deleted the
    // texture.
    const int instanceID = texture->GetInstanceID();

    ScheduleObjectDestruction(texture, 0.0f);
    // A null object is accepted and leaves no call behind.
    ScheduleObjectDestruction(nullptr, 0.0f);
    EXPECT_NE(nullptr, FindObjectForInstanceID(instanceID));
    // Even with no delay the texture lives until this pass, so code that scheduled its destruction
    // can still use it up to here.
    calls->Update(DelayedCallManager::kRunFixedFrameRate);
    EXPECT_EQ(nullptr, FindObjectForInstanceID(instanceID));
    EXPECT_TRUE(calls->GetCalls().empty());
    // TearDown collects only components, game objects and textures, so the managers are deleted
    // here.
    DeleteObject(calls);
    DeleteObject(time);
}
