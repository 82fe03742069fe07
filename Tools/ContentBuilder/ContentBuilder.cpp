#include "Tools/ContentBuilder/ContentBuilder.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <functional>
#include <cstring>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/row-indexes.h>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/ComponentRequirement.h"
#include "Runtime/Player/BuildClassList.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Runtime/Serialize/ResourceManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Objects/GameObject.h"
#include "Tools/ContentBuilder/AnimationContent.h"
#include "KitStoredFields.h"
#include "Tools/ContentBuilder/BitmapFont.h"
#include "Tools/ContentBuilder/ContentValueChecks.h"
#include "Tools/ContentBuilder/FontBaker.h"
#include "Tools/ContentBuilder/FontMetrics.h"
#include "Tools/ContentBuilder/KitContent.h"
#include "Tools/ContentBuilder/NavMeshContent.h"
#include "Tools/ContentBuilder/ScriptClassRequests.h"
#include "Tools/ContentBuilder/TerrainContent.h"
#include "Tools/ContentBuilder/TypeTreeJson.h"
#include "Tools/ContentBuilder/UIContent.h"

using nlohmann::json;

namespace
{
const char kMainData[] = "mainData";
// The namespace of the engine's script classes.
const char kEngineScriptNamespace[] = "ArdynEngine";
const char kResourcesFile[] = "resources.assets";
// The engine's own assets, each at the place the engine looks for it.
const char kBuiltinFile[] = "ardyn default resources";

// A material's stored "_MainTex" entry naming the texture. A stored entry the
// content adds starts from zeros, not from the engine's defaults, so the
// texture's whole scale and no offset are written out: a scale of 0 would
// draw every texel from one corner of the texture.
json MainTextureEnv(const std::string& texture)
{
    return {{"first", {{"name", "_MainTex"}}}, {"second", {{"m_Texture", texture}, {"m_Scale", {1, 1}}, {"m_Offset", {0, 0}}}}};
}

struct ContentObject
{
    std::string id;
    int classID = -1;
    json fields;
    // The file of the data folder it goes to.
    std::string file;
    // Where it was described, for messages.
    std::string source;
    std::string resourcePath;
    // The fixed place of a built-in asset in its file; 0 elsewhere.
    int pathID = 0;
    // An animation clip's "animation" or a controller's "controller".
    json description;
    // A mesh's description is a "mesh" (no bones), not a "skinnedMesh".
    bool plainMesh = false;
    Object* object = nullptr;
    // The sprite-collection entry that makes it (an index of the builder's
    // kit entries), or -1 for an object the builder creates itself.
    int kit = -1;
};

// A sprite collection of the content: the objects the kit's builder makes
// for it, in the order they are written.
struct KitEntry
{
    json description;
    std::string id;
    std::string source;
    size_t gameObject = 0, transform = 0, collection = 0, material = 0, texture = 0;
};

// The name a shader's text gives it: the string after its leading "Shader"
// keyword, past blanks and comments; empty when the text does not start so.
std::string FindShaderName(const std::string& text)
{
    size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    auto skip = [&]() {
        for (;;)
        {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
                ++at;
            if (text.compare(at, 2, "//") == 0)
                at = std::min(text.find('\n', at), text.size());
            else if (text.compare(at, 2, "/*") == 0)
            {
                const size_t close = text.find("*/", at + 2);
                at = close == std::string::npos ? text.size() : close + 2;
            }
            else
                return;
        }
    };
    skip();
    if (text.size() - at < 6 || CompareIgnoreCase(text.substr(at, 6), "Shader") != 0)
        return std::string();
    at += 6;
    skip();
    if (at >= text.size() || text[at] != '"')
        return std::string();
    const size_t end = text.find('"', at + 1);
    return end == std::string::npos ? std::string() : text.substr(at + 1, end - at - 1);
}

class Builder
{
public:
    Builder(const std::string& contentFolder, const ContentBuildOptions& options)
        : m_Content(contentFolder), m_Options(options)
    {
    }
    ~Builder() { DestroyObjects(); }

    bool Build(const std::string& outputFolder, std::vector<BuiltFile>* written);

private:
    bool Fail(const std::string& message)
    {
        ErrorStringMsg("Content: %s", message.c_str());
        return false;
    }
    bool LoadJson(const std::string& relativePath, json& value);
    bool AddObjects(const json& list, const std::string& file, const std::string& source, bool resources);
    // Adds the object and, for a game object, its components and children;
    // id receives its id.
    bool AddObject(const json& entry, const std::string& file, const std::string& source, bool resources,
                   const std::string& parentTransform, std::string& id);
    bool AddSpriteCollection(const json& entry, const std::string& file, const std::string& source, bool resources,
                             std::string& id);
    bool AddKitSystem(const json& entry, const std::string& file, const std::string& source, bool resources,
                      std::string& id);
    bool PlaceKitResources();
    bool AddFont(const json& entry, const std::string& file, const std::string& source, std::string& id);
    size_t AddKitObject(int classID, const std::string& file, const std::string& id, const std::string& source);
    bool ReadContentFile(const std::string& relative, const std::string& source, std::string& bytes);
    bool BuildSpriteCollections();
    bool BuildSpriteCollection(KitEntry& entry);
    // Replaces each {"sprite": name} among a kit script's fields and their
    // nested records by the id of that sprite in the collection the nearest
    // "collection" field (or the name's own) names.
    bool ResolveSpriteNames(ContentObject& content);
    bool AddFile(const std::string& relativePath, const std::string& objectFile, const std::string& assetFile,
                 bool resources);
    ContentObject* FindByClass(int classID, const std::string& file);
    ContentObject& AddGenerated(int classID, const std::string& file, const std::string& id);
    bool CreateObject(ContentObject& content);
    bool ApplyContentFields(ContentObject& content);
    bool ApplyContentFields(ContentObject& content, const json& fields);
    // Replaces every {"file": path} in value by the file's bytes.
    bool ReadFileFields(json& value, const std::string& source);
    bool LoadScriptAssemblies();
    bool RegisterShaderNames();
    bool ApplyScriptComponents();
    bool ApplyAnimationContent();
    // A terrain data's "heightmap" description (TerrainContent.h).
    bool ApplyHeightmap(ContentObject& content);
    bool BakeNavMesh(ContentObject& content);
    bool CheckParentChains();
    // The classes the player keeps: those of the objects written, the
    // components they require and their base classes.
    std::vector<BuildClassListEntry> CollectBuildClasses() const;
    // The engine classes the loaded script assemblies use (a component a
    // script adds or looks for, an asset it makes), into m_ScriptClasses.
    void CollectScriptClasses();
    void DestroyObjects();

