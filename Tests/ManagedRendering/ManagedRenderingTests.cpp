// The rendering bindings driven from C# in the embedded runtime: each case
// runs a method of the suite's script assembly, after the native test built
// what it works on, and checks what was logged and what reached the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/DeviceMatrices.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/MeshObjects.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/DataOnlyComponents.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/GfxDevice/HeadlessGL.h"
#include "Tests/ManagedRendering/RenderingCases.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RecordingGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"
#include "Tests/Support/TestQuadRenderer.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
// The suite's host starts the runtime in main; the bindings must be in place
// before it does.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

// Opens the script assembly on first use and hands back the same image afterwards. Null means it
// could not be opened. That result is not remembered as final, so the next call tries again, and
// callers must check for null before looking up classes.
MonoImage* ScriptImage()
{
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        std::string path = ManagedTestHost::GetDataFolder() + "/Managed/RenderingScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}
} // namespace

// Returns an empty string when the case ran without an exception, and otherwise a text saying what
// stopped it: the missing class, the missing method or the exception itself. Tests compare the
// result with "", so a failure prints its own reason. An exception the script catches itself
// counts as success.
std::string RunCase(const char* className, const char* methodName, const char* argument)
{
    MonoImage* image = ScriptImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "RenderingScripts", className) : nullptr;
    if (klass == nullptr)
        return std::string("no class ") + className;
    // The parameter count is part of the lookup. A method taking a string is found only when an
    // argument is passed, and one without parameters only when argument is null; a mismatch ends
    // in "no method".
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, argument != nullptr ? 1 : 0);
    if (method == nullptr)
        return std::string("no method ") + methodName;
    void* arguments[1] = {argument != nullptr ? mono_string_new(mono_domain_get(), argument) : nullptr};
    MonoObject* exception = nullptr;
    // The null target means that cases have to be static methods. Passing &exception makes the
    // runtime store a thrown exception there instead of letting it go unhandled through native
    // code.
    mono_runtime_invoke(method, nullptr, argument != nullptr ? arguments : nullptr, &exception);
    if (exception == nullptr)
        return std::string();
    // ToString is managed code and may throw as well; inner receives that second exception so that
    // it does not escape from here.
    MonoObject* inner = nullptr;
    return ScriptingStringToStdString(mono_object_to_string(exception, &inner));
}

// Looks through the live objects of a class for an exact name and returns the first match, or null
// if there is none. Two objects of the same name cannot be told apart, so objects that cases leave
// behind need names of their own.
Object* FindObjectNamed(int classID, const std::string& name)
{
    std::vector<int> ids;
    Object::FindAllDerivedObjects(classID, &ids, true);
    for (int id : ids)
    {
        Object* object = FindObjectForInstanceID(id);
        if (object != nullptr && object->GetName() == name)
            return object;
    }
    return nullptr;
}

