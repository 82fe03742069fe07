/*
 * Holds the table of engine classes and registers them, either all of them or only those that a
 * build's class list names. The table is sorted once by class ID, and both registration and lookup
 * work from that sorted copy. Loading a list checks each entry against the table, sets the
 * accepted IDs as a filter, runs the common registration and clears the filter again. Modules
 * register first and the table fills in what they leave. A flag beside the return value tells
 * whether the last list had faulty entries, since such a list can still be used in part.
 */
#include "Classes/Ardyn/EngineClasses.h"

#include <algorithm>

#include "Classes/Ardyn/HostServices.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Player/BuildClassList.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Halos.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LensFlares.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/GUIElements/GUIElement.h"
#include "Runtime/GUIElements/GUILayer.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConfigurableJoint.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/FixedJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Physics2D/AnchoredJoint2D.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/MasterServerInterface.h"
#include "Runtime/Serialize/PreloadData.h"
#include "Runtime/Serialize/ResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralTexture.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubstanceArchive.h"
#include "Runtime/Terrain/Terrain.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Text/Font.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"

namespace
{
// Each entry holds the class ID and two function addresses, so building the table runs none of the
// classes' registration code. The name is used as written, which lets classes inside the Ardyn
// namespace be given with their qualifier. The name that a class list must match comes from
// GetClassStringStatic, not from the spelling here.
#define ENGINE_CLASS(Name) {Name::kClassID, &Name::GetClassStringStatic, &Name::RegisterKeptClass}
// The alphabetical order only helps the reader; GetEngineClasses sorts by ID. A new class needs an
// entry here, otherwise FindEngineClass does not know it and a class list naming it is reported as
// faulty. Class IDs must be unique, because the lookup returns a single entry for an ID.
const EngineClass kEngineClasses[] = {
    ENGINE_CLASS(AnchoredJoint2D),
    ENGINE_CLASS(Animation),
    ENGINE_CLASS(AnimationClip),
    ENGINE_CLASS(Animator),
    ENGINE_CLASS(AnimatorController),
    ENGINE_CLASS(AnimatorOverrideController),
    ENGINE_CLASS(AudioBehaviour),
    ENGINE_CLASS(AudioChorusFilter),
    ENGINE_CLASS(AudioClip),
    ENGINE_CLASS(AudioDistortionFilter),
    ENGINE_CLASS(AudioEchoFilter),
    ENGINE_CLASS(AudioFilter),
    ENGINE_CLASS(AudioHighPassFilter),
    ENGINE_CLASS(AudioListener),
    ENGINE_CLASS(AudioLowPassFilter),
    ENGINE_CLASS(AudioManager),
    ENGINE_CLASS(AudioReverbFilter),
    ENGINE_CLASS(AudioReverbZone),
    ENGINE_CLASS(AudioSource),
    ENGINE_CLASS(Avatar),
    ENGINE_CLASS(Behaviour),
    ENGINE_CLASS(BoxCollider),
    ENGINE_CLASS(BoxCollider2D),
    ENGINE_CLASS(BuildSettings),
    ENGINE_CLASS(Camera),
    ENGINE_CLASS(Canvas),
    ENGINE_CLASS(CapsuleCollider),
    ENGINE_CLASS(CharacterController),
    ENGINE_CLASS(Ardyn::CharacterJoint),
    ENGINE_CLASS(CircleCollider2D),
    ENGINE_CLASS(Ardyn::Cloth),
    ENGINE_CLASS(ClothRenderer),
    ENGINE_CLASS(Collider),
    ENGINE_CLASS(Collider2D),
    ENGINE_CLASS(Component),
    ENGINE_CLASS(Ardyn::ConfigurableJoint),
    ENGINE_CLASS(ConstantForce),
    ENGINE_CLASS(Cubemap),
    ENGINE_CLASS(DelayedCallManager),
    ENGINE_CLASS(DistanceJoint2D),
    ENGINE_CLASS(EdgeCollider2D),
    ENGINE_CLASS(EditorExtension),
    ENGINE_CLASS(Ardyn::FixedJoint),
    ENGINE_CLASS(FlareLayer),
    ENGINE_CLASS(Font),
    ENGINE_CLASS(GUIElement),
    ENGINE_CLASS(GUILayer),
    ENGINE_CLASS(GUIText),
    ENGINE_CLASS(GameManager),
    ENGINE_CLASS(GameObject),
    ENGINE_CLASS(GlobalGameManager),
    ENGINE_CLASS(GraphicsSettings),
    ENGINE_CLASS(HaloManager),
    ENGINE_CLASS(Ardyn::HingeJoint),
    ENGINE_CLASS(HingeJoint2D),
    ENGINE_CLASS(InputManager),
    ENGINE_CLASS(Ardyn::InteractiveCloth),
    ENGINE_CLASS(Ardyn::Joint),
    ENGINE_CLASS(Joint2D),
    ENGINE_CLASS(LODGroup),
    ENGINE_CLASS(LevelGameManager),
    ENGINE_CLASS(Light),
    ENGINE_CLASS(LightmapSettings),
    ENGINE_CLASS(MasterServerInterface),
    ENGINE_CLASS(Material),
    ENGINE_CLASS(Mesh),
    ENGINE_CLASS(MeshCollider),
    ENGINE_CLASS(MeshFilter),
    ENGINE_CLASS(MeshRenderer),
    ENGINE_CLASS(MonoBehaviour),
    ENGINE_CLASS(MonoManager),
    ENGINE_CLASS(MonoScript),
    ENGINE_CLASS(Motion),
    ENGINE_CLASS(NamedObject),
    ENGINE_CLASS(NavMesh),
    ENGINE_CLASS(NavMeshAgent),
    ENGINE_CLASS(NavMeshLayers),
    ENGINE_CLASS(NavMeshObstacle),
    ENGINE_CLASS(NavMeshSettings),
    ENGINE_CLASS(OffMeshLink),
    ENGINE_CLASS(ParticleSystem),
    ENGINE_CLASS(ParticleSystemRenderer),
    ENGINE_CLASS(PhysicMaterial),
    ENGINE_CLASS(Physics2DSettings),
    ENGINE_CLASS(PhysicsManager),
    ENGINE_CLASS(PhysicsMaterial2D),
    ENGINE_CLASS(PlayerSettings),
    ENGINE_CLASS(PolygonCollider2D),
    ENGINE_CLASS(PolygonColliderBase2D),
    ENGINE_CLASS(PreloadData),
    ENGINE_CLASS(ProceduralMaterial),
    ENGINE_CLASS(ProceduralTexture),
    ENGINE_CLASS(QualitySettings),
    ENGINE_CLASS(RaycastCollider),
    ENGINE_CLASS(RectTransform),
    ENGINE_CLASS(RenderSettings),
    ENGINE_CLASS(RenderTexture),
    ENGINE_CLASS(Renderer),
    ENGINE_CLASS(ResourceManager),
    ENGINE_CLASS(Rigidbody),
    ENGINE_CLASS(Rigidbody2D),
    ENGINE_CLASS(RuntimeAnimatorController),
    ENGINE_CLASS(SceneSettings),
    ENGINE_CLASS(ScriptMapper),
    ENGINE_CLASS(Shader),
    ENGINE_CLASS(Ardyn::SkinnedCloth),
    ENGINE_CLASS(SkinnedMeshRenderer),
    ENGINE_CLASS(SliderJoint2D),
    ENGINE_CLASS(SphereCollider),
    ENGINE_CLASS(Ardyn::SpringJoint),
    ENGINE_CLASS(SpringJoint2D),
    ENGINE_CLASS(SpriteRenderer),
    ENGINE_CLASS(SubstanceArchive),
    ENGINE_CLASS(TagManager),
    ENGINE_CLASS(Terrain),
    ENGINE_CLASS(TerrainCollider),
    ENGINE_CLASS(TerrainData),
    ENGINE_CLASS(TextAsset),
    ENGINE_CLASS(Texture),
    ENGINE_CLASS(Texture2D),
    ENGINE_CLASS(Texture3D),
    ENGINE_CLASS(TimeManager),
    ENGINE_CLASS(Transform),
    ENGINE_CLASS(Tree),
    ENGINE_CLASS(UIRenderer),
    ENGINE_CLASS(WebCamTexture),
    ENGINE_CLASS(WheelCollider),
    ENGINE_CLASS(WheelJoint2D),
};
#undef ENGINE_CLASS
} // namespace