    std::string m_Content;
    std::string m_Output;
    ContentBuildOptions m_Options;
    std::deque<ContentObject> m_Objects;
    std::map<std::string, size_t> m_ByID;
    // The transform of each game object, by the game object's id.
    std::map<std::string, std::string> m_ChildTransform;
    std::vector<KitEntry> m_Kit;
    struct
    {
        bool present = false;
        size_t system = 0;
        // Each holder's object and GUID.
        std::vector<std::pair<size_t, std::string>> holders;
    } m_KitSystem;
    // Classes kept for the scripts' sake (see CollectScriptClasses) and those
    // the project's "keepClasses" names.
    std::set<int> m_ScriptClasses;
    // The sprite names of each built collection, by the collection's id.
    std::map<std::string, std::vector<std::string>> m_KitSprites;
};

bool Builder::LoadJson(const std::string& relativePath, json& value)
{
    std::string text;
    std::string path = JoinPath(m_Content, relativePath);
    if (!ReadFileToString(path, text))
    {
        // Content files may be made by the build too (the game's scenes are).
        const std::string generated =
            m_Options.generatedFolder.empty() ? std::string() : JoinPath(m_Options.generatedFolder, relativePath);
        if (generated.empty() || !ReadFileToString(generated, text))
            return Fail("can not read " + path);
        path = generated;
    }
    value = json::parse(text, nullptr, false, true);
    if (value.is_discarded())
        return Fail(path + " is not valid JSON");
    return true;
}

bool Builder::AddObjects(const json& list, const std::string& file, const std::string& source, bool resources)
{
    if (list.is_null())
        return true;
    if (!list.is_array())
        return Fail(source + ": the objects must be an array");
    for (const json& entry : list)
    {
        std::string id;
        if (!AddObject(entry, file, source, resources, "", id))
            return false;
    }
    return true;
}

bool Builder::AddObject(const json& entry, const std::string& file, const std::string& source, bool resources,
                        const std::string& parentTransform, std::string& id)
{
    if (entry.is_object() && entry.contains("spriteCollection"))
        return AddSpriteCollection(entry, file, source, resources, id);
    if (entry.is_object() && entry.contains("font"))
        return AddFont(entry, file, source, id);
    if (entry.is_object() && entry.contains("kitSystem"))
        return AddKitSystem(entry, file, source, resources, id);
    if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string())
        return Fail(source + ": every object needs a \"class\"");
    for (auto it = entry.begin(); it != entry.end(); ++it)
    {
        static const char* const kKeys[] = {"id",         "class",    "fields",    "path",      "builtin",
                                            "components", "children", "animation", "controller",
                                            "avatar",     "skinnedMesh", "mesh",       "heightmap",
                                            "navMesh",    "image"};
        if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
            return Fail(source + ": unknown entry '" + it.key() + "' of an object");
    }
    ContentObject object;
    object.source = source;
    object.file = file;
    const std::string className = entry["class"].get<std::string>();
    object.classID = ClassNameToID(className.c_str());
    const ClassRecord* record = FindObjectClass(object.classID);
    if (record == nullptr || record->factory == nullptr)
        return Fail(source + ": class '" + className + "' is not part of this build");
    if (entry.contains("id"))
    {
        if (!entry["id"].is_string() || entry["id"].get<std::string>().empty() ||
            entry["id"].get<std::string>()[0] == '#')
            return Fail(source + ": an id is a text that does not start with '#'");
        object.id = entry["id"].get<std::string>();
    }
    else
    {
        // Objects that nothing names still need an id to be linked by.
        object.id = FormatString("#%d", int(m_Objects.size()));
    }
    if (m_ByID.count(object.id) != 0)
        return Fail(source + ": the id '" + object.id + "' is used twice");
    object.fields = entry.contains("fields") ? entry["fields"] : json::object();
    if (!object.fields.is_object())
        return Fail(source + ": " + object.id + ": \"fields\" must be an object");
    if (entry.contains("image"))
    {
        std::string error;
        if (object.classID != ClassID::UIRenderer)
            return Fail(source + ": " + object.id + ": only a UIRenderer has an \"image\"");
        if (!AddUIImageFields(entry["image"], object.fields, error))
            return Fail(source + ": " + object.id + ": " + error);
    }
    if (entry.contains("path"))
    {
        if (!resources || !entry["path"].is_string())
            return Fail(source + ": only resources have a \"path\", and it is a text");
        object.resourcePath = entry["path"].get<std::string>();
    }
    if (entry.contains("builtin") != (file == kBuiltinFile))
        return Fail(source + ": " + object.id + ": the built-in assets, and only they, are named by \"builtin\"");
    if (file == kBuiltinFile)
    {
        const std::string name = entry["builtin"].is_string() ? entry["builtin"].get<std::string>() : "";
        object.pathID = BuiltinResources::PathIDOf(name.c_str(), className.c_str());
        if (object.pathID == 0)
            return Fail(source + ": " + object.id + ": the engine has no built-in " + className + " named '" + name +
                        "'");
        for (const ContentObject& other : m_Objects)
            if (other.file == kBuiltinFile && other.pathID == object.pathID)
                return Fail(source + ": the built-in " + className + " '" + name + "' is described twice");
    }
    const int descriptions = int(entry.contains("animation")) + int(entry.contains("controller")) +
                             int(entry.contains("avatar")) + int(entry.contains("skinnedMesh")) +
                             int(entry.contains("mesh")) + int(entry.contains("heightmap")) +
                             int(entry.contains("navMesh"));
    if (descriptions != 0)
    {
        const char* key = entry.contains("animation")    ? "animation"
                          : entry.contains("controller") ? "controller"
                          : entry.contains("avatar")     ? "avatar"
                          : entry.contains("mesh")       ? "mesh"
                          : entry.contains("heightmap")  ? "heightmap"
                          : entry.contains("navMesh")    ? "navMesh"
                                                         : "skinnedMesh";
        const int wanted = entry.contains("animation")    ? int(ClassID::AnimationClip)
                           : entry.contains("controller") ? int(ClassID::AnimatorController)
                           : entry.contains("avatar")     ? int(ClassID::Avatar)
                           : entry.contains("heightmap")  ? int(ClassID::TerrainData)
                           : entry.contains("navMesh")    ? int(ClassID::NavMesh)
                                                          : int(ClassID::Mesh);
        if (descriptions != 1 || object.classID != wanted)
            return Fail(source + ": " + object.id +
                        ": only an AnimationClip has an \"animation\", only an AnimatorController a \"controller\", "
                        "only an Avatar an \"avatar\", only a Mesh a \"skinnedMesh\" or a \"mesh\", only a "
                        "TerrainData a \"heightmap\", only a NavMesh a \"navMesh\"");
        object.description = entry[key];
        object.plainMesh = entry.contains("mesh");
    }
    const bool isGameObject = IsDerivedFrom(object.classID, ClassID::GameObject);
    if ((entry.contains("components") || entry.contains("children")) && !isGameObject)
        return Fail(source + ": " + object.id + ": only game objects have components and children");

    id = object.id;
    const size_t index = m_Objects.size();
    m_ByID[object.id] = index;
    m_Objects.push_back(std::move(object));
    if (!isGameObject)
        return true;

    // A game object's component list and its transform's place in the tree
    // are stored fields like any other; they are filled in from the nesting
    // unless the content sets them itself.
    json componentList = json::array();
    std::string transform;
    for (const json& component : entry.value("components", json::array()))
    {
        std::string componentID;
        if (!AddObject(component, file, source, false, "", componentID))
            return false;
        ContentObject& added = m_Objects[m_ByID[componentID]];
        if (!IsDerivedFrom(added.classID, ClassID::Component))
            return Fail(source + ": " + componentID + " is not a component");
        componentList.push_back(json{{"first", added.classID}, {"second", componentID}});
        if (!added.fields.contains("m_GameObject"))
            added.fields["m_GameObject"] = id;
        if (added.classID == ClassID::Transform && transform.empty())
            transform = componentID;
    }
    if (!m_Objects[index].fields.contains("m_Component"))
        m_Objects[index].fields["m_Component"] = componentList;

    const json children = entry.value("children", json::array());
    if (!children.empty() && transform.empty())
        return Fail(source + ": " + id + " has children but no Transform");
    json childTransforms = json::array();
    for (const json& child : children)
    {
        std::string childID;
        if (!AddObject(child, file, source, false, transform, childID))
            return false;
        const std::string childTransform = m_ChildTransform[childID];
        if (childTransform.empty())
            return Fail(source + ": the child " + childID + " of " + id + " has no Transform");
        childTransforms.push_back(childTransform);
    }
    if (!transform.empty())
    {
        json& transformFields = m_Objects[m_ByID[transform]].fields;
        if (!transformFields.contains("m_Children"))
            transformFields["m_Children"] = childTransforms;
        if (!transformFields.contains("m_Father"))
            transformFields["m_Father"] = parentTransform.empty() ? json() : json(parentTransform);
    }
    m_ChildTransform[id] = transform;
    return true;
}

// A sprite-collection entry:
//     { "id": "sprites", "spriteCollection": {
//         "image": "Art/atlas.png", "atlas": "Art/atlas.txt",    (or)
//         "images": ["Art/ball.png", "Art/boot.png"],
//         "cutClearMargins": true,    (the images packed without their clear margins; no sliced,
//                                      clipped or tiled sprite may show them, as those cut the whole image)
//         "cutToDrawnParts": ["sun"],    (sprites drawn as the bands of their image that hold what they
//                                         show, for sprites shown unturned; no sliced, clipped or tiled
//                                         sprite may show them)
//         "size": { "kind": 1, "pixelsPerUnit": 100 },
//         "script": "<the MonoScript of lumoSpriteCollectionData>",
//         "name": "Sprites", "fields": { "collectionName": "Sprites" },
//         "texture": { its fields }, "material": { its fields } } }
// The id names the collection component; its game object, transform,
// material and texture are "<id>/object", "/transform", "/material" and
// "/texture". The kit's own builder makes them once the scripts load.
bool Builder::AddSpriteCollection(const json& entry, const std::string& file, const std::string& source, bool resources,
                                  std::string& id)
{
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "id" && it.key() != "spriteCollection" && it.key() != "path")
            return Fail(source + ": unknown entry '" + it.key() + "' of a sprite collection");
    if (entry.contains("path") && (!resources || !entry["path"].is_string()))
        return Fail(source + ": only resources have a \"path\", and it is a text");
    if (!entry.contains("id") || !entry["id"].is_string() || entry["id"].get<std::string>().empty() ||
        entry["id"].get<std::string>()[0] == '#')
        return Fail(source + ": a sprite collection needs an id, a text that does not start with '#'");
    id = entry["id"].get<std::string>();
    const json& description = entry["spriteCollection"];
    if (!description.is_object())
        return Fail(source + ": " + id + ": \"spriteCollection\" must be an object");
    for (auto it = description.begin(); it != description.end(); ++it)
    {
        static const char* const kKeys[] = {"image", "atlas",   "images",  "size",     "script",
                                            "name",  "fields",  "texture", "material", "cutClearMargins",
                                            "cutToDrawnParts"};
        if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
            return Fail(source + ": " + id + ": unknown entry '" + it.key() + "' of a sprite collection");
    }
    const bool atlas = description.contains("image") || description.contains("atlas");
    if (atlas == description.contains("images") ||
        (atlas && (!description.value("image", json()).is_string() || !description.value("atlas", json()).is_string())))
        return Fail(source + ": " + id + ": a sprite collection has an \"image\" and an \"atlas\", or \"images\"");
    if (!atlas && (!description["images"].is_array() || description["images"].empty()))
        return Fail(source + ": " + id + ": \"images\" lists the sprites' image files");
    if (!description.value("script", json()).is_string())
        return Fail(source + ": " + id + ": a sprite collection names the \"script\" of its collection class");
    if (!description.value("cutClearMargins", json(false)).is_boolean() || (atlas && description.contains("cutClearMargins")))
        return Fail(source + ": " + id + ": \"cutClearMargins\" is true or false, for a collection of \"images\"");
    for (const std::string& part :
         {id, id + "/object", id + "/transform", id + "/material", id + "/opaque material", id + "/texture"})
        if (m_ByID.count(part) != 0)
            return Fail(source + ": the id '" + part + "' is used twice");
    KitEntry kit;
    kit.description = description;
    kit.id = id;
    kit.source = source;
    kit.gameObject = AddKitObject(ClassID::GameObject, file, id + "/object", source);
    kit.transform = AddKitObject(ClassID::Transform, file, id + "/transform", source);
    kit.collection = AddKitObject(ClassID::MonoBehaviour, file, id, source);
    // A collection with a path is loaded by it at run time (Resources.Load).
    if (entry.contains("path"))
        m_Objects[kit.collection].resourcePath = entry["path"].get<std::string>();
    kit.material = AddKitObject(ClassID::Material, file, id + "/material", source);
    kit.texture = AddKitObject(ClassID::Texture2D, file, id + "/texture", source);
    m_Kit.push_back(kit);
    return true;
}

