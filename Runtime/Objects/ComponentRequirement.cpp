/*
 * Decides which components may be added to or removed from a game object, and carries out the
 * additions. Rules written as class names are turned into tables of class IDs, rebuilt whenever
 * the registry has grown. An addition is first planned as a whole: the planner walks the
 * requirements recursively, checks conflicts, duplicates and script attributes, and lists the
 * components with requirements first. Only a complete plan is carried out, through
 * ProduceComponent, which creates, attaches and loads one component. Since loading can run script
 * code, objects are looked up again by instance ID before they are used further.
 */
#include "Runtime/Objects/IScripting.h"
#include "Runtime/Objects/ComponentRequirement.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ScriptingUtility.h"

namespace
{
// The rules, by class name. A row naming a class this build does not
// register is ignored.
const char* const kRequirementRows[][2] = {
    {"Renderer", "Transform"},
    {"MeshFilter", "Transform"},
    {"ParticleSystem", "Transform"},
    {"ParticleSystemRenderer", "Transform"},
    {"Camera", "Transform"},
    {"Rigidbody", "Transform"},
    {"Rigidbody2D", "Transform"},
    {"Collider2D", "Transform"},
    {"Joint2D", "Transform"},
    {"Joint2D", "Rigidbody2D"},
    {"GUIElement", "Transform"},
    {"AudioSource", "Transform"},
    {"AudioListener", "Transform"},
    {"AudioReverbZone", "Transform"},
    {"AudioLowPassFilter", "AudioBehaviour"},
    {"AudioEchoFilter", "AudioBehaviour"},
    {"AudioDistortionFilter", "AudioBehaviour"},
    {"AudioReverbFilter", "AudioBehaviour"},
    {"AudioHighPassFilter", "AudioBehaviour"},
    {"AudioChorusFilter", "AudioBehaviour"},
    {"Collider", "Transform"},
    {"Joint", "Rigidbody"},
    {"ConstantForce", "Rigidbody"},
    {"FlareLayer", "Camera"},
    {"GUILayer", "Camera"},
    {"Canvas", "RectTransform"},
    {"Cloth", "Transform"},
    {"ClothRenderer", "InteractiveCloth"},
    {"SkinnedCloth", "SkinnedMeshRenderer"},
};

// 3D and 2D physics never share a game object.
const char* const kPhysics3DClasses[] = {"Rigidbody", "Collider", "Joint", "ConstantForce"};
const char* const kPhysics2DClasses[] = {"Rigidbody2D", "Collider2D", "Joint2D"};

// These names are matched exactly and not spread to derived classes as the rows above are, so a
// new subclass that may repeat has to be named here itself.
const char* const kMultipleAllowedClasses[] = {
    "SpringJoint2D",     "DistanceJoint2D", "HingeJoint2D",     "SliderJoint2D",     "WheelJoint2D",
    "HingeJoint",        "FixedJoint",      "CharacterJoint",   "ConfigurableJoint", "SpringJoint",
    "AudioSource",       "OffMeshLink",     "MonoBehaviour",    "BoxCollider",       "SphereCollider",
    "CapsuleCollider",   "MeshCollider",    "CircleCollider2D", "BoxCollider2D",     "EdgeCollider2D",
    "PolygonCollider2D",
};

template <class T> using TableAllocator = LabeledStlAllocator<T, kMemBaseObjectId>;
typedef std::map<int, ComponentClassList, std::less<int>,
                 TableAllocator<std::pair<const int, ComponentClassList>>>
    ClassListTable;

// The rules resolved to class IDs. Each list is sorted and free of duplicates, which the binary
// search in CanRemoveComponent relies on.
struct ComponentRequirementTables
{
    ClassListTable requirements;
    ClassListTable conflicts;
    std::set<int, std::less<int>, TableAllocator<int>> multipleAllowed;
    // The registry's class count the tables were built at: rows name classes
    // that modules may register later, and a class registered after the
    // tables were built must still get its rules.
    int builtAtClassCount = -1;
};

ComponentRequirementTables* gTables = nullptr;

// Does nothing when the tables exist, because both the start-up registration and GetTables call
// it.
void CreateComponentRequirementTables()
{
    if (gTables == nullptr)
        gTables = ARDYN_NEW(ComponentRequirementTables, kMemBaseObject)();
}

void DestroyComponentRequirementTables()
{
    if (gTables != nullptr)
        ARDYN_DELETE(gTables, kMemBaseObject);
    gTables = nullptr;
}

RegisterInitAndCleanup gRegisterComponentRequirementTables(CreateComponentRequirementTables,
                                                           DestroyComponentRequirementTables);

// Stores "a, b" for a and every class registered now that derives from it,
// so subclasses inherit the rules of their bases.
void AddRow(ClassListTable& table, const char* a, const char* b)
{
    const int classA = ClassNameToID(a);
    const int classB = ClassNameToID(b);
    // Skips the row when either class is unknown. It gets another chance at the next rebuild, once
    // more classes are registered.
    if (classA == -1 || classB == -1)
        return;
    std::vector<int> derived;
    CollectDerivedClassIDs(classA, derived, false);
    for (int classID : derived)
    {
        ComponentClassList& list = table[classID];
        // Finds the sorted position and inserts only what is missing, since a class can meet the
        // same rule through several rows. Into a list of 4 and 20, an 8 goes between them, while a
        // second 20 changes nothing.
        ComponentClassList::iterator at = std::lower_bound(list.begin(), list.end(), classB);
        if (at == list.end() || *at != classB)
            list.insert(at, classB);
    }
}

void BuildComponentRequirementTables(ComponentRequirementTables& tables)
{
    tables.requirements.clear();
    tables.conflicts.clear();
    tables.multipleAllowed.clear();
    for (const auto& row : kRequirementRows)
        AddRow(tables.requirements, row[0], row[1]);
    // AddRow stores one direction only, so the pairs are entered both ways. Four 3D names and
    // three 2D names make twelve pairs each way, and either kind then finds the other as its
    // conflict.
    for (const char* a : kPhysics3DClasses)
        for (const char* b : kPhysics2DClasses)
            AddRow(tables.conflicts, a, b);
    for (const char* a : kPhysics2DClasses)
        for (const char* b : kPhysics3DClasses)
            AddRow(tables.conflicts, a, b);
    for (const char* name : kMultipleAllowedClasses)
    {
        const int classID = ClassNameToID(name);
        if (classID != -1)
            tables.multipleAllowed.insert(classID);
    }
    tables.builtAtClassCount = GetRegisteredClassCount();
}

// A rebuild clears the lists, so a reference obtained from these tables holds only until a class
// is registered and the tables are asked for again.
ComponentRequirementTables& GetTables()
{
    CreateComponentRequirementTables();
    if (gTables->builtAtClassCount != GetRegisteredClassCount())
        BuildComponentRequirementTables(*gTables);
    return *gTables;
}

const ComponentClassList& FindList(const ClassListTable& table, int classID)
{
    // One shared empty list lets the lookup return a reference for a class without rules, and the
    // table gains no entry by being asked.
    static const ComponentClassList kEmpty;
    ClassListTable::const_iterator found = table.find(classID);
    return found != table.end() ? found->second : kEmpty;
}

// The attribute makes the compiler check the arguments against the format string. Callers that
// want no message pass null, and nothing is formatted.
void SetMessage(std::string* message, const char* format, ...) __attribute__((format(printf, 2, 3)));
void SetMessage(std::string* message, const char* format, ...)
{
    if (message == nullptr)
        return;
    va_list args;
    va_start(args, format);
    *message = FormatStringV(format, args);
    va_end(args);
}

// One planned component: its class and, for a script component, the
// managed class of its script.
struct PlanEntry
{
    int classID;
    MonoClass* scriptClass;
};
typedef dynamic_array<PlanEntry> PlanList;

bool IsScriptComponentClass(int classID)
{
    return IsDerivedFrom(classID, ClassID::MonoBehaviour);
}

bool HoldsComponentDerivedFrom(GameObject& gameObject, int classID)
{
    return gameObject.CountDerivedComponents(classID) > 0;
}

// The planned class must be the wanted one or derive from it. A planned base class does not meet a
// requirement for one of its subclasses.
bool PendingHoldsClassDerivedFrom(const PlanList& pending, int classID)
{
    for (const PlanEntry& entry : pending)
        if (IsDerivedFrom(entry.classID, classID))
            return true;
    return false;
}

// The managed class a pending entry will have: its script's, or the one
// registered for its native class.
MonoClass* GetPlannedScriptingClass(const PlanEntry& entry)
{
    return entry.scriptClass != nullptr ? entry.scriptClass
                                        : GetIScripting().GetScriptingClassForClassID(entry.classID);
}

// Declared ahead because the planning is recursive: the helpers below call it for each
// requirement, and it calls them for its own.
bool PlanComponentAddition(GameObject& gameObject, int classID, MonoClass* scriptClass, PlanList& result,
                           PlanList& pending, std::string* message);

// A required class that is abstract cannot be added for the caller: it
// names the concrete classes that would do.
bool FailAbstractRequirement(GameObject& gameObject, int requiredClassID, std::string* message)
{
    std::vector<int> candidates;
    // Leaves out abstract classes, so the message names only classes that the caller can really
    // add, joined as 'A' or 'B'.
    CollectDerivedClassIDs(requiredClassID, candidates, true);
    std::string names;
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        if (i != 0)
            names += " or ";
        names += '\'';
        names += ClassIDToName(candidates[i]);
        names += '\'';
    }
    SetMessage(message,
               "Adding component failed. Add required component of type %s to the game object '%s' first.",
               names.c_str(), gameObject.GetName());
    // The result is always false, so the caller can return it directly as the outcome of its plan.
    return false;
}