// The sorted copy is a function-local static: it is made on the first call, is never changed
// afterwards and lives until the program ends. Pointers into it, such as those from
// FindEngineClass, therefore stay valid.
const std::vector<EngineClass>& GetEngineClasses()
{
    static const std::vector<EngineClass> classes = [] {
        std::vector<EngineClass> sorted(std::begin(kEngineClasses), std::end(kEngineClasses));
        // FindEngineClass searches by halves and depends on this ascending order.
        std::sort(sorted.begin(), sorted.end(),
                  [](const EngineClass& a, const EngineClass& b) { return a.classID < b.classID; });
        return sorted;
    }();
    return classes;
}

namespace
{
// The modules install their hooks and hand over the classes they hold; the
// classes no module hands over come from the table.
void RegisterModulesAndClasses()
{
    // Must come before the loop: the check below can only leave out the classes that modules have
    // already handed over.
    RegisterKeptClasses();
    for (const EngineClass& engineClass : GetEngineClasses())
    {
        // A class that already has callbacks is passed over, so the table does not register a
        // module's class a second time.
        if (!HasClassCallbacks(engineClass.classID))
            engineClass.registerKeptClass();
    }
}

// Returns the table entry for an ID, or null when the engine has no such class.
const EngineClass* FindEngineClass(int classID)
{
    const std::vector<EngineClass>& classes = GetEngineClasses();
    // Finds the first entry whose ID is not below the one asked for, which need not be a match.
    // With IDs 1, 4 and 20, asking for 4 lands on 4, asking for 5 lands on 20, and asking for 21
    // lands on the end.
    auto it = std::lower_bound(classes.begin(), classes.end(), classID,
                               [](const EngineClass& entry, int id) { return entry.classID < id; });
    // The end test has to come first, as the end must not be dereferenced. The comparison then
    // turns a near miss, such as 20 for 5, into null.
    return it != classes.end() && it->classID == classID ? &*it : nullptr;
}
} // namespace

