/*
 * Brings the player's script assemblies into Mono and ties engine class IDs to managed classes.
 * OnLoaded drives two phases: ReloadAssembly lets go of the managed instances and wrappers, clears
 * the registries and loads the engine assembly, then EndReloadAssembly loads the others and
 * rebuilds the class maps and common classes. The phases share m_Images, which is indexed like
 * m_AssemblyNames: index 0 is the engine assembly, and a null entry means not loaded. Class
 * lookups search those images, so they find script classes only after the load, and the maps must
 * be rebuilt after it too.
 */
#include "Runtime/Mono/MonoManager.h"

#include <algorithm>
#include <chrono>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Mono/AssemblyMetadataCheck.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/VerifiedMethodCache.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/PreloadManager.h"

// Declared by hand with C linkage, so that the name matches the symbol the runtime exports.
extern "C" void mono_security_set_core_clr_platform_callback(mono_bool (*callback)(const char* image_name));

namespace
{
const char* const kEngineNamespace = "ArdynEngine";

// The clock is steady, so a change of the system time can't distort a duration. Only the
// difference of two results has a meaning.
double SecondsNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A reference to a known script, stored as a file reference.
struct ScriptReference
{
    uintptr_t word = 0;

    static const char* GetTypeString() { return "PPtr<MonoScript>"; }
    int GetInstanceID() const { return PPtrWord::GetInstanceID(word); }
    // Ordering by instance ID makes the set drop duplicates of one script and gives the stored
    // list a repeatable order.
    bool operator<(const ScriptReference& other) const { return GetInstanceID() < other.GetInstanceID(); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(word);
    }
};

// Adapts the bool answer to the mono_bool signature the runtime's callback type requires.
mono_bool IsPlatformAssemblyCallback(const char* imageName)
{
    return IsPlatformAssembly(imageName);
}

void ConfigureRuntimeSecurity()
{
    // The runtime runs without security restrictions; the callback only
    // answers which assemblies are the platform's.
    mono_security_set_core_clr_platform_callback(IsPlatformAssemblyCallback);
}
} // namespace

// The base receives this object while the members declared here are not constructed yet, so the
// base constructor may keep the reference but must not look up types through it. The load result
// starts as succeeded and stays so when OnLoaded finds no runtime.
MonoManager::MonoManager(MemoryLabel label, ObjectCreationMode mode)
    : ScriptingManager(label, mode, *this, ARDYN_NEW(ScriptingMethodFactory_Mono, kMemManagerId)()),
      m_LoadResult(kReloadSucceeded)
{
}

MonoManager::~MonoManager()
{
    SetLogPreprocessCallback(nullptr);
}

// The scripts pass through a temporary set of references, because m_Scripts holds plain instance
// IDs while the stored form is a PPtr. The order of the Transfer calls is the order of the fields
// in the data, so reads and writes have to share it.
template <class TransferFunction> void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    std::set<ScriptReference> scripts;
    for (int instanceID : m_Scripts)
    {
        ScriptReference reference;
        reference.word = PPtrWord::FromInstanceID(instanceID);
        scripts.insert(reference);
    }
    transfer.Transfer(scripts, "m_Scripts");
    // Only a writing transfer leaves m_Scripts alone. A read, or a transfer that neither reads nor
    // writes, can change the references, so the IDs are copied back; clearing first keeps old IDs
    // from surviving beside the new ones.
    if constexpr (TransferFunction::IsReading() || !TransferFunction::IsWriting())
    {
        m_Scripts.clear();
        for (const ScriptReference& reference : scripts)
            m_Scripts.insert(reference.GetInstanceID());
    }
    transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

IMPLEMENT_OBJECT_CLASS(MonoManager)

void RegisterScriptAssetClasses()
{
    MonoManager::RegisterKeptClass();
    TextAsset::RegisterKeptClass();
    MonoScript::RegisterKeptClass();
}

void RegisterScriptingClasses()
{
    // Calls the smaller registration itself, so a program calls one of the two functions, not
    // both.
    RegisterScriptAssetClasses();
    MonoBehaviour::RegisterKeptClass();
}

