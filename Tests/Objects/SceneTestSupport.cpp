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
    Events().push_back(std::string(GetClassName(&object)) + ":" + object.GetName() + ":" + event);
}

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
SCENE_TEST_TRANSFER(MonoBehaviour)
SCENE_TEST_TRANSFER(NavMeshLayers)
SCENE_TEST_TRANSFER(Mesh)

IMPLEMENT_OBJECT_CLASS(Rigidbody2D)
IMPLEMENT_OBJECT_CLASS(Rigidbody)
IMPLEMENT_OBJECT_CLASS(Canvas)
IMPLEMENT_OBJECT_CLASS(Animator)
IMPLEMENT_OBJECT_CLASS(Renderer)
IMPLEMENT_OBJECT_CLASS(MeshRenderer)
IMPLEMENT_OBJECT_CLASS(Tree)
IMPLEMENT_OBJECT_CLASS(MonoBehaviour)
IMPLEMENT_OBJECT_CLASS(NavMeshLayers)
IMPLEMENT_OBJECT_CLASS(Mesh)

MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

void MonoBehaviour::Update()
{
    Record(*this, "Update " + std::to_string(executionOrder));
    if (onUpdate)
        onUpdate();
}

void MonoBehaviour::FixedUpdate()
{
    Record(*this, "FixedUpdate " + std::to_string(executionOrder));
}

void MonoBehaviour::LateUpdate()
{
    Record(*this, "LateUpdate " + std::to_string(executionOrder));
}

void MonoBehaviour::Deactivate(int reason)
{
    Super::Deactivate(reason);
    if (onDeactivate)
        onDeactivate();
}

void MonoBehaviour::Enlist()
{
    GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
    GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
}

void MonoBehaviour::Delist()
{
    GetBehaviourManager().RemoveBehaviour(m_UpdateNode);
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
    GetLateBehaviourManager().RemoveBehaviour(m_LateUpdateNode);
}

namespace
{
void RecordMessage(Object* receiver, int messageID, MessageData& data)
{
    std::string event = GetMessageHandlerTable()->GetMessageName(messageID);
    if (data.kind == MessageData::kMessageDataInt)
        event += " " + std::to_string(data.GetInt());
    Record(*receiver, event);
}

bool ScriptTakesEveryMessage(Object* receiver, int messageID, MessageData& data)
{
    return true;
}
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
    RegisterAllMessagesHandler(ClassID::MonoBehaviour, RecordMessage, ScriptTakesEveryMessage);
    GetMessageHandlerTable()->BuildHandlers();
}

void SceneTest::TearDown()
{
    std::vector<Object*> components;
    Object::FindAllDerivedObjectPointers(ClassID::Component, &components, false);
    for (Object* component : components)
    {
        component->SetObjectPersistent(false);
        DeleteObject(component);
    }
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
    Ardyn::GameObject* gameObject = CreateGameObjectFromCode(kOnLoadedCreatedOrCloned, kMemBaseObject);
    gameObject->SetName(name);
    Transform* transform = AddComponent<Transform>(*gameObject);
    if (parent != nullptr)
        transform->SetParent(parent->GetTransform());
    return *gameObject;
}

Ardyn::GameObject& SceneTest::MakeActiveGameObject(const char* name, Ardyn::GameObject* parent)
{
    Ardyn::GameObject& gameObject = MakeGameObject(name, parent);
    gameObject.Activate();
    return gameObject;
}
} // namespace SceneTests