namespace
{


// A case, and the engine log lines it must print: each text that many times.
struct LoggedCase
{
    const char* className;
    const char* methodName;
    // The counts are exact, and 0 means that the text must not appear. An empty list checks just
    // that the case raises nothing.
    std::vector<std::pair<std::string, int>> logged;
};

// Has no state of its own; it exists to carry the LoggedCase parameter to the test body.
class ManagedRendering : public ::testing::TestWithParam<LoggedCase>
{
};

// The log capture has to exist before the case runs, or the lines the case prints would be missed.
// The counts are checked with EXPECT, so one wrong entry does not hide the others, and the text is
// streamed to show which entry failed.
TEST_P(ManagedRendering, RunsAndLogsWhatTheBindingsReport)
{
    ASSERT_TRUE(gBindingsInstalled);
    CapturedLog log;
    EXPECT_EQ(RunCase(GetParam().className, GetParam().methodName), "");
    for (const auto& entry : GetParam().logged)
        EXPECT_EQ(log.Count(entry.first), entry.second) << entry.first;
}

// The common tail of the messages for normals, uv and colors. The entries that use it wrap their
// prefix in std::string, because two C strings cannot be joined with +.
const char* const kLengthMessage =
    "is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";

// Texts may be fragments of a line and may overlap. For 'Locked', the four specific refusals add
// up to 1 + 2 + 1 + 1 = 5, and the last entry demands 5 lines with "Not allowed" in total, so a
// refusal nobody listed fails the case. A new case needs a row here and a method of that name in
// the script class.
const LoggedCase kCases[] = {
    {"MeshCases", "AQuadIsBuiltAndReadBack", {{"Mesh.", 0}, {"Not allowed", 0}}},
    {"MeshCases", "ANewMeshHasEmptyChannels", {{"Mesh.", 0}}},
    {"MeshCases", "SettingTrianglesOnThreeSubmeshesLeavesOne", {{"Failed", 0}}},
    {"MeshCases",
     "TopologyOutOfBoundsGivesTriangles",
     {{"Failed getting topology. Submesh index is out of bounds.", 2},
      {"Failed getting triangles. Submesh topology is lines or points.", 1}}},
    {"MeshCases", "NegativeSubmeshCountOnADestroyedMeshOnlyLogs", {{"subMeshCount can't be set to negative value", 1}}},
    {"MeshCases", "BlendShapeNamesOutOfRangeRaise", {}},
    {"MeshCases", "SubmeshCountsBeyondTheLimitRaise", {{"subMeshCount", 0}}},
    {"MeshCases",
     "ArraysOfTheWrongLengthAreRefused",
     {{std::string("Mesh.normals ") + kLengthMessage, 1},
      {std::string("Mesh.uv ") + kLengthMessage, 1},
      {std::string("Mesh.colors ") + kLengthMessage, 1},
      {"Failed setting triangles. Some indices are referencing out of bounds vertices.", 2},
      {"Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", 1},
      {"Mesh.vertices is too small.", 1},
      {"Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", 1},
      {"Failed setting indices. Topology 9 is not supported.", 1},
      {"Failed setting triangles. Submesh index is out of bounds.", 1},
      {"Mesh.boneWeights is out of bounds.", 1}}},
    {"MeshCases", "NullArraysRemoveChannels", {{"Mesh.", 0}, {"Failed", 0}}},
    {"MeshCases", "StripsBecomeTrianglesAndBack", {{"Failed", 0}}},
    {"MeshCases", "BindPosesAndClearing", {{"Failed", 0}}},
    {"MeshCases",
     "UnreadableMeshesRefuseScripts",
     {{"Not allowed to access vertices on mesh 'Locked'", 1},
      {"Not allowed to access colors on mesh 'Locked'", 2},
      {"Not allowed to access triangles on mesh 'Locked'", 1},
      {"Not allowed to call RecalculateBounds() on mesh 'Locked'", 1},
      {"Not allowed", 5}}},
    {"TextureCases", "ATextureOfSixteenBySixteen", {}},
    {"TextureCases", "GarbageLeavesThePlaceholder", {}},
    {"TextureCases", "InvalidTexturesAndUnreadableApplies", {{"Texture has out of range width / height", 3}}},
    {"TextureCases", "ANewGradientIsWhite", {}},
    {"TextureCases", "RedToBlueIsEvaluatedInFixedPoint", {{"SetKeys", 0}, {"Max number", 0}}},
    {"TextureCases",
     "BadKeyArraysAreRefused",
     {{"Max number of color keys is 8 (given 9)", 1},
      {"Max number of alpha keys is 8 (given 10)", 1},
      {"SetKeys: Invalid input ColorKey array", 3},
      {"SetKeys: Invalid input AlphaKey array", 1}}},
    {"CombineCases", "MergingOffsetsEachInstancesIndices", {{"Combine", 0}, {"Submesh index", 0}}},
    {"CombineCases", "MirroredInstancesKeepTheirWinding", {{"Combine", 0}}},
    {"CombineCases",
     "RefusalsLeaveTheTarget",
     {{"Cannot combine into a mesh that is also in the CombineInstances input: Target", 1},
      {"Combine mesh instance 1 is null.", 1},
      {"Submesh index 3 is invalid for mesh Part.", 1}}},
    {"SkinnedCases", "PropertiesReachTheRenderer", {{"Array index (0) is out of bounds (size=0)", 1}}},
    {"ShaderCases", "PropertyNamesBecomeStableIDs", {}},
    {"ShaderCases", "GizmosReturnAtOnce", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ManagedRendering, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LoggedCase>& info) {
                             // Gives names such as MeshCases_AQuadIsBuiltAndReadBack. GoogleTest
                             // wants these names unique and made of letters, digits and
                             // underscores, so the same class and method pair may not be listed
                             // twice.
                             return std::string(info.param.className) + "_" + info.param.methodName;
                         });

// Reads natively what scripts are refused. The case leaves its mesh alive under the name "Locked",
// and the native getters still return the colours stored in it.
TEST(ManagedRenderingEngine, AnUnreadableMeshKeepsItsColours)
{
    ASSERT_EQ(RunCase("MeshCases", "UnreadableMeshesRefuseScripts"), "");
    Mesh* mesh = FindMesh("Locked");
    ASSERT_NE(mesh, nullptr);
    // Must stay a fatal check: GetColors32 below writes into a buffer of four entries, so a mesh
    // with more vertices would run past its end.
    ASSERT_EQ(mesh->GetVertexCount(), 4u);
    std::vector<ColorRGBA32> colors(4);
    mesh->GetColors32(colors.data());
    EXPECT_EQ(colors[0].r, 1);
    EXPECT_EQ(colors[0].a, 4);
}

TEST(ManagedRenderingEngine, AFilterHandsItsMeshToTheMeshRenderer)
{
    // The object has to exist, with both components, before the case runs. The list of component
    // names is ended by the null pointer.
    Ardyn::GameObject* gameObject = CreateGameObject("Filtered", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    ASSERT_NE(gameObject, nullptr);
    EXPECT_EQ(RunCase("MeshCases", "FiltersHandTheirMeshToTheRenderer"), "");
    Mesh* mesh = FindMesh("Filtered quad");
    ASSERT_NE(mesh, nullptr);
    MeshFilter* filter = gameObject->QueryComponent<MeshFilter>();
    MeshRenderer* renderer = gameObject->QueryComponent<MeshRenderer>();
    // Filter and renderer hold references by instance ID, so the IDs are compared and not
    // addresses. Both must name the mesh that the script made, although it is looked up here
    // separately by its name.
    EXPECT_EQ(filter->GetSharedMesh().GetInstanceID(), mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetSharedMesh().GetInstanceID(), mesh->GetInstanceID());
    DestroyObjectImmediate(gameObject);
}
// Gives each test a fresh object called "Drawn" with a filter and a renderer, and destroys it
// afterwards. The renderer pointer belongs to that object and is dead once TearDown has run.
class ManagedRenderer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gameObject = CreateGameObject("Drawn", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        ASSERT_NE(gameObject, nullptr);
        renderer = gameObject->QueryComponent<MeshRenderer>();
    }
    void TearDown() override { DestroyObjectImmediate(gameObject); }

    Ardyn::GameObject* gameObject = nullptr;
    MeshRenderer* renderer = nullptr;
};

TEST_F(ManagedRenderer, SortingOrderAndLayerName)
{
    TagManager& tags = GetTagManager();
    // Done before the case so that layers added by an earlier test cannot remain; the expectation
    // below depends on "Front" not being among them.
    tags.ResetSortingLayers();
    ASSERT_EQ(RunCase("RendererCases", "SortingOrderIsKeptInSixteenBits"), "");
    EXPECT_EQ(renderer->GetSortingOrder(), 5);
    // "Front" is no layer: the default one.
    EXPECT_EQ(renderer->GetSortingLayerID(), tags.GetSortingLayers()[size_t(tags.GetDefaultSortingLayerIndex())].uniqueID);
}

TEST_F(ManagedRenderer, MaterialArraysSetTheSlotCount)
{
    // Starting from no slots shows that the three counted below come from the arrays that the
    // script assigns.
    renderer->SetMaterialCount(0);
    ASSERT_EQ(RunCase("RendererCases", "MaterialSlotsFollowTheArrays"), "");
    // The null array changed nothing; three slots stay after slot 0 is set.
    EXPECT_EQ(renderer->GetMaterialCount(), 3);
    // Runs on the three slots left by the case before it, so a count of 1 proves that the array
    // shrank. Swapping the two cases would lose that.
    ASSERT_EQ(RunCase("RendererCases", "SettingOneMaterialMakesOneSlot"), "");
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
}

TEST_F(ManagedRenderer, BoundsOfADisabledRendererAreItsMeshBoundsInTheWorld)
{
    ASSERT_EQ(RunCase("MeshCases", "ANewMeshHasEmptyChannels"), "");
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    Mesh* mesh = static_cast<Mesh*>(object);
    mesh->Reset();
    // The bounds are set directly, since the mesh has no vertices to compute them from. With the
    // object moved by 10 along x and neither turned nor scaled, a centre of (1, 2, 3) becomes (11,
    // 2, 3) in the world.
    mesh->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)));
    gameObject->QueryComponent<MeshFilter>()->SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh->GetInstanceID()));
    gameObject->GetTransform()->SetPosition(Vector3f(10, 0, 0));
    renderer->SetEnabled(false);
    EXPECT_EQ(RunCase("RendererCases", "BoundsComeBackThroughTheHiddenResult"), "");
    // The filter refers to the mesh but does not own it, so the test that created it destroys it.
    // The game object itself goes later, in TearDown.
    DestroyObjectImmediate(mesh);
}