void MonoManager::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Without a runtime (tools, native-only tests) there is nothing to load.
    if (!IsScriptingRuntimeStarted())
        return;

    std::vector<int> reloaded;
    double startTime = 0;
    // When the first phase fails, the second is skipped: without the engine assembly there are no
    // classes to build the maps from.
    if (ReloadAssembly(reloaded, startTime) == kReloadFailed)
    {
        m_LoadResult = kReloadFailed;
        return;
    }
    // With four names the mask becomes true, false, then whether file 2 and file 3 exist. A
    // missing script assembly is therefore not requested and doesn't count as a failure; one that
    // exists but can't be loaded makes the result 1.
    AssemblyMask mask(m_AssemblyNames.size(), false);
    for (size_t i = 0; i < mask.size(); ++i)
    {
        // Index 0 is already loaded, but it must be requested again: LoadAssemblies sets the image
        // of an index that isn't requested to null. Requested, it is kept and not loaded a second
        // time.
        if (i == 0)
            mask[i] = true;
        else if (i >= 2)
            mask[i] = FileExists(ToAbsolutePath(JoinPath("Managed", m_AssemblyNames[i])));
    }
    m_LoadResult = EndReloadAssembly(mask, startTime);
}

void MonoManager::ClearImages()
{
    // Only the pointers are forgotten; the vector keeps its size and no image is closed here.
    std::fill(m_Images.begin(), m_Images.end(), nullptr);
}

// Works in two passes: the first collects a pair of execution order and instance ID for each
// behaviour, the second releases in sorted order. Orders are read up front, so code run by a
// release can't change the sequence.
std::vector<int> ReleaseScriptInstancesInExecutionOrder(const std::vector<int>& behaviourIDs)
{
    std::vector<std::pair<int, int>> ordered;
    ordered.reserve(behaviourIDs.size());
    for (int instanceID : behaviourIDs)
    {
        Object* object = FindObjectForInstanceID(instanceID);
        MonoBehaviour* behaviour =
            object != nullptr && object->GetClassID() == ClassID::MonoBehaviour ? static_cast<MonoBehaviour*>(object)
                                                                                : nullptr;
        MonoScript* script = behaviour != nullptr ? behaviour->GetScript() : nullptr;
        // An ID that doesn't resolve to a behaviour also gets order 0 here and is dropped in the
        // second pass.
        ordered.emplace_back(script != nullptr ? script->GetExecutionOrder() : 0, instanceID);
    }
    // Pairs compare by order first, then by ID: (100, 12), (0, 40), (-50, 8), (0, 20) are released
    // as 8, 20, 40, 12.
    std::sort(ordered.begin(), ordered.end());
    std::vector<int> released;
    for (const std::pair<int, int>& entry : ordered)
    {
        // Found again: releasing one instance may have run code that
        // destroyed another behaviour.
        Object* object = FindObjectForInstanceID(entry.second);
        if (object == nullptr || object->GetClassID() != ClassID::MonoBehaviour)
            continue;
        static_cast<MonoBehaviour*>(object)->ReleaseScriptInstance();
        released.push_back(entry.second);
    }
    return released;
}