void RegisterEveryEngineClass()
{
    // Sets no filter of its own. RegisterBuildClassList clears the one it uses, so an earlier list
    // does not narrow this registration.
    RegisterModulesAndClasses();
}

namespace
{
// Describes the last list loaded and stays set until the next RegisterBuildClassList call.
bool gBuildClassListDamaged = false;
} // namespace

// To be read together with RegisterBuildClassList's result. A list with one faulty entry among ten
// gives true there and true here: nine classes were used and one was refused. A file that can't be
// read gives false in both places.
bool WasBuildClassListDamaged()
{
    return gBuildClassListDamaged;
}

// Returns true once at least one listed class has been accepted and registration has run. On false
// nothing has been registered, so the caller still has an engine without the listed classes.
bool RegisterBuildClassList(const std::string& dataFolder)
{
    // Cleared before the first return, so the result of an earlier list can't be taken for this
    // one's.
    gBuildClassListDamaged = false;
    const std::string path = JoinPath(dataFolder, kBuildClassListFile);
    std::string text;
    // A file that can't be read ends the call here with the damage flag still false: the list is
    // absent, not faulty.
    if (!ReadFileToString(path, text))
    {
        ErrorStringMsg("The data folder has no class list (looked for %s)", path.c_str());
        return false;
    }
    std::vector<std::string> errors;
    // Parse errors don't stop the load. They are logged and set the flag, and the entries that
    // could be read go on to the check below.
    const std::vector<BuildClassListEntry> entries = ParseBuildClassList(text, path, errors);
    for (const std::string& error : errors)
        ErrorStringMsg("%s", error.c_str());
    gBuildClassListDamaged = !errors.empty();
    std::vector<int> kept;
    for (const BuildClassListEntry& entry : entries)
    {
        // An entry counts only when its ID and its name belong to the same class. The list may
        // come from an engine with other classes or numbers, and going by the ID alone would then
        // keep the wrong class without notice.
        const EngineClass* engineClass = FindEngineClass(entry.classID);
        const char* name = engineClass != nullptr ? engineClass->className() : nullptr;
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined. It covers both an unknown ID and a class that gives no name. An entry with
        // Camera's ID but the name Light passes the ID lookup and is refused here.
        if (name == nullptr || entry.name != name)
        {
            ErrorStringMsg("%s: the engine has no class '%s' with the class ID %d", path.c_str(), entry.name.c_str(),
                           entry.classID);
            // A refused entry costs only itself: the flag is set and the loop goes on with the
            // next one.
            gBuildClassListDamaged = true;
            continue;
        }
        // Repeats are not removed here, so an ID that appears in two accepted entries is in kept
        // twice.
        kept.push_back(entry.classID);
    }
    // Covers an empty list as well as one whose entries were all refused; the damage flag tells
    // the two apart, being set when entries were refused. Returning here avoids registering with a
    // filter that names no class.
    if (kept.empty())
    {
        ErrorStringMsg("%s keeps no class of this engine", path.c_str());
        return false;
    }
    // The filter gets the IDs in ascending order whatever order the file uses: 20, 1, 4 becomes 1,
    // 4, 20.
    std::sort(kept.begin(), kept.end());
    // The filter is given the address of a local vector, so it may only be in place while this
    // function runs. It has to be set before registration starts, since modules and table classes
    // both register inside the next call.
    SetKeptClassFilter(&kept);
    RegisterModulesAndClasses();
    // Has to happen before the return, when kept goes away. It also leaves later registrations
    // unfiltered.
    SetKeptClassFilter(nullptr);
    return true;
}