// A parsed shader with a main texture, registered as "Tests/Textured", and
// "Drawn" with a shared material of it in slot 0. Every material is destroyed
// before the shader, and both before the device goes.
class ManagedMaterial : public ManagedRenderer
{
protected:
    // Must stay declared above the shader. Members are built in order of declaration and destroyed
    // in reverse, so the shader finds the device in place and is gone before it.
    CombiningGfxDevice device;
    RegisteredShader shader{"Shader \"Tests/Textured\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} "
                            "} SubShader { Pass { Color (1, 1, 1, 1) } } }"};

    // The base SetUp comes first because it creates the renderer used here. The slot count is set
    // to one before slot 0 is filled, and the slot takes the material's instance ID rather than
    // its address.
    void SetUp() override
    {
        ManagedRenderer::SetUp();
        ASSERT_TRUE(shader.Parsed());
        shared = Material::CreateMaterial(shader.Get(), 0);
        shared->SetName("Shared");
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(0, MaterialReference(shared->GetInstanceID()));
    }

    Material* shared = nullptr;
};

TEST_F(ManagedMaterial, ShadersAreFoundByName)
{
    EXPECT_EQ(RunCase("MaterialCases", "FindingShaders"), "");
}

TEST_F(ManagedMaterial, TexturesScalesAndTheQueueThroughTheBindings)
{
    EXPECT_EQ(RunCase("MaterialCases", "TexturesScalesAndQueue"), "");
}