// The first phase of a load. Managed instances go before the registries and images, since
// releasing an instance may still run code that needs its classes. startTime is set for the caller
// to hand on to EndReloadAssembly, which reports the duration.
int MonoManager::ReloadAssembly(std::vector<int>& reloadedBehaviours, double& startTime)
{
    PrintToConsole("Begin MonoManager ReloadAssembly\n");
    // Waits until pending preload work is done, so that it doesn't run alongside the teardown
    // below.
    GetPreloadManager().WaitForAllOperations();
    startTime = SecondsNow();
    // What this manager logged about the assemblies it is about to replace
    // no longer holds.
    RemoveLogMessagesForIdentifier(GetInstanceID());

    // Must come before ClearImages, which would hide the earlier load. It only logs; the reload
    // goes on.
    if (std::any_of(m_Images.begin(), m_Images.end(), [](MonoImage* image) { return image != nullptr; }))
        LogMessage("Reload Assembly may not be called multiple times in the player", 0, "", 0, kLogModeError);

    std::vector<int> behaviours;
    Object::FindAllDerivedObjects(ClassID::MonoBehaviour, &behaviours, false);
    ReleaseScriptInstancesInExecutionOrder(behaviours);

    // The wrappers belong to the classes about to go: every engine object
    // loses its binding and gets a new wrapper on its next request.
    std::vector<Object*> objects;
    Object::FindAllDerivedObjectPointers(ClassID::Object, &objects, false);
    for (Object* object : objects)
    {
        if (object->GetCachedScriptingObject() != nullptr)
            object->SetCachedScriptingObject(nullptr);
    }

    // These tables hold classes and methods found in the old images, so they are emptied together
    // with the image list. Clearing the images also matters to LoadAssemblies, which skips an
    // engine assembly whose image is still set.
    m_CommonClasses.Clear();
    m_MethodRegistry->Clear();
    m_TypeRegistry->Clear();
    ClearImages();

    // Installed before the load, so that the runtime has the callback when it meets the
    // assemblies.
    ConfigureRuntimeSecurity();

    // Requests index 0 alone. Index 1 and everything past the end of the mask count as not
    // requested.
    AssemblyMask engineOnly(2, false);
    engineOnly[0] = true;
    const int failed = LoadAssemblies(engineOnly);
    // A full collection, run once the instances and wrapper bindings have been let go, so that
    // what nothing else refers to can be reclaimed.
    mono_gc_collect(mono_gc_max_generation());

    // The image is tested as well, because an empty name list gives LoadAssemblies nothing to try
    // and it returns 0.
    if (failed != 0 || GetImage(0) == nullptr)
    {
        // Two entries are enough: LoadAssemblies has already set the later ones to null, as the
        // mask doesn't reach them. The maps are emptied too, so no lookup by class ID returns an
        // entry after a failure.
        for (size_t i = 0; i < m_Images.size() && i < 2; ++i)
            m_Images[i] = nullptr;
        ClearClassMaps();
        m_ClassVTables.clear();
        m_CommonClasses.Clear();
        return kReloadFailed;
    }
    return MeasureEngineObjectLayout() ? kReloadSucceeded : kReloadFailed;
}

bool MonoManager::MeasureEngineObjectLayout()
{
    // Native code reads the instance ID and the cached pointer of every
    // wrapper at the offsets this runtime gives them.
    MonoClass* objectClass = GetEngineClass("Object");
    MonoClassField* instanceID =
        objectClass != nullptr ? mono_class_get_field_from_name(objectClass, "m_InstanceID") : nullptr;
    MonoClassField* cachedPtr =
        objectClass != nullptr ? mono_class_get_field_from_name(objectClass, "m_CachedPtr") : nullptr;
    // The cached pointer field must be as wide as a native pointer, because native code reads it
    // as one. On a 64-bit player a 4-byte field is refused here.
    if (instanceID == nullptr || cachedPtr == nullptr ||
        mono_class_value_size(mono_class_from_mono_type(mono_field_get_type(cachedPtr)), nullptr) !=
            sizeof(void*))
    {
        LogMessage("ArdynEngine.Object lacks its instance ID and cached pointer fields", 0, "", 0,
                   kLogModeError);
        return false;
    }
    // The offsets come from the loaded class itself, so this has to follow the load of the engine
    // assembly and precede any native access to a wrapper's fields.
    SetScriptingObjectFieldOffsets(int(mono_field_get_offset(instanceID)),
                                   int(mono_field_get_offset(cachedPtr)));
    return true;
}

