/*
 * Ties a script asset to its managed class. The asset saves names, not the class itself: Rebuild
 * looks the class up by those names, and RebuildFromClass exchanges the asset's reference to the
 * shared method cache. Init enters the script in the ScriptingManager's set, which
 * FindKnownMonoScript later walks, dropping IDs that no longer lead to a script.
 */
#include "Runtime/Mono/MonoScript.h"

#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/image.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ImplementObjectClass.h"

MonoScript::MonoScript(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ExecutionOrder(0), m_PropertiesHash(0), m_ScriptCache(nullptr),
      m_IsEditorScript(false)
{
}

MonoScript::~MonoScript()
{
    ReleaseScriptCache(m_ScriptCache);
}

// The cache pointer is not transferred. It is built again from the three names by OnLoaded or
// ThreadAwake.
template <class TransferFunction> void MonoScript::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kMetaNotEditable);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kMetaNotEditable);
    transfer.Transfer(m_ClassName, "m_ClassName", kMetaNotEditable);
    transfer.Transfer(m_Namespace, "m_Namespace", kMetaNotEditable);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kMetaNotEditable);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kMetaHideInEditor);
    transfer.Align();
}

IMPLEMENT_OBJECT_CLASS(MonoScript)

void MonoScript::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    if ((mode & 0x2) == 0)
        Rebuild();
}

void MonoScript::ThreadAwake()
{
    Rebuild();
}

std::string MonoScript::GetScriptFullClassName() const
{
    // "Game" and "Player" give "Game.Player"; without a namespace the result is just "Player",
    // with no leading dot.
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

void MonoScript::Rebuild()
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = nullptr;
    // With no runtime klass stays null, and the script still gets a cache, one of type
    // kScriptTypeMissing.
    if (manager != nullptr && IsScriptingRuntimeStarted())
        klass =
            manager->FindClassInAssembly(m_ClassName.c_str(), m_Namespace.c_str(), m_AssemblyName.c_str());
    RebuildFromClass(klass);
}

void MonoScript::RebuildFromClass(MonoClass* klass)
{
    // Null on the first build, which release accepts. Each build must be followed by one retain,
    // because the destructor or the next rebuild gives back exactly one reference.
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = BuildScriptCache(klass, m_IsEditorScript, this);
    RetainScriptCache(m_ScriptCache);
}

void MonoScript::Init(const std::string& scriptText, const std::string& className,
                      const std::string& nameSpace, const std::string& assemblyName, bool isEditorScript)
{
    // Only the text and names change here; the cache keeps describing the former class until a
    // rebuild.
    SetScript(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = isEditorScript;
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        manager->AddScript(GetInstanceID());
}

void MonoScript::InitFromClass(MonoClass* klass)
{
    Init("", mono_class_get_name(klass), mono_class_get_namespace(klass),
         AppendExtension(mono_image_get_name(mono_class_get_image(klass)), "dll"), false);
}

MonoScript* CreateMonoScriptForClass(MonoClass* klass)
{
    if (klass == nullptr)
        return nullptr;
    Object* object =
        Object::CreateObjectByClassID(ClassID::MonoScript, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    object->Reset();
    MonoScript* script = static_cast<MonoScript*>(object);
    script->InitFromClass(klass);
    // Comes last because a rebuild in OnLoaded looks the class up by the names set just above.
    script->OnLoaded(kOnLoadedCreatedOrCloned);
    return script;
}

MonoScript* FindKnownMonoScript(const std::function<bool(const MonoScript&)>& accept)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // Stale IDs are collected first, since removing them inside the loop could change the set
    // being walked. IDs after a match are not looked at, so stale ones there wait for a later
    // search.
    std::vector<int> gone;
    MonoScript* found = nullptr;
    for (int instanceID : manager->GetScriptInstanceIDs())
    {
        Object* object = FindObjectForInstanceID(instanceID);
        if (object == nullptr || !IsDerivedFrom(object->GetStoredClassID(), ClassID::MonoScript))
        {
            gone.push_back(instanceID);
            continue;
        }
        MonoScript* script = static_cast<MonoScript*>(object);
        if (accept(*script))
        {
            found = script;
            break;
        }
    }
    for (int instanceID : gone)
        manager->RemoveScript(instanceID);
    return found;
}

MonoScript* FindMonoScriptForClass(MonoClass* klass)
{
    // Scripts without a class return null from GetScriptClass, so a null klass would match the
    // first of them.
    if (klass == nullptr)
        return nullptr;
    return FindKnownMonoScript([klass](const MonoScript& script) { return script.GetScriptClass() == klass; });
}
