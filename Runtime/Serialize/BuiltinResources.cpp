/*
 * Finds built-in assets by name and class. BuildBuiltinResourceTable clears the shared table,
 * registers each row of kEntries with an instance ID from the persistent manager, and sorts the
 * result; Get then does a binary search and dereferences the instance ID it finds. PathIDOf and
 * ClassNamesOfAssets read the constant rows directly, so they work before the table is built.
 */
#include "Runtime/Serialize/BuiltinResources.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"

const char* const BuiltinResources::kResourcePath = "Library/ardyn default resources";

namespace
{
// Orders by name bytes first and class ID second. Sort and Get must share this order, or the
// binary search would miss entries.
bool EntryLess(const BuiltinResources::Entry& entry, const char* name, int classID)
{
    const int order = std::strcmp(entry.name, name);
    return order != 0 ? order < 0 : entry.classID < classID;
}

struct NamedEntry
{
    int pathID;
    const char* name;
    const char* className;
};

// A name alone does not pick a row: Arial.ttf is a Material, a Font and a Texture2D. The table's
// entries keep pointers to these names, not copies.
const NamedEntry kEntries[] = {
    {17, "Internal-ErrorShader.shader", "Shader"},
    {60, "Shadow-ScreenBlur.shader", "Shader"},
    {61, "Camera-DepthTexture.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {63, "Internal-PrePassLighting.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10200, "Sphere.fbx", "Mesh"},
    {10202, "Cube.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "MonoScript"},
    {11999, "UserAuthorizationDialog", "MonoScript"},
    {12000, "Terrain", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
};
} // namespace

// Needs an exact match of both strings: Arial.ttf with Font gives 10102, while with Mesh it gives
// 0, which no row uses as its path ID.
int BuiltinResources::PathIDOf(const char* name, const char* className)
{
    for (const NamedEntry& entry : kEntries)
        if (std::strcmp(entry.name, name) == 0 && std::strcmp(entry.className, className) == 0)
            return entry.pathID;
    return 0;
}

std::vector<std::string> BuiltinResources::ClassNamesOfAssets()
{
    std::vector<std::string> names;
    // Keeps the order of first appearance, so the list begins Shader, Texture2D, Material, Font.
    for (const NamedEntry& entry : kEntries)
        if (std::find(names.begin(), names.end(), entry.className) == names.end())
            names.push_back(entry.className);
    return names;
}

// Appends without sorting, so Sort must run before the next Get. m_Path has to be set first, since
// the instance ID is made from it.
void BuiltinResources::Register(int pathID, const char* name, const char* className)
{
    Entry entry;
    entry.name = name;
    entry.classID = ClassNameToID(className);
    entry.pathID = pathID;
    entry.instanceID = GetPersistentManager().GetInstanceIDFromPathAndPathID(m_Path, pathID);
    m_Entries.push_back(entry);
}

void BuiltinResources::Sort()
{
    // Being stable, it keeps entries of equal name and class in the order they were registered,
    // and Get finds the first of them.
    std::stable_sort(m_Entries.begin(), m_Entries.end(), [](const Entry& a, const Entry& b) {
        return EntryLess(a, b.name, b.classID);
    });
}

void BuiltinResources::Clear()
{
    m_Entries.clear();
    m_Ready = false;
    // Forgotten too, so a name still missing after a rebuild is logged again.
    m_ReportedMissing.clear();
}

Object* BuiltinResources::Get(int classID, const char* name)
{
    // Until the table is ready, a request returns null without a log and without being noted as
    // missing, so a real miss later is still reported. The three names here go on to the search
    // even then.
    if (!m_Ready && std::strcmp(name, "Internal-Halo.shader") != 0 && std::strcmp(name, "Internal-GUITexture.shader") != 0 &&
        std::strcmp(name, "Normal-Diffuse.shader") != 0)
        return nullptr;
    auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), std::make_pair(name, classID),
                               [](const Entry& entry, const std::pair<const char*, int>& key) {
                                   return EntryLess(entry, key.first, key.second);
                               });
    // The search stops at the first entry not below the key, which may be a different one:
    // Cone.fbx would land on Cube.fbx. The entry's class must equal classID exactly; derivation is
    // tested only on the object itself.
    if (it != m_Entries.end() && std::strcmp(it->name, name) == 0 && it->classID == classID)
    {
        Object* object = DereferencePPtr(it->instanceID);
        if (object != nullptr && IsDerivedFrom(object->GetStoredClassID(), classID))
            return object;
    }
    // Also reached when the entry exists but its object is null or of an unrelated class. The set
    // holds names alone, so a second miss of the same name stays silent even for another class.
    if (!m_ReportedMissing.insert(name).second)
        return nullptr;
    std::string message = "The resource ";
    message += name;
    message += " could not be loaded from the resource file!";
    ErrorString(message.c_str());
    return nullptr;
}

BuiltinResources& GetBuiltinResources()
{
    static BuiltinResources resources;
    return resources;
}

void BuildBuiltinResourceTable()
{
    BuiltinResources& resources = GetBuiltinResources();
    // Clear also drops the ready flag, so SetReady has to follow it.
    resources.Clear();
    resources.m_Path = BuiltinResources::kResourcePath;
    resources.SetReady(true);
    for (const NamedEntry& entry : kEntries)
        resources.Register(entry.pathID, entry.name, entry.className);
    resources.Sort();
}