// Returns null on any failure, after printing the path; LoadAssemblies turns that null into the
// logged error and its result. The steps are read, check, open, load, and each one runs only if
// the one before it succeeded.
MonoImage* MonoManager::LoadAssemblyImage(const std::string& name)
{
    const std::string relativePath = JoinPath("Managed", name);
    const std::string absolutePath = ToAbsolutePath(relativePath);
    // Named before the runtime reads it, so that any failure is attributable.
    PrintToConsole("Loading %s into Ardyn Child Domain\n", absolutePath.c_str());
    std::string data;
    if (!ReadFileToString(absolutePath, data))
    {
        PrintToConsole("Failed loading assembly %s\n", relativePath.c_str());
        return nullptr;
    }
    // The runtime trusts the metadata it is given: a damaged file would end
    // the process inside it. Bytes that passed the check in the start that
    // wrote the record of checked methods, under this player, pass again.
    const ScriptAssemblyDigest digest = DigestScriptAssembly(data.data(), data.size());
    std::string problem;
    // A known digest short-circuits the condition, so the full check runs only for bytes not
    // recorded before. The digest is taken from the same buffer that is opened below, not from a
    // second read of the file.
    if (!ScriptAssemblyCheckedBefore(digest) &&
        !CheckAssemblyMetadata(reinterpret_cast<const unsigned char*>(data.data()), data.size(), problem))
    {
        LogMessage(FormatString("The assembly \"%s\" is damaged and is not loaded: %s", relativePath.c_str(),
                                problem.c_str()),
                   0, "", 0, kLogModeError);
        PrintToConsole("Failed loading assembly %s\n", relativePath.c_str());
        return nullptr;
    }

    MonoImageOpenStatus status = MONO_IMAGE_OK;
    // The first true asks the runtime to copy the bytes, since data is destroyed when this method
    // returns while the image lives on.
    MonoImage* opened = mono_image_open_from_data_with_name(data.data(), uint32_t(data.size()), true, &status,
                                                            false, absolutePath.c_str());
    if (status != MONO_IMAGE_OK || opened == nullptr)
    {
        PrintToConsole("Failed loading assembly %s\n", relativePath.c_str());
        return nullptr;
    }
    MonoAssembly* assembly = mono_assembly_load_from_full(opened, absolutePath.c_str(), &status, false);
    // On failure no assembly took over the image, so the reference obtained by opening it is given
    // back here.
    if (assembly == nullptr)
    {
        mono_image_close(opened);
        PrintToConsole("Failed loading assembly '%s'\n", relativePath.c_str());
        return nullptr;
    }
    MonoImage* image = mono_assembly_get_image(assembly);
    // The assembly keeps its own reference to the image.
    mono_image_close(opened);
    // Registered only once the load has succeeded, with the digest of exactly the bytes that were
    // loaded.
    RegisterVerifiedMethodImage(image, name, digest);
    return image;
}

// Brings m_Images in line with the mask, index by index. A failure doesn't stop the loop: the
// remaining assemblies are still tried, and the result is 1 however many failed.
int MonoManager::LoadAssemblies(const AssemblyMask& mask)
{
    int result = 0;
    bool loadedEngineAssemblies = false;
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        if (i >= mask.size() || !mask[i])
        {
            // An index that isn't requested loses its image, even one loaded earlier, and even an
            // engine one.
            if (i < m_Images.size())
                m_Images[i] = nullptr;
            continue;
        }
        // Grows the list just far enough for this index; new entries start as null, so indexes
        // keep matching the names.
        if (m_Images.size() < i + 1)
            m_Images.resize(i + 1, nullptr);
        // The engine's own assemblies load once.
        if (i < 2 && m_Images[i] != nullptr)
            continue;
        if (i < 2)
            loadedEngineAssemblies = true;

        m_Images[i] = LoadAssemblyImage(m_AssemblyNames[i]);
        if (m_Images[i] == nullptr)
        {
            const std::string message =
                "Loading script assembly \"" + JoinPath("Managed", m_AssemblyNames[i]) + "\" failed!";
            LogMessage(message, 0, "Runtime/Mono/MonoManager", 0, 0x44, GetInstanceID());
            result = 1;
        }
    }
    // Runs after the loop and only if this call tried an index below 2. The second phase of
    // OnLoaded finds image 0 in place, so the handler isn't registered again.
    if (loadedEngineAssemblies)
        CallStaticScriptingMethod("UnhandledExceptionHandler", "RegisterUECatcher", nullptr);
    return result;
}

// The second phase. The order is fixed: the images feed the class maps, and the common classes
// must be filled before the project folder method can be fetched from them. A failed assembly
// doesn't stop the rebuild; its result is returned at the end.
int MonoManager::EndReloadAssembly(const AssemblyMask& mask, double startTime)
{
    const int result = LoadAssemblies(mask);
    RebuildClassIDToScriptingClass();
    RebuildCommonScriptingClasses();
    if (ScriptingMethod* setProjectFolder = m_CommonClasses.GetMethod(kCommonSetProjectFolder))
    {
        std::string folder = GetCurrentDirectory();
        // The managed side gets the folder with a trailing slash, "/games/demo" as "/games/demo/".
        // An empty folder stays empty, as a lone slash would name the root.
        if (!folder.empty())
            folder += '/';
        ScriptingInvocation invocation(setProjectFolder);
        invocation.Arguments().AddString(folder.c_str());
        invocation.InvokeChecked();
    }

    // With a null list the call serves as a count. Behaviours or scripts that exist already are
    // reported, but the load still completes.
    if (Object::FindAllDerivedObjects(ClassID::MonoBehaviour, nullptr, false) != 0)
        LogMessage("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0", 0, "", 0,
                   kLogModeError);
    if (Object::FindAllDerivedObjects(ClassID::MonoScript, nullptr, false) != 0)
        LogMessage("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0", 0, "", 0, kLogModeError);
    if (LogsWallClockTimes())
        PrintToConsole("- Completed reload, in %6.3f seconds\n", SecondsNow() - startTime);
    else
        PrintToConsole("- Completed reload\n");
    return result;
}