size_t Builder::AddKitObject(int classID, const std::string& file, const std::string& id, const std::string& source)
{
    ContentObject object;
    object.classID = classID;
    object.file = file;
    object.id = id;
    object.source = source;
    object.kit = int(m_Kit.size());
    m_ByID[id] = m_Objects.size();
    m_Objects.push_back(std::move(object));
    return m_Objects.size() - 1;
}

bool Builder::ReadContentFile(const std::string& relative, const std::string& source, std::string& bytes)
{
    json value = json{{"file", relative}};
    if (!ReadFileFields(value, source))
        return false;
    const std::vector<uint8_t>& data = value.get_binary();
    bytes.assign(data.begin(), data.end());
    return true;
}

bool Builder::BuildSpriteCollections()
{
    for (KitEntry& entry : m_Kit)
        if (!BuildSpriteCollection(entry))
            return false;
    return true;
}

bool Builder::BuildSpriteCollection(KitEntry& entry)
{
    const json& description = entry.description;
    const std::string where = entry.source + ": " + entry.id;
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return Fail(where + ": can not create its texture");
    texture->Reset();
    m_Objects[entry.texture].object = texture;
    std::string atlasText;
    std::string error;
    if (description.contains("image"))
    {
        std::string image;
        if (!ReadContentFile(description["image"].get<std::string>(), entry.source, image) ||
            !ReadContentFile(description["atlas"].get<std::string>(), entry.source, atlasText))
            return false;
        if (!DecodeImageAsARGB32(*texture, image))
            return Fail(where + ": the image is not a PNG or JPEG image");
    }
    else
    {
        // The atlas's size follows how it is sampled (a device may take
        // sides that are not powers of two only for a clamped texture); the
        // content's other texture fields are given once it is packed.
        const json own = description.value("texture", json::object());
        const json settings = own.is_object() ? own.value("m_TextureSettings", json::object()) : json();
        if (settings.is_object() && settings.value("m_WrapMode", json()).is_number_integer())
            texture->GetSettings().m_WrapMode = settings["m_WrapMode"].get<int>();
        std::vector<LooseImage> images;
        for (const json& path : description["images"])
        {
            if (!path.is_string())
                return Fail(where + ": \"images\" lists the sprites' image files");
            LooseImage image;
            // Each sprite is named by its file.
            image.name = RemoveExtension(GetFileName(path.get<std::string>()));
            if (!ReadContentFile(path.get<std::string>(), entry.source, image.bytes))
                return false;
            images.push_back(std::move(image));
        }
        if (!PackLooseImages(images, *texture, atlasText, error, description.value("cutClearMargins", false)))
            return Fail(where + ": " + error);
    }
    int width = 0, height = 0;
    std::vector<AtlasEntry> regions;
    ReadAtlasText(atlasText, width, height, regions);
    if (!CheckAtlasSpacing(width, height, regions, error))
        return Fail(where + ": " + error);

    KitCollection built;
    if (!RunCreateFromAtlasText(*texture, atlasText, description.value("size", json()), built, error))
        return Fail(where + ": " + error);
    // Sprites whose texels are all opaque draw without blending, with their
    // edge texels repeated around them in the atlas.
    Material* opaque = nullptr;
    if (!RunDrawOpaque(built, MarkOpaqueRegions(*texture, regions), opaque, error))
        return Fail(where + ": " + error);
    const json textureOwn = description.value("texture", json::object());
    const bool pointFiltered = textureOwn.is_object() && textureOwn.contains("m_TextureSettings") &&
                               textureOwn["m_TextureSettings"].is_object() &&
                               textureOwn["m_TextureSettings"].value("m_FilterMode", 1) == 0;
    // The sprites named draw only the bands of their region that hold what
    // they show (and, filtered, the texels a sample beside that reads): the
    // same picture over fewer pixels. A band costs about as much to set up
    // as 128 blended pixels.
    const json cut = description.value("cutToDrawnParts", json::array());
    if (!cut.is_array())
        return Fail(where + ": \"cutToDrawnParts\" lists sprite names");
    for (const json& sprite : cut)
    {
        const auto found = std::find_if(regions.begin(), regions.end(), [&](const AtlasEntry& region) {
            return sprite.is_string() && region.name == sprite.get<std::string>();
        });
        if (found == regions.end())
            return Fail(where + ": \"cutToDrawnParts\" names " + sprite.dump() + ", not a sprite of the collection");
        const std::vector<AtlasEntry> parts = DrawnParts(*texture, *found, pointFiltered ? 0 : 1, 128);
        if (parts.size() > 1 || parts[0].width != found->width || parts[0].height != found->height)
            if (!RunCutToParts(built, int(found - regions.begin()), *found, parts, error))
                return Fail(where + ": " + error);
    }
    m_Objects[entry.gameObject].object = built.gameObject;
    m_Objects[entry.transform].object = built.transform;
    m_Objects[entry.collection].object = built.collection;
    m_Objects[entry.material].object = built.material;
    const std::string name = description.value("name", entry.id);
    built.gameObject->SetName(name.c_str());
    built.material->SetName(name.c_str());
    texture->SetName(name.c_str());
    // The kit may have made a script of its own for the class; the content's
    // is the one written.
    auto script = m_ByID.find(description["script"].get<std::string>());
    if (script == m_ByID.end() || m_Objects[script->second].classID != ClassID::MonoScript)
        return Fail(where + ": \"script\" names no script of the content");
    built.collection->SetScript(PPtr<MonoScript>(static_cast<MonoScript*>(m_Objects[script->second].object)),
                                built.collection->GetInstance());
    // Written as content, not as a run-time build: the collection does not own
    // (and destroy) its material. The stamp is the content's, so that two
    // builds are identical.
    uint32_t stamp = 2166136261u;
    for (const char c : entry.id + "\n" + atlasText)
        stamp = (stamp ^ uint8_t(c)) * 16777619u;
    json fields = json{{"runtimeBuilt", false}, {"version", 3}, {"decodedFilterMode", 1},
                       {"buildStamp", int(stamp % 2147483647u)}, {"collectionName", name}};
    const json overrides = description.value("fields", json::object());
    if (!overrides.is_object())
        return Fail(where + ": \"fields\" must be an object");
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
    {
        if ((it.key() == "runtimeBuilt" || it.key() == "version") && it.value() != fields[it.key()])
            return Fail(where + ": a collection built from content is written with runtimeBuilt false and version 3");
        fields[it.key()] = it.value();
    }
    m_KitSprites[entry.id] = built.spriteNames;
    // The kit points its material at the texture through the material's
    // property sheet, which the builder, with no shader compiled, does not
    // have: the stored properties name the texture, as the player reads them.
    const json texEnvs = json::array({MainTextureEnv(entry.id + "/texture")});
    if (!ApplyContentFields(m_Objects[entry.material], {{"m_SavedProperties", {{"m_TexEnvs", texEnvs}}}}))
        return false;
    if (opaque != nullptr)
    {
        // Made only when a sprite needs it, beside the collection's material.
        const size_t index = AddKitObject(ClassID::Material, m_Objects[entry.material].file, entry.id + "/opaque material",
                                          entry.source);
        m_Objects[index].kit = m_Objects[entry.material].kit;
        m_Objects[index].object = opaque;
        opaque->SetName((name + " (opaque)").c_str());
        if (!ApplyContentFields(m_Objects[index], {{"m_SavedProperties", {{"m_TexEnvs", texEnvs}}}}))
            return false;
    }
    // A point-filtered atlas is stored BGRA: the software rasteriser copies
    // rows of its sprites drawn without tint straight from that format.
    if (!StoreInDeviceFormat(*texture, pointFiltered ? kTexFormatBGRA32 : kTexFormatRGBA32))
        return Fail(where + ": its atlas has no pixels");
    // The texture's and the material's own stored fields (a point filter for
    // pixel art, say) are the content's to set, as for any object.
    for (const auto& [key, index] : {std::make_pair("texture", entry.texture), std::make_pair("material", entry.material)})
    {
        const json own = description.value(key, json::object());
        if (!own.is_object())
            return Fail(where + ": \"" + key + "\" holds the " + key + "'s fields");
        if (!own.empty() && !ApplyContentFields(m_Objects[index], own))
            return false;
    }
    StoreNotReadable(*texture, description.value("texture", json::object()));
    return ApplyContentFields(m_Objects[entry.collection], fields);
}

