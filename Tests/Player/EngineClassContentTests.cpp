// Content may describe any engine class: the builder keeps every class the
// engine holds, writes the ones the content uses into the class list, and
// refuses values a class does not accept.

#include "Classes/Ardyn/EngineClasses.h"
#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildClassList.h"
#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Tests/Support/CapturedLog.h"
#include "Tools/ContentBuilder/ContentBuilder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// ASSERT_TRUE leaves only this helper when it fails. The failure is recorded, but the calling test
// carries on with its next statement.
void WriteText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(WriteBytesToFile(text.data(), text.size(), path)) << path;
}

// Gives each test freshly registered classes and a temporary project folder. A test passes scene
// objects as JSON text to Build and then looks at the result, the log or the files under Data.
class EngineClassContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These calls take no arguments and act on state outside the fixture, which TearDown does
        // not undo. Cleanup therefore comes first, so that a later test does not register on top
        // of an earlier one. Registration has to be complete before the classes are initialized.
        RunClassCleanup();
        RegisterEveryEngineClass();
        RunClassRegistration();
        InitializeManagerContext();
        RunClassInitialization();
        char folder[] = "/tmp/ardyn-classes-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Project = folder;
        // The project names one settings file, which holds no objects, and one scene file, which
        // Build writes. What a build refuses therefore comes from the scene a test supplies.
        WriteText(JoinPath(m_Project, "Project.json"), R"({"settings": "Settings.json", "scenes": ["Scene.json"]})");
        WriteText(JoinPath(m_Project, "Settings.json"), R"({"objects": []})");
    }
    void TearDown() override { DeleteFileOrDirectory(m_Project); }

    // Builds a scene of the given objects.
    bool Build(const std::string& objects)
    {
        // The argument is the inside of a JSON array: objects separated by commas, without the
        // outer brackets. A further call in the same test overwrites the scene and builds into the
        // same Data folder.
        WriteText(JoinPath(m_Project, "Scene.json"), "{\"objects\": [" + objects + "]}");
        return BuildDataFolder(m_Project, JoinPath(m_Project, "Data"));
    }

    std::string m_Project;
};