void MonoManager::RebuildClassIDToScriptingClass()
{
    ScriptingManager::RebuildClassIDToScriptingClass();
    // Sized like the base's class table and filled with null, so the two share the class ID as
    // index and no vtable of an earlier load remains.
    m_ClassVTables.assign(m_ClassOfClassID.size(), nullptr);
    for (size_t classID = 0; classID < m_ClassOfClassID.size(); ++classID)
    {
        // A wrapper class made through a proxy gets no table, so no wrapper is made of it.
        if (m_ClassOfClassID[classID] != nullptr &&
            !IsScriptingClassCreatedThroughProxy(m_ClassOfClassID[classID]))
            m_ClassVTables[classID] = mono_class_vtable(mono_domain_get(), m_ClassOfClassID[classID]);
    }
}

// Fills the slots from the entry table: classes first, in two passes, then two classes taken
// straight from the runtime, then methods. A class that isn't found is stored as null, so users of
// a slot must expect null.
void MonoManager::RebuildCommonScriptingClasses()
{
    const CommonScriptingEntry* entries = GetCommonScriptingEntries();
    m_CommonClasses.Clear();
    const auto fillClass = [&](const CommonScriptingEntry& entry)
    {
        MonoClass* klass = nullptr;
        switch (entry.lookup)
        {
        case kCommonLookupRequiredClass:
        case kCommonLookupOptionalClass:
            klass = m_TypeRegistry->GetType(entry.assemblyName, entry.nameSpace, entry.className);
            if (klass == nullptr && entry.lookup == kCommonLookupRequiredClass)
                LogMessageFormat("", 0, kLogModeError, "Unable to find type [%s]%s.%s", entry.assemblyName,
                                 entry.nameSpace, entry.className);
            break;
        case kCommonLookupEngineClass:
            klass = GetEngineClass(entry.className);
            break;
        case kCommonLookupGameCenterClass:
            klass = FindClassInAllImages(entry.nameSpace, entry.className);
            break;
        default:
            // Other lookup kinds, the methods among them, leave the slot untouched; the last loop
            // handles the method slots.
            return;
        }
        m_CommonClasses.Set(entry.slot, klass);
    };

    // Engine classes, then the runtime's, then the methods: the order only
    // decides the order of the logged misses.
    for (int slot = 0; slot < kCommonScriptingSlotCount; ++slot)
    {
        if (std::string(entries[slot].assemblyName) != "mscorlib.dll")
            fillClass(entries[slot]);
    }
    for (int slot = 0; slot < kCommonScriptingSlotCount; ++slot)
    {
        if (std::string(entries[slot].assemblyName) == "mscorlib.dll")
            fillClass(entries[slot]);
    }
    // Set after both class passes, so these values win over anything the passes stored in the two
    // slots. The second is the one-dimensional array of System.Single, float[] in C#.
    m_CommonClasses.Set(kCommonSystemEnum, mono_get_enum_class());
    m_CommonClasses.Set(kCommonSingleArray, mono_array_class_get(mono_get_single_class(), 1));

    for (int slot = 0; slot < kCommonScriptingSlotCount; ++slot)
    {
        const CommonScriptingEntry& entry = entries[slot];
        if (!m_CommonClasses.IsMethodSlot(slot))
            continue;
        ScriptingMethod* method = m_MethodRegistry->GetMethod(entry.assemblyName, entry.nameSpace,
                                                              entry.className, entry.methodName, 0);
        // Only a required method is reported when missing. An optional one is stored as null
        // without a message, which is why EndReloadAssembly tests the method it fetches.
        if (method == nullptr && entry.lookup == kCommonLookupRequiredMethod)
            LogMessageFormat("", 0, kLogModeError, "Unable to find method %s in [%s]%s.%s", entry.methodName,
                             entry.assemblyName, entry.nameSpace, entry.className);
        m_CommonClasses.Set(slot, method);
    }
}