// The script catches the exception itself, which is why the case still returns an empty string.
// Counting the materials before and after shows that the refused construction left no half-made
// object behind.
TEST_F(ManagedMaterial, ANullShaderRaisesAndMakesNoMaterial)
{
    std::vector<int> before;
    Object::FindAllDerivedObjects(ClassID::Material, &before, true);
    EXPECT_EQ(RunCase("MaterialCases", "ANullShaderMakesNoMaterial"), "");
    std::vector<int> after;
    Object::FindAllDerivedObjects(ClassID::Material, &after, true);
    EXPECT_EQ(after.size(), before.size());
}

TEST_F(ManagedMaterial, TheRendererOwnsANamedCopyOfSlotZero)
{
    EXPECT_EQ(RunCase("MaterialCases", "TheRendererMakesItsOwnCopyOnce"), "");
    // Slot 0 is read again after the case, because the script's access replaced its content. The
    // copy takes the name given in SetUp, "Shared", plus " (Instance)", and records the renderer's
    // ID as its owner, while the shared material remains a different object.
    Material* own = PPtr<Material>::FromInstanceID(renderer->GetMaterial(0).GetInstanceID()).Resolve();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_STREQ(own->GetName(), "Shared (Instance)");
    EXPECT_EQ(own->GetOwnerRenderer(), renderer->GetInstanceID());
}

// Keeps what it was last given.
struct RecordingTextureDrawing : GUITextureDrawing
{
    // Overwrites the previous record, so a test sees the last call and learns from the counter how
    // many there were. Texture and material are kept as plain pointers, valid only as long as
    // those objects live.
    void DrawGUITexture(const Rectf& inScreenRect, Texture* inTexture, const Rectf& inSourceRect, int left, int right,
                        int top, int bottom, ColorRGBA32 inColor, Material* inMaterial) override
    {
        ++calls;
        screenRect = inScreenRect;
        sourceRect = inSourceRect;
        texture = inTexture;
        borders[0] = left;
        borders[1] = right;
        borders[2] = top;
        borders[3] = bottom;
        color = inColor;
        material = inMaterial;
    }