bool Builder::ResolveSpriteNames(ContentObject& content)
{
    if (!content.fields.is_object())
        return true;
    std::string owner = content.fields.value("m_GameObject", json()).is_string()
                            ? content.fields["m_GameObject"].get<std::string>()
                            : content.id;
    // An object the content gives no id is "#N"; its name tells it apart.
    auto byID = m_ByID.find(owner);
    const json name = byID != m_ByID.end() && m_Objects[byID->second].fields.is_object()
                          ? m_Objects[byID->second].fields.value("m_Name", json())
                          : json();
    if (name.is_string())
        owner += " ('" + name.get<std::string>() + "')";
    // A {"sprite": name} field takes the id of that name in the collection
    // of the object holding it, or of the nearest object around it that names
    // one: a component's own sprite fields and its nested records (the
    // frames of an animation clip) resolve alike. {"sprite": name,
    // "collection": id} names its own collection: a sprite that the scene
    // leaves without a collection, to be given one loaded at run time, holds
    // the id it will show.
    std::function<bool(json&, const json&)> resolve = [&](json& object, const json& outerCollection)
    {
        const json& collection = object.contains("collection") ? object["collection"] : outerCollection;
        for (auto it = object.begin(); it != object.end(); ++it)
        {
            json& value = it.value();
            if (value.is_array())
            {
                for (json& element : value)
                    if (element.is_object() && !resolve(element, collection))
                        return false;
                continue;
            }
            if (!value.is_object())
                continue;
            const bool spriteName =
                value.contains("sprite") && (value.size() == 1 || (value.size() == 2 && value.contains("collection")));
            if (!spriteName)
            {
                if (!resolve(value, collection))
                    return false;
                continue;
            }
            const json& own = value.contains("collection") ? value["collection"] : collection;
            auto sprites = own.is_string() ? m_KitSprites.find(own.get<std::string>()) : m_KitSprites.end();
            if (sprites == m_KitSprites.end())
                return Fail(content.source + ": " + owner + ": " + it.key() +
                            " names a sprite, but \"collection\" names no sprite collection of the content");
            if (!value["sprite"].is_string())
                return Fail(content.source + ": " + owner + ": a sprite is named by a text");
            const std::string name = value["sprite"].get<std::string>();
            const std::vector<std::string>& names = sprites->second;
            // The collection's name map keeps the last definition of a name.
            auto found = std::find(names.rbegin(), names.rend(), name);
            if (found == names.rend())
                return Fail(content.source + ": " + owner + ": the collection '" + sprites->first +
                            "' has no sprite named '" + name + "'");
            value = int(names.rend() - found) - 1;
        }
        return true;
    };
    return resolve(content.fields, json());
}

// A font entry, baked from a FreeType font:
//     { "id": "scoreFont", "font": {
//         "file": "Fonts/DejaVuSans.ttf", "size": 24, "characters": " 0123456789",
//         "pixelsPerUnit": 100, "script": "<the MonoScript of lumoFontData>",
//         "shader": "<the text shader>", "name": "Score", "fields": { ... },
//         "texture": { its fields } } }
// at once (FontBaker.h), or drawn by hand as an image and a glyph table:
//     { "id": "blockFont", "font": {
//         "image": "Art/digits.png", "lineHeight": 5,
//         "glyphs": [ { "character": "0", "box": [0, 0, 3, 5], "advance": 4 }, ... ],
//         "pixelsPerUnit", "script", "shader", "name", "fields", "texture" as above } }
// (BitmapFont.h). The id names the lumoFontData component, its game object,
// transform, material and texture are "<id>/object", "/transform",
// "/material" and "/texture".
bool Builder::AddFont(const json& entry, const std::string& file, const std::string& source, std::string& id)
{
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "id" && it.key() != "font")
            return Fail(source + ": unknown entry '" + it.key() + "' of a font");
    if (!entry.contains("id") || !entry["id"].is_string() || entry["id"].get<std::string>().empty() ||
        entry["id"].get<std::string>()[0] == '#')
        return Fail(source + ": a font needs an id, a text that does not start with '#'");
    id = entry["id"].get<std::string>();
    const json& font = entry["font"];
    const std::string where = source + ": " + id;
    if (!font.is_object())
        return Fail(where + ": \"font\" must be an object");
    const bool drawn = font.contains("image");
    for (auto it = font.begin(); it != font.end(); ++it)
    {
        static const char* const kBaked[] = {"file", "size", "characters"};
        static const char* const kDrawn[] = {"image", "lineHeight", "glyphs"};
        static const char* const kBoth[] = {"pixelsPerUnit", "script", "shader", "name", "fields", "texture"};
        const bool known = drawn ? std::find(std::begin(kDrawn), std::end(kDrawn), it.key()) != std::end(kDrawn)
                                 : std::find(std::begin(kBaked), std::end(kBaked), it.key()) != std::end(kBaked);
        if (!known && std::find(std::begin(kBoth), std::end(kBoth), it.key()) == std::end(kBoth))
            return Fail(where + ": unknown entry '" + it.key() + "' of a font" +
                        (drawn ? " drawn as an image" : " baked from a font file"));
    }
    if (!font.value("script", json()).is_string() || !font.value("shader", json()).is_string())
        return Fail(where + ": a font names its \"script\" and \"shader\"");
    if (drawn ? (!font["image"].is_string() || !font.value("lineHeight", json()).is_number())
              : (!font.value("file", json()).is_string() || !font.value("size", json()).is_number_integer() ||
                 !font.value("characters", json()).is_string()))
        return Fail(where + (drawn ? ": a font drawn as an image gives its \"image\", \"lineHeight\" (pixels) and "
                                     "\"glyphs\""
                                   : ": a font names its \"file\", \"size\" (pixels) and \"characters\""));
    const float pixelsPerUnit = font.value("pixelsPerUnit", json(100)).is_number() ? font.value("pixelsPerUnit", 100.f) : 0.f;
    if (!(pixelsPerUnit > 0))
        return Fail(where + ": \"pixelsPerUnit\" is a number above 0");
    const json textureFields = font.value("texture", json::object());
    const json overrides = font.value("fields", json::object());
    if (!textureFields.is_object() || !overrides.is_object())
        return Fail(where + ": \"texture\" and \"fields\" hold the texture's and the font data's fields");
    std::string bytes;
    if (!ReadContentFile(font[drawn ? "image" : "file"].get<std::string>(), source, bytes))
        return false;
    std::vector<int> codes;
    if (!drawn && !DecodeUtf8(font["characters"].get<std::string>(), codes))
        return Fail(where + ": \"characters\" is not UTF-8 text of characters below U+10000");
    for (const std::string& part :
         {id, id + "/object", id + "/transform", id + "/material", id + "/opaque material", id + "/texture"})
        if (m_ByID.count(part) != 0)
            return Fail(source + ": the id '" + part + "' is used twice");
    Texture2D* texture = NewTexture();
    if (texture == nullptr)
        return Fail(where + ": can not create its texture");
    ContentObject& made = AddGenerated(ClassID::Texture2D, file, id + "/texture");
    made.source = source;
    made.object = texture;
    json fields;
    std::string error;
    if (drawn)
    {
        if (!DecodeImageAsARGB32(*texture, bytes))
            return Fail(where + ": the image is not a PNG or JPEG image");
        if (!BitmapFontFields(font.value("glyphs", json()), texture->GetDataWidth(), texture->GetDataHeight(),
                              font["lineHeight"].get<float>(), 1.f / pixelsPerUnit, fields, error))
            return Fail(where + ": " + error);
    }
    else if (!BakeFont(bytes, font["size"].get<int>(), codes, 1.f / pixelsPerUnit, *texture, fields, error))
        return Fail(where + ": " + error);
    const std::string name = font.value("name", id);
    texture->SetName(name.c_str());
    if (!StoreInDeviceFormat(*texture))
        return Fail(where + ": its texture has no pixels");
    if (!textureFields.empty() && !ApplyContentFields(made, textureFields))
        return false;
    StoreNotReadable(*texture, textureFields);
    fields["m_Script"] = font["script"];
    fields["material"] = id + "/material";
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        fields[it.key()] = it.value();

    const json gameObject = {
        {"id", id + "/object"},
        {"class", "GameObject"},
        {"fields", {{"m_Name", name}}},
        {"components", json::array({json{{"id", id + "/transform"}, {"class", "Transform"}},
                                    json{{"id", id}, {"class", "MonoBehaviour"}, {"fields", fields}}})}};
    const json material = {
        {"id", id + "/material"},
        {"class", "Material"},
        {"fields",
         {{"m_Name", name},
          {"m_Shader", font["shader"]},
          {"m_SavedProperties",
           {{"m_TexEnvs", json::array({MainTextureEnv(id + "/texture")})}}}}}};
    std::string added;
    return AddObject(gameObject, file, source, false, "", added) && AddObject(material, file, source, false, "", added);
}

