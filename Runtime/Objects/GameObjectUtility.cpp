/*
 * Builds game objects at run time and fills them with components. Both variadic creators hand
 * their argument list to CreateGameObjectV, which makes, names and wakes the object before adding
 * components. CreatePrimitive and CreateGameObjectFromScript go through CreateGameObject. A
 * primitive is then finished in a fixed order: mesh, collider, renderer, because the collider step
 * reads the mesh filter. The script entry points add one component and log a refusal only if a
 * message came back.
 */
#include "Runtime/Objects/GameObjectUtility.h"

#include <cstdarg>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/IShaders.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/BuiltinResources.h"

namespace
{
// CreateGameObject leaves the hide flags alone.
const int kNoHideFlags = -1;

// Reads furtherNames up to its null terminator but does not end it, so the caller keeps the
// va_start and va_end pair.
GameObject* CreateGameObjectV(const char* name, bool activate, int hideFlags, const char* firstComponentName,
                              va_list furtherNames)
{
    Object* object =
        Object::CreateObjectByClassID(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    // A build without the game object class makes none: the callers take
    // null for a game object that could not be made.
    if (object == nullptr)
        return nullptr;
    GameObject* gameObject = static_cast<GameObject*>(object);
    // A caller that passes -1 as hide flags gets the same result as one that passes none: the
    // flags stay untouched.
    if (hideFlags != kNoHideFlags)
        gameObject->SetHideFlags(hideFlags);
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->OnLoaded(kOnLoadedCreatedOrCloned);
    if (activate)
        gameObject->Activate();
    // Components come last, so they join an object that already has its name and, when activate is
    // set, is already active.
    AddComponentsByNameV(*gameObject, firstComponentName, furtherNames);
    return gameObject;
}

struct PrimitiveDescription
{
    const char* name;
    const char* collider;
    const char* mesh;
};

// Indexed directly by PrimitiveType, so the rows must keep the enum's order. Type 2, for example,
// gives "Cylinder" with a CapsuleCollider and New-Cylinder.fbx.
const PrimitiveDescription kPrimitives[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx"},      {"Capsule", "CapsuleCollider", "New-Capsule.fbx"},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx"}, {"Cube", "BoxCollider", "Cube.fbx"},
    {"Plane", "MeshCollider", "New-Plane.fbx"},          {"Quad", "MeshCollider", "Quad.fbx"},
};

// Must run after the mesh filter has its mesh. A sphere also reaches the lookup at the end, but
// its row names a SphereCollider rather than a MeshCollider, so it stays as it was created.
void SetUpPrimitiveCollider(GameObject& gameObject, int type)
{
    if (type == kPrimitiveCapsule || type == kPrimitiveCylinder)
    {
        Component* capsule = gameObject.GetComponentOfClass(ClassID::CapsuleCollider);
        // Without an installed physics module the capsule keeps the height it was made with.
        // Capsules are not reset a second time.
        if (capsule != nullptr && GetIPhysics() != nullptr)
            GetIPhysics()->SetCapsuleHeight(*capsule, 2.0f);
        return;
    }
    // Box and mesh colliders were added before the mesh was set: a second
    // reset takes their size or mesh from the mesh filter.
    const int colliderClassID = type == kPrimitiveCube ? ClassID::BoxCollider : ClassID::MeshCollider;
    if (Component* collider = gameObject.GetComponentOfClass(colliderClassID))
        ResetComponent(*collider);
}

void LogScriptAddComponentFailure(const std::string& message, int gameObjectInstanceID)
{
    // Scripts see the refusal as a plain log line, with the game object as
    // context only while it still exists. No message: the component's own
    // Awake destroyed it, which is no refusal.
    if (message.empty())
        return;
    // The object is looked up again by ID because a pointer kept from before the add could dangle;
    // context 0 means none.
    const int context = FindObjectForInstanceID(gameObjectInstanceID) != nullptr ? gameObjectInstanceID : 0;
    LogMessage(message.c_str(), 0, __FILE__, __LINE__, kLogModeLog, context);
}
} // namespace

GameObject* CreateGameObject(const char* name, const char* firstComponentName, ...)
{
    va_list names;
    va_start(names, firstComponentName);
    GameObject* gameObject = CreateGameObjectV(name, true, kNoHideFlags, firstComponentName, names);
    va_end(names);
    return gameObject;
}

GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags,
                                          const char* firstComponentName, ...)
{
    va_list names;
    va_start(names, firstComponentName);
    GameObject* gameObject = CreateGameObjectV(name, activate, hideFlags, firstComponentName, names);
    va_end(names);
    return gameObject;
}

namespace
{
PrimitiveRendererSetup* gPrimitiveRendererSetup = nullptr;
}

void SetPrimitiveRendererSetup(PrimitiveRendererSetup* setup)
{
    gPrimitiveRendererSetup = setup;
}

GameObject* CreatePrimitive(int type)
{
    // Keeps the index inside the six rows: -1 and 6 both return here, before any object exists.
    if (type < kPrimitiveSphere || type > kPrimitiveQuad)
        return nullptr;
    const PrimitiveDescription& primitive = kPrimitives[type];
    // The Transform comes first, as the mesh filter's requirement.
    GameObject* gameObject =
        CreateGameObject(primitive.name, "MeshFilter", primitive.collider, "MeshRenderer", nullptr);
    if (gameObject == nullptr)
        return nullptr;

    // The set-up calls belong to the stand-in classes; a class registered
    // under the same ID by someone else is left as it is.
    if (MeshFilter* filter = dynamic_cast<MeshFilter*>(gameObject->GetComponentOfClass(ClassID::MeshFilter)))
    {
        // A built-in mesh that cannot be found becomes instance ID 0, an empty reference, and the
        // primitive is still returned.
        Object* mesh = GetBuiltinResources().Get(ClassID::Mesh, primitive.mesh);
        filter->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0));
    }
    SetUpPrimitiveCollider(*gameObject, type);
    // Asks for the Renderer base class, although the component was added as a MeshRenderer.
    if (Component* renderer = gameObject->GetComponentOfClass(ClassID::Renderer))
    {
        // The default material is requested only when a set-up is installed, so without one this
        // call does not cause it to be created.
        if (gPrimitiveRendererSetup != nullptr)
            gPrimitiveRendererSetup(*renderer, GetIShaders().GetDefaultMaterial());
    }
    return gameObject;
}

void ResetComponent(Component& component)
{
    // The plain reset runs first and ResetFromContext second, so values taken from neighbouring
    // components are not overwritten by the defaults. OnLoaded then sees the final values.
    component.Reset();
    component.ResetFromContext();
    component.OnLoaded(kOnLoadedDefault);
}

GameObject* CreateGameObjectFromScript(const char* name)
{
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

Component* AddComponentFromScript(GameObject& gameObject, const char* className)
{
    // Taken before the add, since the new component's Awake may destroy the game object; after
    // that only the ID may be used.
    const int instanceID = gameObject.GetInstanceID();
    std::string message;
    Component* component = AddComponentByName(gameObject, className, &message);
    if (component == nullptr)
        LogScriptAddComponentFailure(message, instanceID);
    return component;
}

Component* AddComponentWithTypeFromScript(GameObject& gameObject, MonoClass* klass)
{
    const int instanceID = gameObject.GetInstanceID();
    std::string message;
    Component* component;
    // With the null scripting host this is null, so every class takes the native branch below.
    MonoClass* behaviourClass = GetIScripting().GetScriptingClassForClassID(ClassID::MonoBehaviour);
    if (klass != nullptr && behaviourClass != nullptr && IsScriptingSubclassOf(klass, behaviourClass))
    {
        // The script object is made before the component, so it can already be found by class
        // while the component is being added.
        if (GetIScripting().FindMonoScriptForClass(klass) == nullptr)
            GetIScripting().CreateMonoScriptForClass(klass);
        component = AddComponentWithRequirements(gameObject, ClassID::MonoBehaviour, klass, &message);
    }
    else
    {
        // A null class travels on as ID -1 instead of having its name read.
        const int classID = klass != nullptr ? ClassNameToID(GetScriptingClassName(klass)) : -1;
        component = AddComponentWithRequirements(gameObject, classID, nullptr, &message);
    }
    if (component == nullptr)
        LogScriptAddComponentFailure(message, instanceID);
    return component;
}