// The builder lists the classes of the objects it writes, the components
// those require and their base classes: a hinge joint brings the rigid body
// it needs (which the content left out), and a lamp its own class, while
// classes no content uses stay out.
TEST_F(EngineClassContentTest, TheClassListHoldsWhatTheContentUsesWithRequiredComponentsAndBases)
{
    // Neither object mentions a Rigidbody, so its presence in the list can come only from what
    // HingeJoint requires.
    ASSERT_TRUE(Build(R"(
        {"class": "GameObject", "fields": {"m_Name": "Door"},
         "components": [{"class": "Transform"}, {"class": "HingeJoint"}]},
        {"class": "GameObject", "fields": {"m_Name": "Lamp"},
         "components": [{"class": "Transform"}, {"class": "Light"}]})"));

    std::string text;
    ASSERT_TRUE(ReadFileToString(JoinPath(m_Project, "Data/classlist"), text));
    std::vector<std::string> errors;
    const std::vector<BuildClassListEntry> entries = ParseBuildClassList(text, "classlist", errors);
    EXPECT_EQ(std::vector<std::string>(), errors);
    std::vector<std::string> names;
    // Starting below zero lets the first ID pass the comparison. Because the comparison is strict,
    // it also rules out an ID listed twice.
    int previous = -1;
    for (const BuildClassListEntry& entry : entries)
    {
        EXPECT_LT(previous, entry.classID) << "ascending class IDs";
        previous = entry.classID;
        // The name in the list must be the one the registry gives for the same ID, so the two
        // cannot drift apart.
        EXPECT_EQ(ClassIDToName(entry.classID), entry.name);
        names.push_back(entry.name);
    }
    auto listed = [&](const char* name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    // Joint and Behaviour come in as bases of HingeJoint and Light. BuildSettings is expected too,
    // although the scene does not describe one.
    for (const char* name : {"GameObject", "Transform", "Component", "EditorExtension", "HingeJoint", "Joint",
                             "Rigidbody", "Light", "Behaviour", "BuildSettings"})
        EXPECT_TRUE(listed(name)) << name;
    // Object stays out even though other bases are listed, and FixedJoint stays out even though
    // its relative HingeJoint is used.
    for (const char* name : {"Object", "CharacterController", "Camera", "TerrainData", "FixedJoint"})
        EXPECT_FALSE(listed(name)) << name;
}

TEST_F(EngineClassContentTest, AValueTheClassDoesNotAcceptIsRefusedNamingTheFileObjectAndField)
{
    const struct
    {
        // The component is pasted behind a Transform into a single game object. Its id, "c", is
        // how the expected message names it.
        const char* component;
        // The class in brackets can be a base of the one in the content: m_StretchingStiffness is
        // reported for Cloth and m_Density for InteractiveCloth, though both cases describe an
        // InteractiveCloth. Limits differ at their edges as well: a stiffness of exactly 0 is
        // refused, while a light's range may be 0. The hinge limits 40 and -40 both lie within
        // -180 to 180, so there it is their order that is refused.
        const char* error;
    } cases[] = {
        {R"({"id": "c", "class": "Light", "fields": {"m_Type": 7}})",
         "Content: Scene.json: c: m_Type (Light) is 7; it lies in 0 to 3"},
        {R"({"id": "c", "class": "Light", "fields": {"m_Range": -2.5}})",
         "Content: Scene.json: c: m_Range (Light) is -2.5; it is at least 0"},
        {R"({"id": "c", "class": "Light", "fields": {"m_Colour": [1, 1, 1, 1]}})",
         "Content: Scene.json: c: Light has no field 'm_Colour'"},
        {R"({"id": "c", "class": "HingeJoint", "fields": {"m_Limits": {"min": 40, "max": -40}}})",
         "Content: Scene.json: c: m_Limits.min (HingeJoint) is 40, above its m_Limits.max (-40)"},
        {R"({"id": "c", "class": "HingeJoint", "fields": {"m_Limits": {"max": 200}}})",
         "Content: Scene.json: c: m_Limits.max (HingeJoint) is 200; it lies in -180 to 180"},
        {R"({"id": "c", "class": "CharacterController", "fields": {"m_SlopeLimit": 270}})",
         "Content: Scene.json: c: m_SlopeLimit (CharacterController) is 270; it lies in 0 to 180"},
        {R"({"id": "c", "class": "AudioLowPassFilter", "fields": {"m_CutoffFrequency": 5}})",
         "Content: Scene.json: c: m_CutoffFrequency (AudioLowPassFilter) is 5; it lies in 10 to 22000"},
        {R"({"id": "c", "class": "InteractiveCloth", "fields": {"m_StretchingStiffness": 0}})",
         "Content: Scene.json: c: m_StretchingStiffness (Cloth) is 0; it lies above 0 up to 1"},
        {R"({"id": "c", "class": "InteractiveCloth", "fields": {"m_Density": -1}})",
         "Content: Scene.json: c: m_Density (InteractiveCloth) is -1; it is above 0"},
        {R"({"id": "c", "class": "AudioReverbZone", "fields": {"m_ReverbPreset": 9, "m_Room": -500}})",
         "Content: Scene.json: c: m_Room (AudioReverbZone) is set, but the zone's m_ReverbPreset is one of the kit's "
         "presets, whose values replace it; the user preset is 27"},
        {R"({"id": "c", "class": "AudioReverbZone", "fields": {"m_MinDistance": 20, "m_MaxDistance": 5}})",
         "Content: Scene.json: c: m_MinDistance (AudioReverbZone) is 20, above its m_MaxDistance (5)"},
        {R"({"id": "c", "class": "Canvas", "fields": {"m_RenderMode": 2}})",
         "Content: Scene.json: c: m_RenderMode (Canvas) is 2; it lies in 0 to 1"},
        {R"({"id": "c", "class": "Canvas", "fields": {"m_Alpha": 1.5}})",
         "Content: Scene.json: c: m_Alpha (Canvas) is 1.5; it lies in 0 to 1"},
        {R"({"id": "c", "class": "UIRenderer", "fields": {"m_Vertices": [{}, {}, {}]}})",
         "Content: Scene.json: c: m_Vertices (UIRenderer) holds 3 vertices; a UI renderer draws quads of four"},
        {R"({"id": "c", "class": "WheelCollider", "fields": {"m_Radius": -1}})",
         "Content: Scene.json: c: m_Radius (WheelCollider) is -1; it is at least 0"},
        {R"({"id": "c", "class": "Terrain", "fields": {"m_HeightmapPixelError": 0.5}})",
         "Content: Scene.json: c: m_HeightmapPixelError (Terrain) is 0.5; it lies in 1 to 200"},
        {R"({"id": "c", "class": "Terrain", "fields": {"m_DetailObjectDensity": 2}})",
         "Content: Scene.json: c: m_DetailObjectDensity (Terrain) is 2; it lies in 0 to 1"},
        {R"({"id": "c", "class": "Terrain", "fields": {"m_TerrainDat": "ground"}})",
         "Content: Scene.json: c: Terrain has no field 'm_TerrainDat'"},
        {R"({"id": "c", "class": "OffMeshLink", "fields": {"m_NavMeshLayer": 40}})",
         "Content: Scene.json: c: m_NavMeshLayer (OffMeshLink) is 40; it lies in 0 to 31"},
    };
    for (const auto& c : cases)
    {
        // A new log for each case keeps the count below from including messages of earlier cases.
        CapturedLog log;
        EXPECT_FALSE(Build(std::string(R"({"class": "GameObject", "components": [{"class": "Transform"}, )") +
                           c.component + "]}"))
            << c.component;
        EXPECT_EQ(1, log.Count(c.error)) << c.component;
        // All cases here are refused and share one Data folder. An accepted case added to this
        // table would leave a class list behind and make this check fail for the cases after it.
        EXPECT_FALSE(FileExists(JoinPath(m_Project, "Data/classlist"))) << "nothing is written";
    }
}

// A terrain data's heightmap comes from a PNG of the content; a description
// of the wrong shape or an image that is no patch grid is refused naming the
// file, the object and what is wrong.
TEST_F(EngineClassContentTest, ATerrainDataTakesItsHeightmapFromAnImageOrIsRefused)
{
    // An accepted side is a power of two plus one, from 17 to 4097. 33 is 32 + 1 and passes; 40 is
    // not of that form.
    for (const int side : {33, 40})
    {
        // Four bytes per pixel, all 128, make a uniform image; a side of 33 takes 33 * 33 * 4 =
        // 4356 bytes. The row length passed to the encoder, side * 4, has to agree with this
        // layout.
        std::vector<uint8_t> pixels(size_t(side) * size_t(side) * 4, 128);
        dynamic_array<uint8_t> png(kMemTempAllocId);
        ASSERT_TRUE(EncodeImageToPNG(ImageView(side, side, side * 4, kTexFormatRGBA32, pixels.data()), png));
        ASSERT_TRUE(WriteBytesToFile(png.data(), png.size(), JoinPath(m_Project, std::to_string(side) + ".png")));
    }
    const struct
    {
        const char* heightmap;
        // Null marks a description that must build. The other texts are matched as parts of the
        // log, so the missing image needs only its file name to appear.
        const char* error;
    } cases[] = {
        {R"({"image": "33.png", "size": [20, 5, 20]})", nullptr},
        {R"({"image": "40.png", "size": [20, 5, 20]})",
         "Content: Scene.json: ground: 40.png: the heightmap image is 40 x 40 pixels; it is a square of 17, 33, 65, "
         "129, 257, 513, 1025, 2049 or 4097 pixels a side"},
        {R"({"image": "33.png", "size": [20, 5]})",
         "Content: Scene.json: ground: a heightmap has an \"image\" (a PNG file) and a \"size\" of three numbers"},
        {R"({"image": "33.png", "size": [20, 5, 20], "tint": 1})",
         "Content: Scene.json: ground: unknown entry 'tint' of a heightmap"},
        {R"({"image": "missing.png", "size": [20, 5, 20]})", "missing.png"},
    };
    for (const auto& c : cases)
    {
        CapturedLog log;
        // A TerrainData stands in the scene as an object of its own, so it is not wrapped in a
        // game object as components are.
        const bool built = Build(std::string(R"({"id": "ground", "class": "TerrainData", "heightmap": )") +
                                 c.heightmap + "}");
        EXPECT_EQ(c.error == nullptr, built) << c.heightmap;
        if (c.error != nullptr)
        {
            EXPECT_EQ(1, log.Count(c.error)) << c.heightmap;
        }
    }
    CapturedLog log;
    // The image exists and the size has three numbers, which leaves the class, Texture2D, as the
    // reason for the refusal.
    EXPECT_FALSE(Build(R"({"id": "ground", "class": "Texture2D", "heightmap": {"image": "33.png", "size": [1, 1, 1]}})"));
    EXPECT_EQ(1, log.Count("only a TerrainData a \"heightmap\""));
}

// A navigation mesh is baked at build time from the game objects it names:
// a floor's mesh and a terrain collider's heightmap; what it cannot bake
// from, and settings it does not know or accept, are refused by name.
TEST_F(EngineClassContentTest, ANavigationMeshIsBakedFromTheMeshesAndTerrainsItNamesOrRefused)
{
    // 17 is the smallest side a heightmap may have, and equal pixels make the terrain level.
    std::vector<uint8_t> pixels(size_t(17) * 17 * 4, 0);
    dynamic_array<uint8_t> png(kMemTempAllocId);
    ASSERT_TRUE(EncodeImageToPNG(ImageView(17, 17, 17 * 4, kTexFormatRGBA32, pixels.data()), png));
    ASSERT_TRUE(WriteBytesToFile(png.data(), png.size(), JoinPath(m_Project, "flat.png")));
    // The text stops right after the "navMesh" key, so each case supplies that value and the
    // closing brace. The floor is a 20 by 20 square at height 0 whose triangles face up, and the
    // hill is moved 20 along x to where the floor ends. The wall stands upright in the plane z =
    // 0, so it has a mesh but no ground to walk on. Objects refer to ids that are described
    // further down, so their order in the scene does not matter.
    const std::string objects = R"(
        {"id": "floor", "class": "GameObject", "components": [{"class": "Transform"},
            {"class": "MeshFilter", "fields": {"m_Mesh": "floorMesh"}}]},
        {"id": "wall", "class": "GameObject", "components": [{"class": "Transform"},
            {"class": "MeshFilter", "fields": {"m_Mesh": "wallMesh"}}]},
        {"id": "hill", "class": "GameObject", "components": [
            {"class": "Transform", "fields": {"m_LocalPosition": [20, 0, 0]}},
            {"class": "TerrainCollider", "fields": {"m_TerrainData": "hillData"}}]},
        {"id": "empty", "class": "GameObject", "components": [{"class": "Transform"}]},
        {"id": "floorMesh", "class": "Mesh", "mesh": {"vertices": [[0, 0, 0], [0, 0, 20], [20, 0, 20], [20, 0, 0]],
                                                      "triangles": [0, 1, 2, 0, 2, 3]}},
        {"id": "wallMesh", "class": "Mesh", "mesh": {"vertices": [[0, 0, 0], [0, 5, 0], [5, 5, 0], [5, 0, 0]],
                                                     "triangles": [0, 1, 2, 0, 2, 3]}},
        {"id": "hillData", "class": "TerrainData", "heightmap": {"image": "flat.png", "size": [20, 5, 20]}},
        {"class": "NavMeshSettings", "fields": {"m_NavMesh": "navMesh"}},
        {"id": "navMesh", "class": "NavMesh", "navMesh": )";
    const struct
    {
        const char* navMesh;
        // "floorMesh" does exist, but as a Mesh, and gets the same answer as an unknown id. The
        // number settings have different edges: agentRadius must be above 0, tileSize may be 0,
        // and maxSlope must stay below 90, so 90 itself is refused.
        const char* error;
    } cases[] = {
        {R"({"sources": ["floor", "hill"], "agentRadius": 0.5, "tileSize": 10})", nullptr},
        {R"({"sources": []})", "navMesh: a navigation mesh names its \"sources\""},
        {R"({"sources": ["nothing"]})", "navMesh: the navigation mesh's source \"nothing\" is no game object"},
        {R"({"sources": ["floorMesh"]})", "navMesh: the navigation mesh's source \"floorMesh\" is no game object"},
        {R"({"sources": ["empty"]})",
         "navMesh: the navigation mesh's source \"empty\" has neither a MeshFilter with a mesh nor a TerrainCollider"},
        {R"({"sources": ["wall"]})", "navMesh: nothing walkable was found in the navigation mesh's sources"},
        {R"({"sources": ["floor"], "agentRadius": -1})",
         "navMesh: the navigation mesh's agentRadius is -1; it is a number above 0"},
        {R"({"sources": ["floor"], "tileSize": "big"})",
         "navMesh: the navigation mesh's tileSize is \"big\"; it is a number of 0 or more"},
        {R"({"sources": ["floor"], "maxSlope": 90})",
         "navMesh: the navigation mesh's maxSlope is 90; it lies below 90 degrees"},
        {R"({"sources": ["floor"], "walkable": true})", "navMesh: unknown entry 'walkable' of a navigation mesh"},
    };
    for (const auto& c : cases)
    {
        CapturedLog log;
        // The added brace closes the navMesh object that the shared text left open.
        const bool built = Build(objects + c.navMesh + "}");
        EXPECT_EQ(c.error == nullptr, built) << c.navMesh;
        if (c.error != nullptr)
        {
            EXPECT_EQ(1, log.Count(c.error)) << c.navMesh;
        }
    }
    CapturedLog log;
    // This text closes the "navMesh" value early to put "fields" beside it, and brings its own
    // last brace, so none is appended here. The sources are valid, which leaves giving the mesh in
    // two ways as the fault.
    EXPECT_FALSE(Build(objects + R"({"sources": ["floor"]}, "fields": {"m_MeshData": [1, 2]}})"));
    EXPECT_EQ(1, log.Count("navMesh: a navigation mesh is baked by \"navMesh\" or given by m_MeshData, not both"));
}

// A UI renderer's picture is written as an image: a rectangle, optional
// texture coordinates and a tint; descriptions of the wrong shape, and an
// image on another class, are refused naming the file, the object and what
// is wrong.
TEST_F(EngineClassContentTest, AUIRendererTakesItsPictureFromAnImageOrIsRefused)
{
    const struct
    {
        // The first case shows that a rectangle is enough and that its x and y may be negative.
        // The refused ones break a single rule each: a width of 0, three numbers in place of four,
        // two texture coordinates in place of four, a colour part of 2, or an entry with an
        // unknown name.
        const char* image;
        const char* error;
    } cases[] = {
        {R"({"rect": [-20, -20, 40, 40]})", nullptr},
        {R"({"rect": [0, 0, 8, 4], "uv": [0, 0, 0.5, 0.5], "color": [1, 1, 0, 0.5]})", nullptr},
        {R"({"rect": [0, 0, 0, 4]})",
         "Content: Scene.json: picture: an image's \"rect\" is [x, y, width, height], its width and height above 0"},
        {R"({"rect": [0, 0, 4]})",
         "Content: Scene.json: picture: an image's \"rect\" is [x, y, width, height], its width and height above 0"},
        {R"({"rect": [0, 0, 4, 4], "uv": [0, 1]})", "Content: Scene.json: picture: an image's \"uv\" is [u0, v0, u1, v1]"},
        {R"({"rect": [0, 0, 4, 4], "color": [1, 2, 0, 1]})",
         "Content: Scene.json: picture: an image's \"color\" is [r, g, b, a], each from 0 to 1"},
        {R"({"rect": [0, 0, 4, 4], "size": 2})", "Content: Scene.json: picture: unknown entry 'size' of an image"},
    };
    for (const auto& c : cases)
    {
        CapturedLog log;
        // The picture is a component, so the description is wrapped in a game object with a
        // Transform. The closing text ends the component, the component list and the game object,
        // in that order.
        const bool built = Build(std::string(R"({"class": "GameObject", "components": [{"class": "Transform"}, )"
                                             R"({"id": "picture", "class": "UIRenderer", "image": )") +
                                 c.image + "}]}");
        EXPECT_EQ(c.error == nullptr, built) << c.image;
        if (c.error != nullptr)
        {
            EXPECT_EQ(1, log.Count(c.error)) << c.image;
        }
    }
    // Two builds share this log. That works because the two expected messages differ, so each
    // count can match only its own build.
    CapturedLog log;
    // Setting m_Color alone is enough for the clash, even though the message names m_Vertices as
    // well, because an image fills both fields.
    EXPECT_FALSE(Build(R"({"class": "GameObject", "components": [{"class": "Transform"}, )"
                       R"({"id": "picture", "class": "UIRenderer", "image": {"rect": [0, 0, 1, 1]},)"
                       R"( "fields": {"m_Color": {"rgba": 0}}}]})"));
    EXPECT_EQ(1, log.Count("Content: Scene.json: picture: an image sets m_Vertices and m_Color, which the fields "
                           "set as well"));
    // The rectangle is a valid one, so the refusal rests on the class, MeshRenderer.
    EXPECT_FALSE(Build(R"({"class": "GameObject", "components": [{"class": "Transform"}, )"
                       R"({"id": "picture", "class": "MeshRenderer", "image": {"rect": [0, 0, 1, 1]}}]})"));
    EXPECT_EQ(1, log.Count("Content: Scene.json: picture: only a UIRenderer has an \"image\""));
}
} // namespace
