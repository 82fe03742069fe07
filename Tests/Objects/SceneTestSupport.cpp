#include "Tests/Objects/SceneTestSupport.h"

#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageHandler.h"

namespace SceneTests
{
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

void Record(const Object& object, const std::string& event)
{
    // The class name comes from the object itself, so a base class hook still records the derived
    // class: a Rigidbody on "A" that wakes with mode 4 gives "Rigidbody:A:awake 4".
    Events().push_back(std::string(GetClassName(&object)) + ":" + object.GetName() + ":" + event);
}

// Recorder has no Transfer of its own, so for a class such as Canvas the Super call passes through
// it to the component base.
#define SCENE_TEST_TRANSFER(Name)                                                                            \
    template <class TransferFunction> void Name::Transfer(TransferFunction& transfer)                        \
    {                                                                                                        \
        Super::Transfer(transfer);                                                                           \
    }

SCENE_TEST_TRANSFER(Rigidbody2D)
SCENE_TEST_TRANSFER(Rigidbody)
SCENE_TEST_TRANSFER(Canvas)
SCENE_TEST_TRANSFER(Animator)
SCENE_TEST_TRANSFER(Renderer)
SCENE_TEST_TRANSFER(MeshRenderer)
SCENE_TEST_TRANSFER(Tree)
SCENE_TEST_TRANSFER(NavMeshLayers)
SCENE_TEST_TRANSFER(Mesh)

IMPLEMENT_OBJECT_CLASS(Rigidbody2D)
IMPLEMENT_OBJECT_CLASS(Rigidbody)
IMPLEMENT_OBJECT_CLASS(Canvas)
IMPLEMENT_OBJECT_CLASS(Animator)
IMPLEMENT_OBJECT_CLASS(Renderer)
IMPLEMENT_OBJECT_CLASS(MeshRenderer)
IMPLEMENT_OBJECT_CLASS(Tree)
IMPLEMENT_OBJECT_CLASS(NavMeshLayers)
IMPLEMENT_OBJECT_CLASS(Mesh)

namespace
{
void RecordMessage(Object* receiver, int messageID, MessageData& data)
{
    std::string event = GetMessageHandlerTable()->GetMessageName(messageID);
    // Only an integer payload is added to the entry. With the value 3 a transform change reads
    // "OnTransformChanged 3", while a message with another kind of data is recorded by name alone.
    if (data.kind == MessageData::kMessageDataInt)
        event += " " + std::to_string(data.GetInt());
    Record(*receiver, event);
}

// Records what happens to the script stand-ins.
class ScriptRecorder : public MonoBehaviour::Observer
{
public:
    void Called(MonoBehaviour& behaviour, MonoBehaviour::Pass pass) override
    {
        Record(behaviour, std::string(MonoBehaviour::GetPassName(pass)) + " " +
                              std::to_string(behaviour.executionOrder));
    }
    void Received(MonoBehaviour& behaviour, int messageID, MessageData& data) override
    {
        // Script messages go through the same function as the native handlers, so both have one
        // format.
        RecordMessage(&behaviour, messageID, data);
    }
    void Loaded(MonoBehaviour& behaviour, int mode) override { Record(behaviour, "awake " + std::to_string(mode)); }
    void Deactivated(MonoBehaviour& behaviour, int reason) override
    {
        Record(behaviour, "deactivate " + std::to_string(reason));
    }
};
// Static storage keeps the observer alive for the whole run, which is needed because its address
// is handed over once and not renewed for each test.
ScriptRecorder gScriptRecorder;
} // namespace

void RegisterSceneStandInClasses()
{
    Rigidbody2D::RegisterClass();
    Rigidbody::RegisterClass();
    Canvas::RegisterClass();
    Animator::RegisterClass();
    Renderer::RegisterClass();
    MeshRenderer::RegisterClass();
    Tree::RegisterClass();
    MonoBehaviour::RegisterClass();
    NavMeshLayers::RegisterClass();
    Mesh::RegisterClass();
}

void EnsureSceneClasses()
{
    static bool done = false;
    if (done)
        return;
    // Set first, so the work below is not repeated when several suites call this in one process.
    done = true;

    RegisterSceneStandInClasses();
    // Rebuilds the derived-from matrix with the classes above.
    RunClassRegistration();

    // Engine start-up order: IDs, the classes' registrations, then the table.
    CreateMessageHandlerTable();
    RegisterClassMessage(ClassID::Renderer, kLayersChanged, RecordMessage, 0);
    RegisterClassMessage(ClassID::MeshRenderer, kTransformChanged, RecordMessage,
                         MessageData::kMessageDataInt);
    RegisterClassMessage(ClassID::Tree, kWillRenderObject, RecordMessage, 0);
    RegisterClassMessage(ClassID::Animator, kDidAddComponent, RecordMessage, ClassID::Component);
    MonoBehaviour::InitializeClass();
    MonoBehaviour::SetObserver(&gScriptRecorder);
    // Comes last so that the table takes in the native handlers and what the script class
    // registered above.
    GetMessageHandlerTable()->BuildHandlers();
}

void SceneTest::TearDown()
{
    std::vector<Object*> components;
    // The pointers are collected into a separate list first, so deleting objects does not disturb
    // the loop.
    Object::FindAllDerivedObjectPointers(ClassID::Component, &components, false);
    for (Object* component : components)
    {
        component->SetObjectPersistent(false);
        DeleteObject(component);
    }
    // Game objects are looked up only after the components have been deleted. What these deletions
    // record stays in the event list until the next SetUp clears it.
    std::vector<Object*> gameObjects;
    Object::FindAllDerivedObjectPointers(ClassID::GameObject, &gameObjects, false);
    for (Object* gameObject : gameObjects)
    {
        gameObject->SetObjectPersistent(false);
        DeleteObject(gameObject);
    }
}

Ardyn::GameObject& SceneTest::MakeGameObject(const char* name, Ardyn::GameObject* parent)
{
    // The caller gets a reference but no ownership, since TearDown finds and deletes the object.
    Ardyn::GameObject* gameObject = CreateGameObjectFromCode(kOnLoadedCreatedOrCloned, kMemBaseObject);
    gameObject->SetName(name);
    // The transform has to exist before SetParent can be called on it. The parent needs one too,
    // which holds for game objects made by this function.
    Transform* transform = AddComponent<Transform>(*gameObject);
    if (parent != nullptr)
        transform->SetParent(parent->GetTransform());
    return *gameObject;
}

Ardyn::GameObject& SceneTest::MakeActiveGameObject(const char* name, Ardyn::GameObject* parent)
{
    Ardyn::GameObject& gameObject = MakeGameObject(name, parent);
    // Activation waits until name, transform and parent are in place, so whatever it triggers sees
    // the finished object.
    gameObject.Activate();
    return gameObject;
}
} // namespace SceneTests