// The kit's system asset and its resource holders, in a resources file:
//     { "id": "kitSystem", "kitSystem": {
//         "script": "<the MonoScript of lumoSystem>",
//         "holderScript": "<the MonoScript of lumoResourceHolder>",
//         "assets": [ { "asset": "scoreFont", "name": "score", "guid": "..." }, ... ],
//         "fields": { "platforms": [ ... ] } } }
// Each asset gets a holder ("<id>/holder/<asset>") and a row of the
// resource table; a GUID the content does not give is made from the asset's
// id, so it stays the same from build to build. The paths are the kit's own
// (its system path and holder prefix), read once the scripts load.
bool Builder::AddKitSystem(const json& entry, const std::string& file, const std::string& source, bool resources,
                           std::string& id)
{
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "id" && it.key() != "kitSystem")
            return Fail(source + ": unknown entry '" + it.key() + "' of the kit system");
    if (!entry.contains("id") || !entry["id"].is_string() || entry["id"].get<std::string>().empty() ||
        entry["id"].get<std::string>()[0] == '#')
        return Fail(source + ": the kit system needs an id, a text that does not start with '#'");
    id = entry["id"].get<std::string>();
    const std::string where = source + ": " + id;
    if (!resources)
        return Fail(where + ": the kit system and its holders load from the resources, so they are described there");
    if (m_KitSystem.present)
        return Fail(where + ": the kit has one system asset");
    const json& system = entry["kitSystem"];
    if (!system.is_object() || !system.value("script", json()).is_string() ||
        !system.value("holderScript", json()).is_string() || !system.value("assets", json::array()).is_array())
        return Fail(where + ": the kit system names its \"script\", \"holderScript\" and \"assets\"");
    for (auto it = system.begin(); it != system.end(); ++it)
        if (it.key() != "script" && it.key() != "holderScript" && it.key() != "assets" && it.key() != "fields")
            return Fail(where + ": unknown entry '" + it.key() + "' of the kit system");
    json fields = system.value("fields", json::object());
    if (!fields.is_object() || fields.contains("resourceTable"))
        return Fail(where + ": the kit system's \"fields\" are an object; its resource table comes from \"assets\"");
    json table = json::array();
    std::vector<std::pair<json, std::string>> holders;
    for (const json& asset : system.value("assets", json::array()))
    {
        if (!asset.is_object() || !asset.value("asset", json()).is_string() ||
            !asset.value("name", json("")).is_string() || !asset.value("guid", json("")).is_string())
            return Fail(where + ": each kit asset names its \"asset\", and may give a \"name\" and a \"guid\"");
        const std::string assetID = asset["asset"].get<std::string>();
        std::string guid = asset.value("guid", std::string());
        if (guid.empty())
        {
            // Two 64-bit FNV-1a hashes of the id make a GUID's 32 digits.
            uint64_t high = 14695981039346656037ull, low = 1099511628211ull * 31;
            for (const char c : assetID)
            {
                high = (high ^ uint8_t(c)) * 1099511628211ull;
                low = (low ^ uint8_t(c)) * 1099511628211ull + 0x9E3779B97F4A7C15ull;
            }
            guid = FormatString("%016llx%016llx", (unsigned long long)high, (unsigned long long)low);
        }
        for (const char c : guid)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return Fail(where + ": the GUID '" + guid + "' of " + assetID + " is not hexadecimal");
        for (const auto& other : holders)
            if (other.second == guid)
                return Fail(where + ": two kit assets have the GUID " + guid);
        table.push_back(json{{"assetPath", assetID}, {"name", asset.value("name", std::string())}, {"guid", guid}});
        const json holder = {{"id", id + "/holder/" + assetID},
                             {"class", "MonoBehaviour"},
                             {"fields", {{"m_Name", guid}, {"m_Script", system["holderScript"]}, {"asset", assetID}}}};
        holders.emplace_back(holder, guid);
    }
    fields["m_Script"] = system["script"];
    if (!fields.contains("m_Name"))
        fields["m_Name"] = "SystemData";
    fields["resourceTable"] = table;
    std::string added;
    if (!AddObject(json{{"id", id}, {"class", "MonoBehaviour"}, {"fields", fields}}, file, source, false, "", added))
        return false;
    m_KitSystem.present = true;
    m_KitSystem.system = m_ByID[id];
    for (const auto& holder : holders)
    {
        if (!AddObject(holder.first, file, source, false, "", added))
            return false;
        m_KitSystem.holders.emplace_back(m_ByID[added], holder.second);
    }
    return true;
}

// The kit's resource paths are its C# constants.
bool Builder::PlaceKitResources()
{
    if (!m_KitSystem.present)
        return true;
    std::string systemPath, holderPrefix, error;
    if (!ReadKitResourcePaths(systemPath, holderPrefix, error))
        return Fail(m_Objects[m_KitSystem.system].source + ": " + error);
    m_Objects[m_KitSystem.system].resourcePath = systemPath;
    for (const auto& holder : m_KitSystem.holders)
        m_Objects[holder.first].resourcePath = holderPrefix + holder.second;
    return true;
}

bool Builder::AddFile(const std::string& relativePath, const std::string& objectFile, const std::string& assetFile,
                      bool resources)
{
    json content;
    if (!LoadJson(relativePath, content))
        return false;
    if (!content.is_object())
        return Fail(relativePath + ": the file must hold an object");
    for (auto it = content.begin(); it != content.end(); ++it)
    {
        if (it.key() != "objects" && it.key() != "assets")
            return Fail(relativePath + ": unknown entry '" + it.key() + "'");
    }
    if (!AddObjects(content.value("objects", json()), objectFile, relativePath, resources))
        return false;
    if (content.contains("assets"))
    {
        if (assetFile.empty())
            return Fail(relativePath + ": only scenes bring assets along");
        if (!AddObjects(content["assets"], assetFile, relativePath, false))
            return false;
    }
    return true;
}

ContentObject* Builder::FindByClass(int classID, const std::string& file)
{
    for (ContentObject& object : m_Objects)
    {
        if (object.classID == classID && object.file == file)
            return &object;
    }
    return nullptr;
}

ContentObject& Builder::AddGenerated(int classID, const std::string& file, const std::string& id)
{
    ContentObject object;
    object.classID = classID;
    object.file = file;
    object.id = id;
    object.source = "(generated)";
    m_ByID[id] = m_Objects.size();
    m_Objects.push_back(std::move(object));
    return m_Objects.back();
}