    int calls = 0;
    Rectf screenRect, sourceRect;
    Texture* texture = nullptr;
    int borders[4] = {};
    ColorRGBA32 color{0, 0, 0, 0};
    Material* material = nullptr;
};

// Runs the same case twice, first with no drawer installed and then with the recorder, so the
// single recorded call can only come from the second run. The four borders and the four colour
// channels all have different values, so arguments that change places are noticed.
TEST(ManagedGraphics, DrawTextureHandsTheRecordToTheDrawer)
{
    // The null drawing draws nothing.
    ASSERT_EQ(RunCase("GraphicsCases", "ATextureIsDrawnWithItsArguments"), "");

    RecordingTextureDrawing drawn;
    SetGUITextureDrawing(&drawn);
    ASSERT_EQ(RunCase("GraphicsCases", "ATextureIsDrawnWithItsArguments"), "");
    EXPECT_EQ(drawn.calls, 1);
    EXPECT_EQ(drawn.screenRect, Rectf(10, 20, 30, 40));
    EXPECT_EQ(drawn.sourceRect, Rectf(0, 0.25f, 1, 0.5f));
    // Fatal because the next line dereferences the texture.
    ASSERT_NE(drawn.texture, nullptr);
    EXPECT_EQ(drawn.texture->GetDataWidth(), 4);
    EXPECT_EQ(drawn.borders[0], 1);
    EXPECT_EQ(drawn.borders[1], 2);
    EXPECT_EQ(drawn.borders[2], 3);
    EXPECT_EQ(drawn.borders[3], 4);
    EXPECT_EQ(drawn.color.r, 10);
    EXPECT_EQ(drawn.color.g, 20);
    EXPECT_EQ(drawn.color.b, 30);
    EXPECT_EQ(drawn.color.a, 40);
    EXPECT_EQ(drawn.material, nullptr);

    // The counter going from 1 to 2 shows that the call still reaches the drawer, with a null
    // texture in place of the destroyed one, and is not dropped.
    ASSERT_EQ(RunCase("GraphicsCases", "DestroyedObjectsDrawWithNone"), "");
    EXPECT_EQ(drawn.calls, 2);
    EXPECT_EQ(drawn.texture, nullptr);
    // The engine was given the address of a local, so it is taken out again before the recorder
    // goes out of scope.
    SetGUITextureDrawing(nullptr);
}

TEST(ManagedTexture, ScriptTexturesAreARGB32WithMipmapsInSRGB)
{
    ASSERT_EQ(RunCase("TextureCases", "ATextureOfSixteenBySixteen"), "");
    Texture2D* texture = FindTexture("Sixteen");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(texture->HasMipMap());
    EXPECT_EQ(texture->GetStoredColorSpace(), 1);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    // The second half expects the failed load to leave an RGB24 texture 8 pixels wide, unlike the
    // ARGB32 texture checked above, so these values cannot be leftovers of a normal script
    // texture.
    ASSERT_EQ(RunCase("TextureCases", "GarbageLeavesThePlaceholder"), "");
    Texture2D* garbage = FindTexture("Garbage");
    ASSERT_NE(garbage, nullptr);
    EXPECT_EQ(garbage->GetDataWidth(), 8);
    EXPECT_EQ(garbage->GetTextureFormat(), kTexFormatRGB24);
}

// Sets a window of 300 by 200 and starts with one enabled, untagged camera called "Eye". Cameras
// added through Make are destroyed along with it after the test.
class ManagedCamera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetCameraList().SetWindowRect(Rectf(0, 0, 300, 200));
        eye = Make("Eye", false, true);
    }
    void TearDown() override
    {
        // IDs are kept instead of pointers because a script may already have destroyed a camera.
        // Such an ID no longer resolves to an object and is skipped, so nothing is destroyed
        // twice.
        for (int id : m_Created)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }

    // Creates a camera object and notes its ID at once, so that TearDown finds it whatever the
    // test does next. The returned camera is owned by its game object, not by the caller.
    Camera* Make(const char* name, bool tagged, bool enabled)
    {
        Ardyn::GameObject* gameObject = CreateGameObject(name, "Transform", "Camera", nullptr);
        m_Created.push_back(gameObject->GetInstanceID());
        if (tagged)
            gameObject->SetTag(5); // "MainCamera"
        Camera* camera = gameObject->QueryComponent<Camera>();
        camera->SetEnabled(enabled);
        return camera;
    }

    Camera* eye = nullptr;
    std::vector<int> m_Created;
};