bool PlanRequiredNativeClass(GameObject& gameObject, int requiredClassID, PlanList& result, PlanList& pending,
                             std::string* message)
{
    // A class without a record falls through to PlanComponentAddition, which rejects it there
    // because an unregistered class derives from nothing.
    const ClassRecord* record = FindObjectClass(requiredClassID);
    if (record != nullptr && record->isAbstract)
        return FailAbstractRequirement(gameObject, requiredClassID, message);
    return PlanComponentAddition(gameObject, requiredClassID, nullptr, result, pending, message);
}

// Turns the check's code into a message; zero means the script can be attached. The order matters:
// code -3 is reported before the editor-script test, while the remaining codes are reported only
// for a script that is not an editor script.
bool CheckScriptCanBeAttached(Object& script, std::string* message)
{
    const int check = GetIScripting().CheckScriptClass(script);
    if (check == 0)
        return true;
    const char* name = script.GetName();
    if (check == -3)
        SetMessage(message,
                   "Can't add script behaviour %s. The scripts file name does not match the name of the "
                   "class defined "
                   "in the script!",
                   name);
    else if (GetIScripting().IsEditorScript(script))
        SetMessage(
            message,
            "Can't add script behaviour %s because it is an editor script. To attach a script it needs to be "
            "outside the 'Editor' folder.",
            name);
    else if (check == -5)
        SetMessage(message, "Can't add script behaviour %s. The script can't be an interface!", name);
    else if (check == -4)
        SetMessage(message, "Can't add script behaviour %s. The script class can't be abstract!", name);
    else if (check == -1)
        SetMessage(
            message,
            "Script %s has not finished compilation yet. Please wait until compilation of the script has "
            "finished and try again.",
            name);
    else if (check == -6)
        SetMessage(message, "Can't add script behaviour %s. Generic MonoBehaviours are not supported!", name);
    else
        SetMessage(message, "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!",
                   name);
    return false;
}