bool Builder::CreateObject(ContentObject& content)
{
    if (content.object != nullptr)
        return true;
    content.object = Object::CreateObjectByClassID(content.classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (content.object == nullptr)
        return Fail(content.source + ": can not create a " + ClassIDToName(content.classID));
    content.object->Reset();
    return true;
}

bool Builder::ApplyContentFields(ContentObject& content)
{
    return ApplyContentFields(content, content.fields);
}

bool Builder::ApplyContentFields(ContentObject& content, const json& fields)
{
    const ReferenceResolver resolve = [this](const std::string& id, int& instanceID) {
        auto it = m_ByID.find(id);
        if (it == m_ByID.end() || m_Objects[it->second].object == nullptr)
            return false;
        instanceID = m_Objects[it->second].object->GetInstanceID();
        return true;
    };
    // The scripting manager gets its fields, and loads the script
    // assemblies, before the content's other objects are made.
    const UnresolvedReason why = [this, &content](const std::string& id) {
        auto it = m_ByID.find(id);
        if (it == m_ByID.end())
            return std::string();
        const ContentObject& named = m_Objects[it->second];
        std::string reason = std::string("a ") + ClassIDToName(named.classID) + " of " + named.source +
                             " that is not made yet when this object gets its fields";
        if (content.classID == ClassID::MonoManager)
            reason += ": the scripting manager's fields are set, and the script assemblies load, before the "
                      "content's other objects are made, so its fields can not name them";
        return reason;
    };
    json withFiles = fields;
    if (!ReadFileFields(withFiles, content.source))
        return false;
    std::string error;
    if (!CheckContentValues(content.classID, fields, error))
        return Fail(content.source + ": " + (content.id.empty() ? ClassIDToName(content.classID) : content.id) +
                    ": " + error);
    if (!ApplyFields(*content.object, withFiles, resolve, error, why))
    {
        return Fail(content.source + ": " + (content.id.empty() ? ClassIDToName(content.classID) : content.id) +
                    ": " + error);
    }
    return true;
}

bool IsScriptComponent(const ContentObject& content)
{
    return IsDerivedFrom(content.classID, ClassID::MonoBehaviour);
}

// The script assemblies load before any script or script component exists,
// as in the player, whose first load finds none: the scripting manager (with
// its assembly names) is made first, the managed runtime starts on the data
// folder's "Managed" folder, which the build fills before it writes the data,
// and the assemblies load.
bool Builder::LoadScriptAssemblies()
{
    ContentObject* monoManager = FindByClass(ClassID::MonoManager, kMainData);
    if (monoManager == nullptr)
        return Fail("script components need the scripting manager");
    if (!CreateObject(*monoManager) || !ApplyContentFields(*monoManager))
        return false;
    const std::string dataFolder = ToAbsolutePath(m_Output);
    if (!IsScriptingRuntimeStarted() && !InitializeMono(dataFolder))
        return Fail("script components need the managed runtime, which did not start");
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return Fail("script components need the scripting manager");
    const std::string previousDirectory = GetCurrentDirectory();
    SetCurrentDirectory(dataFolder);
    manager->OnLoaded(kOnLoadedDefault);
    if (previousDirectory.empty())
        ClearCurrentDirectory();
    else
        SetCurrentDirectory(previousDirectory);
    if (manager->GetLoadResult() != MonoManager::kReloadSucceeded)
        return Fail("the script assemblies the scripting manager names did not load");
    CollectScriptClasses();
    // Kit data is read without type trees: a kit assembly whose classes store
    // other fields than the format says would read it wrongly.
    std::string error;
    if (manager->FindClassInAllImages("", "lumoSpriteCollectionData") != nullptr &&
        !CheckKitStoredFields(kKitStoredFields, error))
        return Fail(error);
    return true;
}

// A script component's stored fields are its own and then its script class's,
// which exist only once the component has its script's managed instance: the
// scripts resolve their classes in the loaded assemblies, the component's own
// fields (with its script) are set, and then the script's fields, through the
// same transfers the player reads them with.
bool Builder::ApplyScriptComponents()
{
    std::vector<ContentObject*> components;
    for (ContentObject& content : m_Objects)
    {
        if (IsScriptComponent(content) && content.kit < 0)
            components.push_back(&content);
    }
    for (ContentObject* content : components)
    {
        MonoBehaviour& component = *static_cast<MonoBehaviour*>(content->object);
        // The script goes first, so that the component's transfers carry its
        // class's fields; then every field is set through them.
        const json script = content->fields.is_object() ? content->fields.value("m_Script", json()) : json();
        if (script.is_string())
        {
            auto it = m_ByID.find(script.get<std::string>());
            if (it == m_ByID.end() || m_Objects[it->second].classID != ClassID::MonoScript)
                return Fail(content->source + ": " + content->id + ": m_Script names no script of the content");
            MonoScript* scriptObject = static_cast<MonoScript*>(m_Objects[it->second].object);
            component.SetScript(PPtr<MonoScript>(scriptObject));
            std::string error;
            if (!SetKitVersionFields(scriptObject->GetScriptClassName(), content->fields, error))
                return Fail(content->source + ": " + content->id + ": " + error);
        }
    }
    // Every component has its script before any field is set: a reference
    // of a script's type takes only a component that has that script.
    for (ContentObject* content : components)
    {
        if (!ResolveSpriteNames(*content) || !ApplyContentFields(*content))
            return false;
    }
    return true;
}

// Every shader is registered in the ScriptMapper under the name its text
// gives it, which is what Shader.Find answers.
bool Builder::RegisterShaderNames()
{
    json shaderNames = json::array();
    for (ContentObject& content : m_Objects)
    {
        if (!IsDerivedFrom(content.classID, ClassID::Shader))
            continue;
        const std::string name = FindShaderName(static_cast<TextAsset*>(content.object)->GetScript());
        if (name.empty())
            return Fail(content.source + ": " + content.id + ": the shader's text does not begin with Shader \"name\"");
        shaderNames.push_back(json{{"first", content.id}, {"second", name}});
    }
    if (shaderNames.empty())
        return true;
    ContentObject* mapper = FindByClass(ClassID::ScriptMapper, kMainData);
    if (mapper == nullptr)
        return Fail("shaders need the ScriptMapper");
    if (!ApplyContentFields(*mapper, json{{"m_Shaders", json{{"m_ObjectToName", shaderNames}}}}))
        return false;
    // Shader.Find answers from the mapper while the kit's builder runs; the
    // slot empties itself when the mapper goes.
    if (GetManagerPtrByIndex(kScriptMapperSlot) == nullptr)
        SetManagerByIndex(kScriptMapperSlot, static_cast<GameManager*>(mapper->object));
    return true;
}

// Avatars, then clips: a controller's states take their clips' looping;
// skinned meshes last.
bool Builder::ApplyAnimationContent()
{
    const ContentObjectLookup lookup = [this](const std::string& id) -> Object* {
        auto it = m_ByID.find(id);
        return it != m_ByID.end() ? m_Objects[it->second].object : nullptr;
    };
    for (int classID :
         {int(ClassID::Avatar), int(ClassID::AnimationClip), int(ClassID::AnimatorController), int(ClassID::Mesh)})
    {
        for (ContentObject& content : m_Objects)
        {
            if (content.classID != classID || content.description.is_null())
                continue;
            std::string error;
            const bool built =
                classID == ClassID::Avatar
                    ? BuildAvatarContent(*static_cast<Avatar*>(content.object), content.description, lookup, error)
                : classID == ClassID::AnimationClip
                    ? BuildClipContent(*static_cast<AnimationClip*>(content.object), content.description, lookup,
                                       error)
                : classID == ClassID::AnimatorController
                    ? BuildControllerContent(*static_cast<AnimatorController*>(content.object),
                                             content.description, lookup, error)
                : content.plainMesh
                    ? BuildMeshContent(*static_cast<Mesh*>(content.object), content.description, error)
                    : BuildSkinnedMeshContent(*static_cast<Mesh*>(content.object), content.description, lookup,
                                              error);
            if (!built)
                return Fail(content.source + ": " + content.id + ": " + error);
        }
    }
    return true;
}

bool Builder::CheckParentChains()
{
    // A chain longer than the number of objects has passed one twice.
    for (const ContentObject& content : m_Objects)
    {
        if (content.classID != ClassID::Transform)
            continue;
        const Transform* transform = static_cast<const Transform*>(content.object);
        size_t steps = 0;
        for (const Transform* t = transform->GetParent(); t != nullptr; t = t->GetParent())
        {
            if (t == transform || ++steps > m_Objects.size())
                return Fail(content.source + ": " + content.id + ": the transform's parent chain loops");
        }
    }
    return true;
}

void Builder::DestroyObjects()
{
    PersistentManager& manager = GetPersistentManager();
    for (ContentObject& content : m_Objects)
    {
        if (content.object == nullptr)
            continue;
        // What was written belongs to the files now; the objects made here
        // are forgotten by the persistent manager before they go.
        manager.DetachObject(content.object->GetInstanceID(), false);
        DeleteObject(content.object);
        content.object = nullptr;
    }
}

bool Builder::ReadFileFields(json& value, const std::string& source)
{
    if (value.is_array())
    {
        for (json& item : value)
            if (!ReadFileFields(item, source))
                return false;
        return true;
    }
    if (!value.is_object())
        return true;
    if (value.size() != 1 || !value.contains("file"))
    {
        for (auto it = value.begin(); it != value.end(); ++it)
            if (!ReadFileFields(it.value(), source))
                return false;
        return true;
    }
    if (!value["file"].is_string())
        return Fail(source + ": a \"file\" names a path");
    const std::string relative = value["file"].get<std::string>();
    bool climbs = relative.empty() || relative[0] == '/';
    for (size_t start = 0; start <= relative.size() && !climbs;)
    {
        const size_t end = std::min(relative.find('/', start), relative.size());
        climbs = relative.compare(start, end - start, "..") == 0 && end - start == 2;
        start = end + 1;
    }
    if (climbs)
        return Fail(source + ": the file '" + relative + "' must be a relative path inside the content");
    std::string bytes;
    if (!ReadFileToString(JoinPath(m_Content, relative), bytes) &&
        (m_Options.generatedFolder.empty() ||
         !ReadFileToString(JoinPath(m_Options.generatedFolder, relative), bytes)))
        return Fail(source + ": can not read the file '" + relative + "'");
    value = json::binary(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return true;
}

bool Builder::Build(const std::string& outputFolder, std::vector<BuiltFile>* written)
{
    m_Output = outputFolder;
    json project;
    if (!LoadJson("Project.json", project))
        return false;
    if (!project.is_object())
        return Fail("Project.json must hold an object");

    // The global managers go first into "mainData"; those the content does not
    // describe get their defaults.
    if (project.contains("settings") && !project["settings"].is_string())
        return Fail("Project.json: \"settings\" must name a file");
    if (project.contains("settings") && !AddFile(project["settings"].get<std::string>(), kMainData, "", false))
        return false;
    for (const ContentObject& object : m_Objects)
    {
        if (!IsDerivedFrom(object.classID, ClassID::GlobalGameManager))
            return Fail(object.source + ": the settings hold global managers only");
    }
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        const int classID = GetManagerClassIDByIndex(slot);
        if (classID != -1 && FindByClass(classID, kMainData) == nullptr)
            AddGenerated(classID, kMainData, std::string("#") + ClassIDToName(classID));
    }

    const json scenes = project.value("scenes", json::array());
    if (!scenes.is_array() || scenes.empty())
        return Fail("Project.json must list at least one scene");
    std::vector<std::string> levels;
    for (const json& scene : scenes)
    {
        if (!scene.is_string())
            return Fail("Project.json: every scene must name a file");
        levels.push_back(scene.get<std::string>());
    }
    // Classes the build keeps although no object or script type of the
    // content names them (a script that adds a component by its name).
    const json keep = project.value("keepClasses", json::array());
    if (!keep.is_array())
        return Fail("Project.json: \"keepClasses\" must be an array");
    for (const json& name : keep)
    {
        const int classID = name.is_string() ? ClassNameToID(name.get<std::string>()) : -1;
        if (classID <= ClassID::Object)
            return Fail("Project.json: \"keepClasses\" names " + name.dump() + ", which is no engine class");
        m_ScriptClasses.insert(classID);
    }
    const json builtin = project.value("builtin", json::array());
    if (!builtin.is_array())
        return Fail("Project.json: \"builtin\" must be an array");
    for (const json& part : builtin)
    {
        if (!part.is_string())
            return Fail("Project.json: every built-in part must name a file");
    }
    const json resources = project.value("resources", json::array());
    if (!resources.is_array())
        return Fail("Project.json: \"resources\" must be an array");
    for (const json& resource : resources)
    {
        if (!resource.is_string())
            return Fail("Project.json: every resource must name a file");
    }
    const json shaders = project.value("shaders", json::array());
    if (!shaders.is_array())
        return Fail("Project.json: \"shaders\" must be an array");
    for (const json& part : shaders)
    {
        if (!part.is_string())
            return Fail("Project.json: every shader part must name a file");
    }

    // The build settings list the scenes, and their own rules name the
    // scenes' files.
    ContentObject* buildSettings = FindByClass(ClassID::BuildSettings, kMainData);
    if (buildSettings == nullptr)
        return Fail("this build has no build settings");
    if (!buildSettings->fields.is_object())
        buildSettings->fields = json::object();
    if (!buildSettings->fields.contains("levels"))
        buildSettings->fields["levels"] = levels;
    if (!CreateObject(*buildSettings) || !ApplyContentFields(*buildSettings))
        return false;
    buildSettings->object->OnLoaded(kOnLoadedCreatedOrCloned);
    const BuildSettings& settings = *static_cast<BuildSettings*>(buildSettings->object);

    std::vector<std::string> files(1, kMainData);
    for (size_t index = 0; index < levels.size(); ++index)
    {
        const std::string levelFile = settings.GetLevelFileName(int(index));
        const std::string sharedFile = FormatString("sharedassets%d.assets", int(index));
        if (levelFile.empty())
            return Fail("the build settings do not name a file for " + levels[index]);
        // Path ID 1 of a shared-assets file is its preload data.
        AddGenerated(ClassID::PreloadData, sharedFile, FormatString("#PreloadData%d", int(index)));
        if (!AddFile(levels[index], levelFile, sharedFile, false))
            return false;
        if (index != 0)
            files.push_back(levelFile);
        files.push_back(sharedFile);
    }
    for (const json& resource : resources)
    {
        if (!AddFile(resource.get<std::string>(), kResourcesFile, "", true))
            return false;
    }
    // Shaders that Shader.Find answers; nothing loads them by path.
    for (const json& part : shaders)
    {
        if (!AddFile(part.get<std::string>(), kResourcesFile, "", false))
            return false;
    }
    if (!resources.empty() || !shaders.empty())
        files.push_back(kResourcesFile);
    for (const json& part : builtin)
    {
        if (!AddFile(part.get<std::string>(), kBuiltinFile, "", false))
            return false;
    }
    if (!builtin.empty())
        files.push_back(kBuiltinFile);

    const bool withScripts = std::any_of(m_Objects.begin(), m_Objects.end(), IsScriptComponent);
    if (withScripts && !LoadScriptAssemblies())
        return false;
    // Every object exists before any field is set, so references may point
    // anywhere.
    for (ContentObject& content : m_Objects)
    {
        if (content.kit < 0 && !CreateObject(content))
            return false;
    }
    // The scripting manager's fields are set already when it loaded the scripts.
    const ContentObject* monoManager = withScripts ? FindByClass(ClassID::MonoManager, kMainData) : nullptr;
    for (ContentObject& content : m_Objects)
    {
        if (&content != buildSettings && &content != monoManager && !IsScriptComponent(content) &&
            content.kit < 0 && !ApplyContentFields(content))
            return false;
    }
    for (ContentObject& content : m_Objects)
    {
        if (content.classID == ClassID::TerrainData && !content.description.is_null() && !ApplyHeightmap(content))
            return false;
        // Written with the values its preset gives it when it loads.
        if (content.classID == ClassID::AudioReverbZone)
            static_cast<AudioReverbZone*>(content.object)->LoadPresetValues();
        // A rectangle transform places its transform when it loads; its
        // transform is written where it places it (a parent's rectangle is
        // laid out first: content lists a parent before its children).
        if (content.classID == ClassID::RectTransform)
        {
            RectTransform& rect = *static_cast<RectTransform*>(content.object);
            if (Transform* transform = rect.GetGameObject() != nullptr ? rect.GetGameObject()->GetTransform() : nullptr)
                rect.UpdateLocalPositionAndRect(*transform);
        }
    }
    // A dynamic font lays text out with its face's line metrics unless the
    // content gives them.
    for (ContentObject& content : m_Objects)
    {
        if (content.classID != ClassID::Font || content.object == nullptr ||
            (content.fields.is_object() && (content.fields.contains("m_Ascent") || content.fields.contains("m_LineSpacing"))))
            continue;
        std::string error;
        if (!SetDynamicFontMetrics(*static_cast<Font*>(content.object), error))
            return Fail(content.source + ": " + content.id + ": " + error);
    }
    // Scripts find their classes, the kit's builder makes the sprite
    // collections (finding its shader by name), and then the script
    // components, which may name the collections' sprites, get their fields.
    for (ContentObject& content : m_Objects)
    {
        if (content.classID == ClassID::MonoScript)
            static_cast<MonoScript*>(content.object)->Rebuild();
    }
    if (!RegisterShaderNames() || !BuildSpriteCollections() || !ApplyScriptComponents() || !ApplyAnimationContent() ||
        !PlaceKitResources())
        return false;
    if (m_Options.refuseParentCycles && !CheckParentChains())
        return false;
    // Navigation meshes are baked once every source has its transform, mesh
    // and heightmap.
    for (ContentObject& content : m_Objects)
    {
        if (content.classID == ClassID::NavMesh && !content.description.is_null() && !BakeNavMesh(content))
            return false;
    }

    for (ContentObject& content : m_Objects)
    {
        if (content.classID == ClassID::PreloadData)
        {
            PreloadData& preload = *static_cast<PreloadData*>(content.object);
            for (ContentObject& asset : m_Objects)
            {
                if (asset.file == content.file && &asset != &content)
                    preload.m_Assets.push_back(PPtr<Object>(asset.object));
            }
        }
    }
    if (ContentObject* manager = FindByClass(ClassID::ResourceManager, kMainData))
    {
        ResourceManager& resourceManager = *static_cast<ResourceManager*>(manager->object);
        for (ContentObject& content : m_Objects)
        {
            if (!content.resourcePath.empty())
                resourceManager.AddAsset(content.resourcePath, content.object);
        }
    }

    // Path IDs count up from 1 in each file in the order objects were
    // described; every object is placed before any file is written, so that
    // references between files find their targets.
    std::vector<SerializedFileWriter> writers;
    writers.reserve(files.size());
    for (const std::string& file : files)
    {
        writers.emplace_back(file);
        int pathID = 1;
        for (ContentObject& content : m_Objects)
        {
            if (content.file != file)
                continue;
            const int place = content.pathID != 0 ? content.pathID : pathID++;
            if (!writers.back().AddObject(*content.object, place))
                return Fail("can not place the objects of " + file);
        }
    }

    if (!DirectoryExists(outputFolder) && !CreateDirectory(outputFolder))
        return Fail("can not create the folder " + outputFolder);
    const std::string classListPath = JoinPath(outputFolder, kBuildClassListFile);
    const std::string classList = FormatBuildClassList(CollectBuildClasses());
    if (!WriteBytesToFile(classList.data(), classList.size(), classListPath))
        return Fail("can not write " + classListPath);
    if (written != nullptr)
        written->push_back(BuiltFile{kBuildClassListFile, classListPath});
    for (SerializedFileWriter& writer : writers)
    {
        const std::string path = JoinPath(outputFolder, writer.GetPath());
        if (!writer.WriteToFile(path))
            return Fail("can not write " + path);
        if (written != nullptr)
            written->push_back(BuiltFile{writer.GetPath(), path});
    }
    return true;
}

bool Builder::ApplyHeightmap(ContentObject& content)
{
    const std::string where = content.source + ": " + content.id;
    const json& description = content.description;
    if (!description.is_object())
        return Fail(where + ": \"heightmap\" must be an object");
    for (auto it = description.begin(); it != description.end(); ++it)
        if (it.key() != "image" && it.key() != "size")
            return Fail(where + ": unknown entry '" + it.key() + "' of a heightmap");
    const json size = description.value("size", json());
    if (!description.value("image", json()).is_string() || !size.is_array() || size.size() != 3 ||
        !std::all_of(size.begin(), size.end(), [](const json& v) { return v.is_number(); }))
        return Fail(where + ": a heightmap has an \"image\" (a PNG file) and a \"size\" of three numbers");
    if (content.fields.is_object() && content.fields.contains("m_Heightmap"))
        return Fail(where + ": a terrain data sets its heightmap by \"heightmap\" or by m_Heightmap, not both");
    const std::string image = description["image"].get<std::string>();
    std::string bytes;
    if (!ReadContentFile(image, where, bytes))
        return false;
    PngPixels pixels;
    if (!DecodePNG(bytes.data(), bytes.size(), where + ": " + image, true, pixels))
        return Fail(where + ": " + image + " is not a PNG image");
    std::string error;
    TerrainData& data = *static_cast<TerrainData*>(content.object);
    if (!MakeHeightmapFromImage(data.GetHeightmap(), pixels,
                                Vector3f(size[0].get<float>(), size[1].get<float>(), size[2].get<float>()), error))
        return Fail(where + ": " + image + ": " + error);
    return true;
}

bool Builder::BakeNavMesh(ContentObject& content)
{
    if (content.fields.is_object() && content.fields.contains("m_MeshData"))
        return Fail(content.source + ": " + content.id +
                    ": a navigation mesh is baked by \"navMesh\" or given by m_MeshData, not both");
    const auto find = [this](const std::string& id) -> Object* {
        auto it = m_ByID.find(id);
        return it == m_ByID.end() ? nullptr : m_Objects[it->second].object;
    };
    std::string error;
    if (!BakeNavMeshContent(*static_cast<NavMesh*>(content.object), content.description, find, error))
        return Fail(content.source + ": " + content.id + ": " + error);
    return true;
}

void Builder::CollectScriptClasses()
{
    const MonoManager* manager = GetMonoManagerPtr();
    for (size_t index = 0; manager != nullptr && index < manager->GetAssemblyNames().size(); ++index)
    {
        MonoImage* image = manager->GetImage(int(index));
        if (image == nullptr)
            continue;
        // Every engine type a script uses is a type reference of its
        // assembly (the engine assembly's own types are definitions); the
        // ones whose members it calls (a constructor, a static factory such
        // as AudioClip.Create) are the parents of member references.
        const MonoTableInfo* references = mono_image_get_table_info(image, MONO_TABLE_TYPEREF);
        const int rows = references != nullptr ? mono_table_info_get_rows(references) : 0;
        std::vector<bool> called(size_t(rows), false);
        const MonoTableInfo* members = mono_image_get_table_info(image, MONO_TABLE_MEMBERREF);
        const int memberRows = members != nullptr ? mono_table_info_get_rows(members) : 0;
        for (int row = 0; row < memberRows; ++row)
        {
            uint32_t columns[MONO_MEMBERREF_SIZE];
            mono_metadata_decode_row(members, row, columns, MONO_MEMBERREF_SIZE);
            const uint32_t parent = columns[MONO_MEMBERREF_CLASS];
            const uint32_t typeRow = parent >> MONO_MEMBERREF_PARENT_BITS;
            if ((parent & MONO_MEMBERREF_PARENT_MASK) == MONO_MEMBERREF_PARENT_TYPEREF && typeRow >= 1 &&
                typeRow <= uint32_t(rows))
                called[typeRow - 1] = true;
        }
        for (int row = 0; row < rows; ++row)
        {
            uint32_t columns[MONO_TYPEREF_SIZE];
            mono_metadata_decode_row(references, row, columns, MONO_TYPEREF_SIZE);
            const char* space = mono_metadata_string_heap(image, columns[MONO_TYPEREF_NAMESPACE]);
            const char* name = mono_metadata_string_heap(image, columns[MONO_TYPEREF_NAME]);
            if (std::strcmp(space, kEngineScriptNamespace) != 0)
                continue;
            // Scripts add and look for components, and make and use assets;
            // engine types they only name (the material a collider answers)
            // come with the content.
            const int classID = ClassNameToID(name);
            if (classID > ClassID::Object && (IsDerivedFrom(classID, ClassID::Component) || called[row]))
                m_ScriptClasses.insert(classID);
        }
        // A component added by its name is named by a text, which the
        // player looks up with the engine prefix left off; names of scripts
        // are MonoBehaviours, which every script brings.
        for (std::string name : FindComponentNamesAddedByName(image))
        {
            const std::string prefix = std::string(kEngineScriptNamespace) + ".";
            if (name.compare(0, prefix.size(), prefix) == 0)
                name.erase(0, prefix.size());
            const int classID = ClassNameToID(name);
            if (classID > ClassID::Object && IsDerivedFrom(classID, ClassID::Component))
                m_ScriptClasses.insert(classID);
        }
    }
}

std::vector<BuildClassListEntry> Builder::CollectBuildClasses() const
{
    std::set<int> classes;
    std::vector<int> pending(m_ScriptClasses.begin(), m_ScriptClasses.end());
    for (const ContentObject& content : m_Objects)
        if (content.object != nullptr)
            pending.push_back(content.object->GetClassID());
    // Start-up reads the engine's built-in assets, wherever they come from.
    for (const std::string& name : BuiltinResources::ClassNamesOfAssets())
        if (const int classID = ClassNameToID(name); classID > ClassID::Object)
            pending.push_back(classID);
    // The player makes the manager of every slot its data lacks.
    for (int slot = 0; slot < kManagerCount; ++slot)
        if (GetManagerClassIDByIndex(slot) != -1)
            pending.push_back(GetManagerClassIDByIndex(slot));
    while (!pending.empty())
    {
        const int classID = pending.back();
        pending.pop_back();
        // Object itself is every class's root, registered with the first of
        // them; it has no callbacks of its own to list.
        if (classID == ClassID::Object || !classes.insert(classID).second)
            continue;
        for (int required : GetRequiredComponentClasses(classID))
            pending.push_back(required);
        if (const ClassRecord* record = FindObjectClass(classID); record != nullptr && record->base != nullptr)
            pending.push_back(record->base->classID);
    }
    std::vector<BuildClassListEntry> entries;
    for (int classID : classes)
        entries.push_back(BuildClassListEntry{classID, ClassIDToName(classID)});
    return entries;
}
} // namespace

bool BuildDataFolder(const std::string& contentFolder, const std::string& outputFolder,
                     std::vector<BuiltFile>* written, const ContentBuildOptions& options)
{
    // The JSON library reports misuse by throwing; the checks above should
    // leave nothing to throw, and whatever still does is a content error.
    try
    {
        Builder builder(contentFolder, options);
        return builder.Build(outputFolder, written);
    }
    catch (const nlohmann::json::exception& error)
    {
        ErrorStringMsg("Content: %s", error.what());
        return false;
    }
}