// The cases share one camera and run in this order, so each starts from the state that the ones
// before it left. EXPECT lets the later cases run even when an earlier one fails.
TEST_F(ManagedCamera, ConversionsRectsAndProjections)
{
    EXPECT_EQ(RunCase("CameraCases", "OrthographicScreenToWorld"), "");
    EXPECT_EQ(RunCase("CameraCases", "RectsRoundTrip"), "");
    EXPECT_EQ(RunCase("CameraCases", "ExplicitProjectionsStayUntilReset"), "");
    EXPECT_EQ(RunCase("CameraCases", "AllCamerasFillAnArrayOfTheCount"), "");
    EXPECT_EQ(RunCase("CameraCases", "DeadCamerasRaise"), "");
}

// The first case runs with "Eye" alone, which has no tag. "First" is then made before "Second",
// tagged but disabled, so a lookup that ignored the enabled state would pick it and fail.
TEST_F(ManagedCamera, MainSkipsADisabledTaggedCamera)
{
    EXPECT_EQ(RunCase("CameraCases", "NoTaggedCameraMeansNoMain"), "");
    Make("First", true, false);
    Make("Second", true, true);
    EXPECT_EQ(RunCase("CameraCases", "MainIsTheFirstEnabledTaggedCamera"), "");
}

// Plays the host's part in three steps: check the initial displays, pass two new handles to the
// managed class and fire its update event, then let the script check the result. The list must be
// rebuilt before the event is fired. The managed state is not put back afterwards.
TEST(ManagedDisplay, TheHostRecreatesTheListAndFiresTheEvent)
{
    ASSERT_EQ(RunCase("CameraCases", "DisplaysBeforeTheHostRecreatesThem"), "");
    CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    MonoArray* handles = mono_array_new(mono_domain_get(), common.GetClass(kCommonIntPtr), 2);
    // The element type void* has the size of an IntPtr, which the array was created with. The two
    // handles are just distinct made-up numbers, so that the displays can be told apart.
    mono_array_set(handles, void*, 0, reinterpret_cast<void*>(0x10));
    mono_array_set(handles, void*, 1, reinterpret_cast<void*>(0x20));
    ScriptingInvocation recreate(common.GetMethod(kCommonDisplayRecreateDisplayList));
    recreate.Arguments().AddArray(handles);
    InvokeScriptingInvocation(recreate);
    ScriptingInvocation fire(common.GetMethod(kCommonDisplayFireDisplaysUpdated));
    InvokeScriptingInvocation(fire);
    EXPECT_EQ(RunCase("CameraCases", "DisplaysAfterTheHostRecreatedThem"), "");
}
} // namespace

// Gives each matrix an entry that the identity lacks, so a matrix that was reset or swapped shows
// up. Entries are read by row and column with the translation in column 3: the world's (1, 3) is
// its y, 2, and the view's (2, 3) is its z, -5.
TEST(DeviceMatrices, InvalidatingTheDeviceStateKeepsItsMatrices)
{
    GfxDevice& device = GetGfxDevice();
    Matrix4x4f world, view, projection;
    world.SetTranslate(Vector3f(1, 2, 3));
    view.SetTranslate(Vector3f(0, 0, -5));
    projection.SetIdentity();
    projection.Get(0, 0) = 2.0f;
    // Setting the view resets the world matrix: the view comes first.
    device.SetViewMatrix(view);
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);
    CapturedLog log;
    InvalidateDeviceStateKeepMatrices();
    EXPECT_EQ(device.GetWorldMatrix().Get(1, 3), 2.0f);
    EXPECT_EQ(device.GetViewMatrix().Get(2, 3), -5.0f);
    EXPECT_EQ(device.GetProjectionMatrix().Get(0, 0), 2.0f);
    // Sixteen pairs in a row never fill the stacks.
    for (int i = 0; i < 16; ++i)
        InvalidateDeviceStateKeepMatrices();
    // The capture began before the first call, so this covers 1 + 16 = 17 calls. Saving and
    // restoring must balance, or the leftovers would pile up on the stacks.
    EXPECT_EQ(log.Count("Matrix stack"), 0);
}