// The rules a script's managed class declares through attributes.
bool PlanScriptRules(GameObject& gameObject, MonoClass* scriptClass, PlanList& result, PlanList& pending,
                     std::string* message)
{
    // A managed class for which no script object is found skips this check and goes on to the
    // attribute rules.
    if (Object* script = GetIScripting().FindMonoScriptForClass(scriptClass))
        if (!CheckScriptCanBeAttached(*script, message))
            return false;

    // The result is the class in the script's ancestry that forbids repetition, or null when
    // repetition is allowed. Testing against that class, not the script's own, also makes two
    // different subclasses of it exclude each other.
    if (MonoClass* single = GetIScripting().GetParentTypeDisallowingMultipleInclusion(scriptClass))
    {
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (!IsScriptComponentClass(gameObject.GetComponentClassIDAtIndex(i)))
                continue;
            Component* component = gameObject.GetComponentAtIndex(i);
            MonoClass* existing =
                component != nullptr ? GetIScripting().GetScriptClassOfBehaviour(*component) : nullptr;
            if (existing != nullptr && IsScriptingSubclassOf(existing, single))
            {
                SetMessage(
                    message, "Can't add '%s' to %s because a '%s' is already added to the game object!",
                    GetScriptingClassName(scriptClass), gameObject.GetName(), GetScriptingClassName(single));
                return false;
            }
        }
    }

    for (MonoClass* required : GetIScripting().GetRequiredComponentTypesOfClass(scriptClass))
    {
        if (required == nullptr)
            continue;
        bool present = false;
        // Looking at the plan first is what ends a cycle. If script A requires B and B requires A,
        // A is already pending when the rules of B are read, so A is not planned again.
        for (const PlanEntry& entry : pending)
        {
            MonoClass* planned = GetPlannedScriptingClass(entry);
            if (planned != nullptr && IsScriptingSubclassOf(planned, required))
                present = true;
        }
        for (int i = 0; i < gameObject.GetComponentCount() && !present; ++i)
        {
            Component* component = gameObject.GetComponentAtIndex(i);
            present = component != nullptr && ComponentMatchesScriptingClass(*component, required);
        }
        if (present)
            continue;

        // Only a type in the engine's namespace is looked up as a native class. A user's script
        // that happens to share a native class's short name is therefore not mistaken for it. The
        // namespace is compared without regard to case.
        const int nativeClassID = CompareIgnoreCase(GetScriptingClassNamespace(required), "ArdynEngine") == 0
                                      ? ClassNameToID(GetScriptingClassName(required))
                                      : -1;
        // Native components are planned by class ID and script types as a MonoBehaviour carrying
        // the required class. A required type that is neither is passed over and does not fail the
        // plan.
        if (nativeClassID != -1 && IsDerivedFrom(nativeClassID, ClassID::Component))
        {
            if (!PlanRequiredNativeClass(gameObject, nativeClassID, result, pending, message))
                return false;
        }
        else if (GetIScripting().FindMonoScriptForClass(required) != nullptr)
        {
            if (!PlanComponentAddition(gameObject, ClassID::MonoBehaviour, required, result, pending,
                                       message))
                return false;
        }
    }
    return true;
}