// Looks only in image 0 and in the engine namespace. Before the engine assembly is loaded the
// answer is null, logged unless the caller passes optional.
MonoClass* MonoManager::GetEngineClass(const char* className, bool optional)
{
    MonoClass* klass = nullptr;
    if (MonoImage* image = GetImage(0))
        klass = mono_class_from_name(image, kEngineNamespace, className);
    if (klass == nullptr && !optional)
        LogMessageFormat("", 0, kLogModeError,
                         "Mono Class %s couldn't be found! This might lead to random crashes later on!",
                         className);
    return klass;
}

// The core library is searched first, then the images by index, and the first hit wins. A class
// with the same namespace and name in a later assembly is never reached.
MonoClass* MonoManager::FindClassInAllImages(const char* nameSpace, const char* className)
{
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, className))
        return klass;
    for (MonoImage* image : m_Images)
    {
        if (image == nullptr)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, nameSpace, className))
            return klass;
    }
    return nullptr;
}

// Takes two routes: a name listed in m_AssemblyNames, compared exactly and with its extension,
// uses the image held here; any other name is looked up among the assemblies the runtime has
// loaded.
MonoClass* MonoManager::FindClassInAssembly(const char* className, const char* nameSpace,
                                            const char* assemblyName)
{
    MonoImage* image = nullptr;
    auto named = std::find(m_AssemblyNames.begin(), m_AssemblyNames.end(), assemblyName);
    if (named != m_AssemblyNames.end())
    {
        image = GetImage(int(named - m_AssemblyNames.begin()));
        // A listed assembly without an image ends the search; the runtime isn't asked for it.
        if (image == nullptr)
            return nullptr;
    }
    else
    {
        std::string name = assemblyName;
        // The runtime knows assemblies by name without the extension, so "System.Core.dll" becomes
        // "System.Core".
        const size_t extension = name.rfind(".dll");
        if (extension != std::string::npos)
            name.erase(extension);
        MonoAssemblyName* parsed = mono_assembly_name_new(name.c_str());
        if (parsed == nullptr)
            return nullptr;
        // Finds an assembly that is already loaded and doesn't load one, so a lookup has no such
        // side effect.
        MonoAssembly* assembly = mono_assembly_loaded(parsed);
        mono_assembly_name_free(parsed);
        if (assembly == nullptr)
            return nullptr;
        image = mono_assembly_get_image(assembly);
    }
    return mono_class_from_name(image, nameSpace, className);
}

// Two assemblies that define the same full class name can't be told apart here; the search order
// of FindClassInAllImages decides.
MonoClass* MonoManager::FindType(const char* assemblyName, const char* nameSpace, const char* className)
{
    return FindClassInAllImages(nameSpace, className);
}

MonoMethod* FindStaticEngineMethod(const char* className, const char* methodName)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    for (const char* nameSpace : {"ArdynEngine", "ArdynEditor", "ArdynEditorInternal"})
    {
        // The first namespace that has the class settles the answer: if that class lacks the
        // method, the result is null and the later namespaces aren't tried. The -1 accepts any
        // parameter count.
        if (MonoClass* klass = manager->FindClassInAllImages(nameSpace, className))
            return mono_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

// Compares the parent folder with each runtime path as exact text, so a subfolder of a runtime
// folder doesn't match. The path must not be null, since a std::string is built from it.
bool IsPlatformAssembly(const char* assemblyPath)
{
    std::string path = assemblyPath;
    // Backslashes are unified first, so "C:\Mono\System.dll" is compared in the form
    // "C:/Mono/System.dll".
    std::replace(path.begin(), path.end(), '\\', '/');
    const std::string folder = GetParentPath(path);
    const std::vector<std::string>& paths = GetScriptingRuntimePaths();
    const bool found = std::find(paths.begin(), paths.end(), folder) != paths.end();
    PrintToConsole(found ? "Platform assembly: %s (this message is harmless)\n"
                         : "Non platform assembly: %s (this message is harmless)\n",
                   assemblyPath);
    return found;
}

// Gives null when there is no manager, the ID is out of range, or the class has no vtable, as with
// classes made through a proxy. The object is only allocated: mono_object_new_specific runs no
// managed constructor.
MonoObject* CreateScriptingObjectForClassID(int classID)
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoVTable* vtable = manager != nullptr ? manager->GetClassVTable(classID) : nullptr;
    return vtable != nullptr ? mono_object_new_specific(vtable) : nullptr;
}