// The mesh is fully registered, with an ID that leads back to it, yet creating it makes no managed
// object. It starts with one submesh rather than none.
TEST(MeshObjects, NativeCodeCreatesAnEmptyReadableMeshWithoutAWrapper)
{
    Mesh* mesh = CreateMeshObject(kMemBaseObject, kOnLoadedCreatedOrCloned);
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->GetInstanceID(), 0);
    EXPECT_EQ(FindObjectForInstanceID(mesh->GetInstanceID()), mesh);
    EXPECT_TRUE(mesh->IsReadable());
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    EXPECT_EQ(mesh->GetCachedScriptingObject(), nullptr);
    DestroyObjectImmediate(mesh);
}

namespace
{
// The colour expression (SAMPLE: the main texture at the coordinates of
// channel 0) as a shader pass body in the language of the device.
std::string ProgramFor(int api, std::string expression)
{
    // Replaces the first SAMPLE only; the 6 is the length of that word. For device 2, "vec4(1.0) -
    // SAMPLE" becomes "vec4(1.0) - texture2D(_MainTex, uv)", and for device 3 the function is
    // texture. An expression without the word, such as "_Color", passes through unchanged.
    const size_t at = expression.find("SAMPLE");
    if (at != std::string::npos)
        expression.replace(at, 6, std::string(api == 2 ? "texture2D" : "texture") + "(_MainTex, uv)");
    // Both stages start with this line, as each is compiled as a shader of its own. Without a
    // version line the text counts as GLSL ES 1.00, which has attribute and varying where 3.00 has
    // in and out.
    const std::string head = api == 2 ? "" : "#version 300 es\n";
    const std::string in = api == 2 ? "attribute" : "in";
    const std::string vertex = head + in + " vec4 _glesVertex;\n" + in + " vec4 _glesMultiTexCoord0;\n" +
                               (api == 2 ? "varying" : "out") +
                               " mediump vec2 uv;\nuniform highp mat4 glstate_matrix_mvp;\n"
                               "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = "
                               "_glesMultiTexCoord0.xy; }\n";
    // GLSL ES 3.00 has no gl_FragColor, so that variant declares an output of its own. Both
    // uniforms are declared whichever of them the expression uses.
    const std::string fragment =
        head + (api == 2 ? "varying" : "in") + " mediump vec2 uv;\nuniform sampler2D _MainTex;\nuniform lowp vec4 _Color;\n" +
        (api == 2 ? "void main() { gl_FragColor = " + expression + "; }\n"
                  : "out lowp vec4 _glesFragData;\nvoid main() { _glesFragData = " + expression + "; }\n");
    // Puts both stages into one quoted text, separated by the VERTEX and FRAGMENT conditions. The
    // expression therefore must not contain a double quote, which would end the text early.
    return std::string("Program \"vp\" { SubProgram \"") + (api == 2 ? "gles " : "gles3 ") + "\" { \"" +
           (api == 2 ? "!!GLES" : "!!GLES3") + "\n#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" +
           fragment + "#endif\n\" } }";
}

// Depth test, depth writes and culling are all off, so neither the depth buffer nor the winding
// can reject the quad or the pass over the whole image.
std::string ShaderFor(int api, const char* name, const char* expression)
{
    return std::string("Shader \"") + name +
           "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} _Color (\"Colour\", Color) = (1, 1, 1, 1) } "
           "SubShader { Pass { ZTest Always ZWrite Off Cull Off " +
           ProgramFor(api, expression) + " } } }";
}

// The parameter is the OpenGL ES major version; it selects both the headless context and the
// shader language.
class ManagedImageEffect : public ::testing::TestWithParam<int>
{
};
} // namespace