// Appends to result, requirements first, what adding classID takes; each
// class enters pending before its requirements are planned, so a class is
// planned once per request however many classes require it.
bool PlanComponentAddition(GameObject& gameObject, int classID, MonoClass* scriptClass, PlanList& result,
                           PlanList& pending, std::string* message)
{
    const char* className = ClassIDToName(classID);
    // Has to come first: only registered classes have derivation bits, so passing this test also
    // guarantees the record that is read further down without a null check.
    if (!IsDerivedFrom(classID, ClassID::Component))
    {
        SetMessage(message, "Can't add component because '%s' is not derived from Component.", className);
        return false;
    }

    // CanAddComponentOfClass below would refuse a conflict as well, but could not say with what.
    // Once this test has passed, a refusal there means a duplicate.
    if (Component* conflicting = gameObject.FindConflictingComponent(classID))
    {
        SetMessage(
            message,
            "Can't add component '%s' to %s because it conflicts with the existing '%s' derived component!",
            className, gameObject.GetName(), GetClassName(conflicting));
        return false;
    }

    // The game object does not yet hold what is only planned, so the plan is checked as well. A
    // script that requires both Rigidbody and Rigidbody2D fails here: the first is pending when
    // the second is planned.
    const ComponentClassList& conflicts = GetConflictingComponentClasses(classID);
    for (const PlanEntry& entry : pending)
    {
        for (int conflictClassID : conflicts)
        {
            if (IsDerivedFrom(entry.classID, conflictClassID))
            {
                SetMessage(
                    message,
                    "Can't add component '%s' to %s because it conflicts with the '%s' derived component!",
                    className, gameObject.GetName(), ClassIDToName(conflictClassID));
                return false;
            }
        }
    }

    if (!CanAddComponentOfClass(gameObject, classID))
    {
        SetMessage(
            message,
            "Can't add component '%s' to %s because such a component is already added to the game object!",
            className, gameObject.GetName());
        return false;
    }

    // Both conditions are needed: a persistent game object without this flag can still take new
    // components.
    if (gameObject.IsPersistent() && (gameObject.GetHideFlags() & 8) != 0)
    {
        SetMessage(
            message,
            "Can't add component '%s' to %s because the game object is a generated prefab and can only be "
            "modified through an AssetPostprocessor.",
            className, gameObject.GetName());
        return false;
    }

    const ClassRecord* record = FindObjectClass(classID);
    if (record->isAbstract)
    {
        SetMessage(
            message,
            "Cannot add component of type '%s' because it is abstract. Add component of type that is derived "
            "from '%s' instead.",
            className, className);
        return false;
    }

    pending.push_back(PlanEntry{classID, scriptClass});

    // The list lives in the tables, which do not change while planning.
    for (int requiredClassID : GetRequiredComponentClasses(classID))
    {
        // Either a component already there or one planned earlier in this request meets the
        // requirement, and a derived class is good enough in both cases.
        if (HoldsComponentDerivedFrom(gameObject, requiredClassID) ||
            PendingHoldsClassDerivedFrom(pending, requiredClassID))
            continue;
        if (!PlanRequiredNativeClass(gameObject, requiredClassID, result, pending, message))
            return false;
    }

    // Without a managed class there are no attributes to read, and the component is planned by its
    // native rules alone.
    if (classID == ClassID::MonoBehaviour && scriptClass != nullptr)
        if (!PlanScriptRules(gameObject, scriptClass, result, pending, message))
            return false;

    // Appended after its requirements, so result is in the order of creation. For ConstantForce on
    // a game object with no components, pending fills as ConstantForce, Rigidbody, Transform,
    // while result becomes Transform, Rigidbody, ConstantForce.
    result.push_back(PlanEntry{classID, scriptClass});
    return true;
}
} // namespace

const ComponentClassList& GetRequiredComponentClasses(int classID)
{
    return FindList(GetTables().requirements, classID);
}

const ComponentClassList& GetConflictingComponentClasses(int classID)
{
    return FindList(GetTables().conflicts, classID);
}

bool IsMultipleComponentAllowed(int classID)
{
    return GetTables().multipleAllowed.count(classID) != 0;
}

// Returns the first component, in the game object's order, that conflicts with classID. The lists
// hold the class names from the rules, so each component is tested by derivation and subclasses of
// those classes are caught too.
Component* GameObject::FindConflictingComponent(int classID)
{
    const ComponentClassList& conflicts = GetConflictingComponentClasses(classID);
    if (conflicts.empty())
        return nullptr;
    for (int i = 0; i < GetComponentCount(); ++i)
    {
        const int componentClassID = GetComponentClassIDAtIndex(i);
        for (int conflictClassID : conflicts)
            if (IsDerivedFrom(componentClassID, conflictClassID))
                return GetComponentAtIndex(i);
    }
    return nullptr;
}

// Looks only at components the game object holds now. A class that may not repeat is refused when
// the same class or a subclass of it is present; conflicts apply even to classes that may repeat.
bool CanAddComponentOfClass(GameObject& gameObject, int classID)
{
    if (!IsMultipleComponentAllowed(classID) && HoldsComponentDerivedFrom(gameObject, classID))
        return false;
    return gameObject.FindConflictingComponent(classID) == nullptr;
}

Component* AddComponentWithRequirements(GameObject& gameObject, int classID, MonoClass* scriptClass,
                                        std::string* message)
{
    PlanList result(kMemTempAlloc);
    PlanList pending(kMemTempAlloc);
    // The whole plan is made before anything is created, so a refusal leaves the game object as it
    // was and the reason in message.
    if (!PlanComponentAddition(gameObject, classID, scriptClass, result, pending, message))
        return nullptr;

    // The requirements are added even when one of them fails, so the
    // requested component is still attempted.
    // The Awake of an added script may destroy the game object, which ends
    // the additions.
    const int gameObjectID = gameObject.GetInstanceID();
    // Stops before the last entry, which is the requested component: with three entries, 0 and 1
    // are added here. A successful plan has at least that one entry, so back() below is valid.
    for (size_t i = 0; i + 1 < result.size(); ++i)
    {
        // A requirement's failure goes to the log through its own string, which keeps the caller's
        // message for the requested component. The string stays empty when the component was
        // created but destroyed again by script code, and then nothing is logged.
        std::string ownMessage;
        if (ProduceComponent(gameObject, result[i].classID, result[i].scriptClass, nullptr, &ownMessage) ==
                nullptr &&
            !ownMessage.empty())
            ErrorStringWithContext(ownMessage.c_str(), gameObjectID);
        // Compares addresses only, so a game object that was destroyed is not touched. Its ID then
        // no longer leads to it.
        if (FindObjectForInstanceID(gameObjectID) != &gameObject)
            return nullptr;
    }
    const PlanEntry& requested = result.back();
    return ProduceComponent(gameObject, requested.classID, requested.scriptClass, nullptr, message);
}