// Draws a red quad over a clear colour through a camera whose script inverts the image, then reads
// the pixels back. The context is declared first so that it outlives all else, and the inner block
// ends the shaders and the quad before the pool is emptied.
TEST_P(ManagedImageEffect, AScriptWithOnRenderImageDrawsTheCameraImageInverted)
{
    const int kSize = 64;
    HeadlessGL gl(GetParam(), kSize, kSize);
    ASSERT_TRUE(gl.IsReady());
    // Matches the window to the context's surface, so the camera fills exactly the pixels that are
    // read back.
    GetCameraList().SetWindowRect(Rectf(0, 0, kSize, kSize));
    std::vector<int> created;
    {
        RegisteredShader invert(ShaderFor(GetParam(), "Tests/Invert", "vec4(1.0) - SAMPLE").c_str());
        RegisteredShader colour(ShaderFor(GetParam(), "Tests/Colour", "_Color").c_str());
        ASSERT_TRUE(invert.Parsed());
        ASSERT_TRUE(colour.Parsed());
        // Runs after both shaders are registered and before the effect is added and rendered,
        // since the effect draws with the material made here.
        ASSERT_EQ(RunCase("ImageEffectCases", "MakeTheInvertMaterial"), "");

        // A red quad on the left half over the clear colour.
        Material* red = Material::CreateMaterial(colour.Get(), 0);
        red->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 0, 0, 1));
        TestSupport::TestQuadRenderer quad("red");
        quad.SetMaterials({red->GetInstanceID()});
        quad.Place(Vector3f(-0.5f, 0.0f, 5.0f), 1.0f);
        quad.JoinScene(*GetScenePtr());

        Ardyn::GameObject* gameObject = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        created.push_back(gameObject->GetInstanceID());
        gameObject->GetTransform()->SetPosition(Vector3f(0, 0, -10));
        Camera* camera = gameObject->QueryComponent<Camera>();
        camera->SetOrthographic(true);
        // This is half the height of the view. In the square window the camera sees -1 to 1 both
        // ways, which puts the quad centred at x = -0.5 in the left half.
        camera->SetOrthographicSize(1.0f);
        camera->SetClearFlags(Camera::kSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
        MonoImage* image = ScriptImage();
        ASSERT_NE(nullptr, image);
        MonoClass* effect = mono_class_from_name(image, "RenderingScripts", "InvertEffect");
        ASSERT_NE(nullptr, effect);
        // The script becomes component 2, after Transform and Camera; the step that disables it
        // further down relies on that index.
        ASSERT_NE(nullptr, AddComponentWithTypeFromScript(*gameObject, effect));
        // Adding the script is enough to put its filter into the camera's chain. Were it not there
        // yet, the frame below would come out without the inversion.
        ASSERT_EQ(1u, camera->GetImageFilters().GetFinalChain().size());

        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        GetCameraList().RenderOnScreenCameras();
        device.EndFrame();
        std::vector<uint8_t> pixels(size_t(kSize * kSize * 4));
        ASSERT_TRUE(device.ReadPixelsRGBA(0, 0, kSize, kSize, pixels.data()));
        // Turns a column and row into a byte offset, four bytes to a pixel, and drops alpha. For
        // (16, 32) that is (32 * 64 + 16) * 4 = 8256. Rows count from the bottom, so row 62 lies
        // near the top edge.
        auto at = [&](int column, int row)
        {
            const uint8_t* p = &pixels[size_t((row * kSize + column) * 4)];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        // Allows a difference of 1 per channel for rounding to eight bits on the way through the
        // intermediate texture.
        auto near = [](std::vector<int> expected, std::vector<int> actual, const char* where)
        {
            for (size_t i = 0; i < 3; ++i)
                EXPECT_NEAR(expected[i], actual[i], 1) << where << " channel " << i;
        };
        near({0, 255, 255}, at(kSize / 4, kSize / 2), "the red quad");
        // The background (0.2, 0.4, 0.6) inverts to (0.8, 0.6, 0.4), which times 255 is 204, 153,
        // 102. Column 48 is to the right of the quad; the next check is in the quad's column but
        // above it.
        near({204, 153, 102}, at(kSize * 3 / 4, kSize / 2), "the clear colour");
        near({204, 153, 102}, at(kSize / 4, kSize - 2), "the clear colour above the quad");

        // Disabling the script takes its filter off the camera.
        static_cast<Behaviour*>(gameObject->GetComponentAtIndex(2))->SetEnabled(false);
        EXPECT_EQ(0u, camera->GetImageFilters().GetFinalChain().size());
        for (int id : created)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
        // The scene refers to this local since JoinScene, so it is taken out before the block ends
        // and destroys it.
        quad.LeaveScene();
    }
    // The pooled filter textures have this device's surfaces: they go with it.
    GetTemporaryRenderTexturePool()->ReleaseAll();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ManagedImageEffect, testing::Values(2, 3));