// Accepts a native class name, with or without the engine prefix, or the name of a script class.
// Null is treated as an empty name.
Component* AddComponentByName(GameObject& gameObject, const char* name, std::string* message)
{
    if (name == nullptr)
        name = "";
    static const char kEnginePrefix[] = "ArdynEngine.";
    // The size of the array counts the terminating zero, hence the minus one: 12 characters are
    // compared and skipped, and "ArdynEngine.Camera" becomes "Camera".
    if (std::strncmp(name, kEnginePrefix, sizeof(kEnginePrefix) - 1) == 0)
        name += sizeof(kEnginePrefix) - 1;

    const int classID = ClassNameToID(name);
    // Native components win over scripts of the same name. A native class that is not a component
    // does not end the search, since a script may still carry that name.
    if (classID != -1 && IsDerivedFrom(classID, ClassID::Component))
        return AddComponentWithRequirements(gameObject, classID, nullptr, message);
    if (Object* script = GetIScripting().FindMonoScriptForClassName(name))
        return AddComponentWithRequirements(gameObject, ClassID::MonoBehaviour,
                                            GetIScripting().GetScriptClassOfScript(*script), message);

    if (classID == -1)
        SetMessage(message, "Can't add component because class '%s' doesn't exist!", name);
    else
        SetMessage(message, "Can't add component because '%s' is not derived from Component.", name);
    return nullptr;
}

// The list has to end with a null pointer, as nothing else marks its end. A plain 0 passed as a
// variable argument is an int and not a pointer, so callers should write nullptr.
void AddComponentsByNameV(GameObject& gameObject, const char* firstName, va_list furtherNames)
{
    for (const char* name = firstName; name != nullptr; name = va_arg(furtherNames, const char*))
    {
        std::string message;
        if (AddComponentByName(gameObject, name, &message) == nullptr)
            ErrorStringWithContext(message.c_str(), gameObject.GetInstanceID());
    }
}

void AddComponentsByName(GameObject& gameObject, const char* firstName, ...)
{
    va_list names;
    va_start(names, firstName);
    AddComponentsByNameV(gameObject, firstName, names);
    va_end(names);
}

// Creates one component without consulting the rules, so callers plan first. It returns null both
// when the object cannot be made, with a message, and when script code destroyed the component
// during the call, without one.
Component* ProduceComponent(GameObject& gameObject, int classID, MonoClass* scriptClass, Object* script,
                            std::string* message)
{
    Object* object = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    // The cast below is valid only for a Component, so an object of another class is deleted and
    // reported like a failed creation.
    if (object != nullptr && !IsDerivedFrom<Component>(object))
    {
        DeleteObject(object);
        object = nullptr;
    }
    if (object == nullptr)
    {
        SetMessage(message, "Can't add component because the component '%s' can't be produced.",
                   ClassIDToName(classID));
        return nullptr;
    }

    Component* component = static_cast<Component*>(object);
    component->Reset();
    // Attached before the script is bound and before OnLoaded, so that code run from either can
    // already reach the game object and its other components.
    gameObject.AddComponentInternal(component);

    if (IsScriptComponentClass(classID))
    {
        // Binding the script can run script code that destroys the component.
        const int instanceID = component->GetInstanceID();
        GetIScripting().SetBehaviourScript(*component, script, scriptClass);
        if (FindObjectForInstanceID(instanceID) != component)
            return nullptr;
    }

    // Now that it sits on its game object the component can take its
    // defaults from its neighbours.
    component->Reset();
    component->ResetFromContext();
    const int instanceID = component->GetInstanceID();
    // Comes last, once defaults and script are in place. For a Behaviour this is the call that
    // enlists it when it is enabled and its game object is active.
    component->OnLoaded(kOnLoadedCreatedOrCloned);
    // Its Awake may have destroyed it, or its game object.
    if (FindObjectForInstanceID(instanceID) != component)
        return nullptr;
    return component;
}

// Refuses when the component is a Transform, or when others depend on it and no second one of its
// kind remains. A component that its game object does not list is refused without a message.
bool CanRemoveComponent(Component& component, std::string* message)
{
    GameObject* gameObject = component.GetGameObject();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) == -1)
        return false;

    const int classID = component.GetStoredClassID();
    if (IsDerivedFrom(classID, ClassID::Transform))
    {
        SetMessage(
            message,
            "Can't destroy Transform component of '%s'. If you want to destroy the game object, please call "
            "'Destroy' on the game object instead. Destroying the transform component is not allowed.",
            gameObject->GetName());
        return false;
    }

    const bool isScript = IsScriptComponentClass(classID);
    // Script components share one native class, so they are told apart by their managed class. Two
    // different scripts are not the same kind.
    MonoClass* scriptClass = isScript ? GetIScripting().GetScriptClassOfBehaviour(component) : nullptr;
    // The loop meets the component itself too, so the count is 1 when it is the only one of its
    // kind.
    int sameKind = 0;
    std::string dependants;
    const auto addDependant = [&dependants](const std::string& name)
    {
        if (!dependants.empty())
            dependants += ", ";
        dependants += name;
    };

    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        const int otherClassID = gameObject->GetComponentClassIDAtIndex(i);
        Component* other = gameObject->GetComponentAtIndex(i);
        if (other == nullptr)
            continue;
        if (otherClassID == classID &&
            (!isScript || GetIScripting().GetScriptClassOfBehaviour(*other) == scriptClass))
            ++sameKind;

        const ComponentClassList& required = GetRequiredComponentClasses(otherClassID);
        // Requires the sorted order in which AddRow keeps the lists.
        if (std::binary_search(required.begin(), required.end(), classID))
            addDependant(ClassIDToName(otherClassID));

        if (!IsScriptComponentClass(otherClassID))
            continue;
        for (MonoClass* requiredType : GetIScripting().GetRequiredComponentTypesOfBehaviour(*other))
        {
            if (requiredType == nullptr || !ComponentMatchesScriptingClass(component, requiredType))
                continue;
            // Another component that also provides the type keeps the
            // dependant satisfied.
            bool providedElsewhere = false;
            // Neither the component being removed nor the dependant itself counts as a provider:
            // the first is about to go, and the second cannot meet its own requirement.
            for (int j = 0; j < gameObject->GetComponentCount() && !providedElsewhere; ++j)
            {
                Component* provider = gameObject->GetComponentAtIndex(j);
                providedElsewhere = provider != nullptr && provider != &component && provider != other &&
                                    ComponentMatchesScriptingClass(*provider, requiredType);
            }
            if (!providedElsewhere)
                addDependant(GetComponentDisplayName(*other));
        }
    }

    // A second component of the same kind allows the removal whatever depends on it. With one
    // Rigidbody and a ConstantForce the count is 1 and the dependants are "ConstantForce", so
    // removal is refused; with two AudioSource components the count is 2 and either may go.
    if (sameKind < 2 && !dependants.empty())
    {
        SetMessage(message, "Can't remove %s because %s depends on it",
                   GetComponentDisplayName(component).c_str(), dependants.c_str());
        return false;
    }
    // Text left from an earlier refusal would otherwise look like the reason for this one.
    if (message != nullptr)
        message->clear();
    return true;
}

// A script component is shown by its managed class, as in "Mover (Script)", because its native
// class name would be the same for every script.
std::string GetComponentDisplayName(Component& component)
{
    if (IsScriptComponentClass(component.GetStoredClassID()))
        return std::string(GetScriptingClassName(GetIScripting().GetScriptClassOfBehaviour(component))) +
               " (Script)";
    return GetClassName(&component);
}

// Compares managed classes on both sides: a script component's comes from its script, a native
// one's from the class registered for its ID. If either side has none, the answer is no match.
bool ComponentMatchesScriptingClass(Component& component, MonoClass* klass)
{
    const int classID = component.GetStoredClassID();
    MonoClass* managed = IsScriptComponentClass(classID)
                             ? GetIScripting().GetScriptClassOfBehaviour(component)
                             : GetIScripting().GetScriptingClassForClassID(classID);
    if (managed == nullptr || klass == nullptr)
        return false;
    return IsScriptingSubclassOf(managed, klass);
}
