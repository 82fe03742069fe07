/*
 * Runs render textures against a recording device, which keeps the calls, targets and live
 * surfaces that the tests then inspect. A test constructs the device first, adjusts the global
 * capabilities next, and only then makes textures, so that the textures are destroyed while their
 * device still exists. The capabilities, the active texture, the camera window rectangle and the
 * manager slots are shared state that outlives a single test, which is why several tests set or
 * restore them explicitly. Log messages are checked through short-lived captures, each covering
 * just the calls it should count.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureTargets.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace TextureTests;

namespace
{
using RenderTextures = TextureTest;

const char* kCreateFailed = "RenderTexture.Create failed";

// The capabilities render textures read that the recording device leaves
// as the last device set them.
void PinRenderTextureCaps(bool sampledDepth = false)
{
    // This is a reference to the shared capabilities, not a copy, so the values persist after the
    // caller returns. A test that needs other values has to write them again after constructing
    // its device.
    GpuCaps& caps = GetGpuCaps();
    caps.hasDepthStencilTexture = sampledDepth;
    caps.noDepthStencilForRenderTextures = false;
    caps.hasMultiSampleAutoResolve = false;
    caps.hasNativeShadowMap = false;
    caps.hasHalfLinearFilter = false;
    caps.noMipmapsOnCubeRenderTextures = false;
    caps.noMipmapsOn3DRenderTextures = false;
}

const RecordedSurface* Surface(RenderSurfaceHandle handle)
{
    // The downcast is unchecked and holds only for surfaces made by the recording device. A handle
    // with a null object gives a null pointer, which callers compare before they read any fields.
    return static_cast<const RecordedSurface*>(handle.object);
}
} // namespace

// Each row creates one texture on its own device and checks either the resulting surfaces or the
// exact failure. Both outcomes also check the memory total, so a refused texture must leave no
// accounting behind.
TEST_F(RenderTextures, CreateChecksTheSettingsAgainstTheDevice)
{
    struct Case
    {
        const char* name;
        int width, height, dimension, colorFormat, antiAliasing;
        bool mipMap, multisampling;
        // In the rows below, 0 makes a 1000 by 1000 texture fail and 2 lets it through, provided
        // the size is within the maximum.
        int maxSize, npot;
        // Empty when Create succeeds.
        const char* message;
        // The expected results are compared only when creation succeeds, so failing rows fill them
        // with zeros. The size can differ from the requested one, and so can the sample count.
        int createdWidth, createdHeight, samples;
        bool mipFlag;
    };
    // With a maximum of 1024, a request for 2048 by 1024 is halved on both axes to 1024 by 512,
    // keeping its proportions. A 1000 by 1000 request against a maximum of 512 is refused instead
    // of being halved. Four samples on a device without multisampling become one, and because the
    // surface then has a single sample it may keep its mips.
    const Case cases[] = {
        {"halved to the maximum", 2048, 1024, 2, 0, 1, false, false, 1024, 2, "", 1024, 512, 1, false},
        {"non-power-of-two above the maximum", 1000, 1000, 2, 0, 1, false, false, 512, 2,
         "RenderTexture.Create failed: requested size is too large.", 0, 0, 0, false},
        {"non-power-of-two within it", 1000, 1000, 2, 0, 1, false, false, 1024, 2, "", 1000, 1000, 1, false},
        {"non-power-of-two unsupported", 1000, 1000, 2, 0, 1, false, false, 1024, 0,
         "RenderTexture.Create failed: non-power-of-two sizes not supported.", 0, 0, 0, false},
        {"zero width", 0, 16, 2, 0, 1, false, false, 1024, 2,
         "RenderTexture.Create failed: width & height must be larger than 0", 0, 0, 0, false},
        {"tiny maximum", 8, 8, 2, 0, 1, false, false, 2, 2,
         "RenderTexture.Create failed: maxRenderTextureSize is too small", 0, 0, 0, false},
        {"non-square cube", 64, 32, 4, 0, 1, false, false, 1024, 2,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height", 0, 0, 0,
         false},
        {"depth cube", 64, 64, 4, 1, 1, false, false, 1024, 2, "RenderTexture.Create failed: cubemap not supported.",
         0, 0, 0, false},
        {"volume without render to volume", 16, 16, 3, 0, 1, false, false, 1024, 2,
         "RenderTexture.Create failed: volume texture not supported.", 0, 0, 0, false},
        {"samples without multisampling keep mips", 64, 64, 2, 0, 4, true, false, 1024, 2, "", 64, 64, 1, true},
        {"samples with multisampling drop mips", 64, 64, 2, 0, 4, true, true, 1024, 2, "", 64, 64, 4, false},
        {"mips of a non-power-of-two size", 100, 64, 2, 0, 1, true, false, 1024, 2, "", 100, 64, 1, false},
    };
    for (const Case& c : cases)
    {
        // Working on a copy keeps one row's limits from leaking into the next row.
        RecordingCaps caps = m_Caps;
        caps.maxRenderTextureSize = c.maxSize;
        caps.npotRenderTextureSupport = c.npot;
        caps.multisampling = c.multisampling;
        RecordingGfxDevice device(caps);
        // Must follow the device's construction, so that these values are the ones in force when
        // the texture is created.
        PinRenderTextureCaps();
        ObjectPtr<RenderTexture> texture = MakeObject<RenderTexture>();
        texture->SetWidth(c.width);
        texture->SetHeight(c.height);
        texture->SetDimension(c.dimension);
        texture->SetColorFormat(c.colorFormat);
        texture->SetAntiAliasing(c.antiAliasing);
        texture->SetMipMap(c.mipMap);
        // The total is a static counter that may already include other textures, so the checks
        // compare differences from this value.
        const int64_t memoryBefore = RenderTexture::GetTotalMemory();

        // Capturing starts after the setters, so the counts cover only what Create reports.
        EngineLogCapture log;
        const bool created = texture->Create();
        if (std::string(c.message).empty())
        {
            // A fatal check, because the surface fields read below exist only after a successful
            // creation.
            ASSERT_TRUE(created) << c.name;
            EXPECT_EQ(0, log.Count(kCreateFailed)) << c.name;
            // The texture's own size is compared as well as the surface's: halving has to be
            // written back to the object, or the two would disagree.
            EXPECT_EQ(c.createdWidth, texture->GetWidth()) << c.name;
            EXPECT_EQ(c.createdHeight, texture->GetHeight()) << c.name;
            const RecordedSurface* color = Surface(texture->GetColorSurfaceHandle());
            ASSERT_NE(nullptr, color) << c.name;
            EXPECT_EQ(c.createdWidth, color->width) << c.name;
            EXPECT_EQ(c.samples, color->samples) << c.name;
            // Bit value 2 of the surface flags marks mips. The multisampled row and the 100 by 64
            // row both ask for mips and must end without this bit.
            EXPECT_EQ(c.mipFlag, (color->flags & 2) != 0) << c.name;
            ASSERT_NE(nullptr, Surface(texture->GetDepthSurfaceHandle())) << c.name;
            // The amount registered at creation has to equal the computed size, since the total
            // grows by the registered amount and must shrink by the same amount later.
            EXPECT_EQ(texture->ComputeMemorySize(), texture->GetRegisteredMemorySize()) << c.name;
            EXPECT_EQ(memoryBefore + texture->GetRegisteredMemorySize(), RenderTexture::GetTotalMemory()) << c.name;
            // The texel size follows the created width, not the requested one: the halved texture
            // reports 1/1024 although 2048 was asked for.
            EXPECT_FLOAT_EQ(1.0f / float(c.createdWidth), texture->GetTexelSizeX()) << c.name;
        }
        else
        {
            EXPECT_FALSE(created) << c.name;
            EXPECT_EQ(1, log.Count(c.message)) << c.name;
            // Every expected message begins with this prefix, so a count of one also shows that no
            // second creation failure was logged.
            EXPECT_EQ(1, log.Count(kCreateFailed)) << c.name;
            EXPECT_FALSE(texture->IsCreated()) << c.name;
            // A refusal must not leave a surface behind, such as a colour surface whose depth
            // partner was never made.
            EXPECT_TRUE(device.liveSurfaces.empty()) << c.name;
            EXPECT_EQ(memoryBefore, RenderTexture::GetTotalMemory()) << c.name;
        }
        // Destroyed by hand while the device is still alive, so that the surface list and the
        // memory total can be checked afterwards.
        texture.reset();
        EXPECT_TRUE(device.liveSurfaces.empty()) << c.name;
        EXPECT_EQ(memoryBefore, RenderTexture::GetTotalMemory()) << c.name;
    }
}

// A texture has a main ID and a secondary ID, and the settings decide which surface carries which.
// Shaders sample through these IDs, so a surface that can't be sampled must carry 0.
TEST_F(RenderTextures, SurfacesTakeTheTextureIDsTheDeviceCanSample)
{
    struct Case
    {
        const char* name;
        int colorFormat, antiAliasing;
        bool multisampling, sampledDepth;
        // Which ID each surface takes: 'T' texture, 'S' secondary, '0' none,
        // '-' no such surface.
        char color, resolve, depth;
        unsigned colorFlags, depthFlags;
    };
    // With four samples the colour surface can't be sampled, so the main ID moves to the resolve
    // surface. For the depth format the depth surface takes the main ID and the colour surface
    // takes none. An ordinary colour texture with sampled depth needs both IDs, one for each
    // surface.
    const Case cases[] = {
        {"colour", 0, 1, false, false, 'T', '-', '0', 0x80, 0},
        {"colour with sampled depth", 0, 1, false, true, 'T', '-', 'S', 0x80, 0},
        {"depth texture", 1, 1, false, true, '0', '-', 'T', 0x80 | 0x40, 0},
        {"multisampled", 0, 4, true, true, '0', 'T', '0', 0x80, 0},
    };
    for (const Case& c : cases)
    {
        RecordingCaps caps = m_Caps;
        caps.multisampling = c.multisampling;
        RecordingGfxDevice device(caps);
        // Sampled depth is the one pinned capability that varies here; it decides whether the
        // depth surface of a colour texture gets the secondary ID.
        PinRenderTextureCaps(c.sampledDepth);
        ObjectPtr<RenderTexture> texture = MakeObject<RenderTexture>();
        texture->SetColorFormat(c.colorFormat);
        texture->SetAntiAliasing(c.antiAliasing);
        ASSERT_TRUE(texture->Create()) << c.name;
        // Captures the texture and the row by reference. The fatal check inside needs a function
        // returning void, and it leaves only the lambda, not the whole test.
        auto expectID = [&](RenderSurfaceHandle handle, char which, const char* surface)
        {
            if (which == '-')
            {
                EXPECT_FALSE(handle.IsValid()) << c.name << " " << surface;
                return;
            }
            ASSERT_TRUE(handle.IsValid()) << c.name << " " << surface;
            // Anything other than 'T' or 'S' falls through to 0, so '0' needs no branch of its
            // own.
            const TextureID expected = which == 'T'   ? texture->GetTextureID()
                                       : which == 'S' ? texture->GetSecondaryTextureID()
                                                      : 0;
            EXPECT_EQ(expected, handle.object->textureID) << c.name << " " << surface;
        };
        expectID(texture->GetColorSurfaceHandle(), c.color, "color");
        expectID(texture->GetResolveSurfaceHandle(), c.resolve, "resolve");
        expectID(texture->GetDepthSurfaceHandle(), c.depth, "depth");
        // Flags are compared as whole values, so an unexpected extra bit fails the row too.
        EXPECT_EQ(c.colorFlags, Surface(texture->GetColorSurfaceHandle())->flags) << c.name;
        EXPECT_EQ(c.depthFlags, Surface(texture->GetDepthSurfaceHandle())->flags) << c.name;
    }
}

// Settings are free to change until the surfaces exist. Afterwards a setter must log its message
// and leave the value alone, because the surfaces were made from the old value.
TEST_F(RenderTextures, SettersRefuseCreatedTexturesAndInvalidSamples)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    ObjectPtr<RenderTexture> texture = MakeObject<RenderTexture>();
    {
        EngineLogCapture log;
        // The refused value is not rounded to a neighbour such as 2 or 4: the count stays at its
        // default of 1.
        texture->SetAntiAliasing(3);
        EXPECT_EQ(1, log.Count("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
        EXPECT_EQ(1, texture->GetAntiAliasing());
    }
    ASSERT_TRUE(texture->Create());
    struct Case
    {
        const char* message;
        // Lambdas without captures convert to this plain function pointer, so each row can carry
        // its own setter call.
        void (*change)(RenderTexture&);
    };
    // Each row passes a value that differs from the current one, for example 32 against a width of
    // 256. That matters because setting an unchanged value can be silent, as the dimension check
    // at the end shows.
    const Case cases[] = {
        {"Resizing of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetWidth(32); }},
        {"Resizing of render texture that is loaded not supported!", [](RenderTexture& t) { t.SetHeight(32); }},
        {"Setting depth of render texture that is loaded not supported!",
         [](RenderTexture& t) { t.SetDepthFormat(0); }},
        {"Changing format of render texture that is loaded not supported!",
         [](RenderTexture& t) { t.SetColorFormat(4); }},
        {"Setting dimension of already created render texture is not supported!",
         [](RenderTexture& t) { t.SetDimension(4); }},
        {"Setting mipmap mode of render texture that is loaded not supported!",
         [](RenderTexture& t) { t.SetMipMap(true); }},
        {"Setting anti-aliasing of already created render texture is not supported!",
         [](RenderTexture& t) { t.SetAntiAliasing(2); }},
    };
    for (const Case& c : cases)
    {
        // A new capture for each row, because the width and height rows share one message and
        // would otherwise add up to two.
        EngineLogCapture log;
        c.change(*texture);
        EXPECT_EQ(1, log.Count(c.message)) << c.message;
    }
    // These are the defaults the texture was created with, so the refused calls changed no
    // setting.
    EXPECT_EQ(256, texture->GetWidth());
    EXPECT_EQ(256, texture->GetHeight());
    EXPECT_EQ(2, texture->GetDepthFormat());
    EXPECT_EQ(0, texture->GetColorFormat());
    EXPECT_EQ(2, texture->GetDimension());
    EXPECT_FALSE(texture->HasMipMap());
    EXPECT_EQ(1, texture->GetAntiAliasing());
    // The same dimension is no change, so no message.
    EngineLogCapture log;
    texture->SetDimension(2);
    EXPECT_EQ(0, log.EntryCount());
}

// Activation returns whether the binding changed. The test goes from the back buffer to the
// texture, to the same texture again, and back to the back buffer.
TEST_F(RenderTextures, SetActiveBindsTheSurfacesOnceAndTheBackBufferAgain)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    ObjectPtr<RenderTexture> texture = MakeObject<RenderTexture>();
    texture->SetWidth(64);
    texture->SetHeight(32);
    // The back buffer's viewport comes from this rectangle. Its size differs from the texture's 64
    // by 32, so the two viewports can't be confused.
    GetCameraList().SetWindowRect(Rectf(0, 0, 320, 200));

    // The texture has not been created yet: activation has to create its surfaces before binding
    // them.
    EXPECT_TRUE(RenderTexture::SetActive(texture.get()));
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_EQ(texture.get(), RenderTexture::GetActive());
    ASSERT_EQ(1u, device.targets.size());
    EXPECT_EQ(texture->GetColorSurfaceHandle(), device.targets[0].colors[0]);
    EXPECT_EQ(texture->GetDepthSurfaceHandle(), device.targets[0].depth);
    std::vector<RecordedCall> viewports = device.CallsNamed("SetViewport");
    ASSERT_EQ(1u, viewports.size());
    EXPECT_EQ((std::vector<int64_t>{0, 0, 64, 32}), viewports[0].args);
    // The projection is flipped only on devices whose texture coordinates don't follow the OpenGL
    // convention, so the expected value depends on the device.
    EXPECT_TRUE(device.IsProjectionFlipped() == !device.UsesOpenGLTextureCoords());

    // The same surfaces again: false, and neither the viewport nor the
    // active texture change.
    device.ClearRecords();
    EXPECT_FALSE(RenderTexture::SetActive(texture.get()));
    EXPECT_EQ(0, device.CountCalls("SetViewport"));
    EXPECT_EQ(texture.get(), RenderTexture::GetActive());

    device.ClearRecords();
    // A null texture stands for the back buffer. The flip must be undone here, or later drawing to
    // the screen would stay upside down.
    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(device.IsProjectionFlipped());
    viewports = device.CallsNamed("SetViewport");
    ASSERT_EQ(1u, viewports.size());
    EXPECT_EQ((std::vector<int64_t>{0, 0, 320, 200}), viewports[0].args);
    // The camera list outlives this test, so the 320 by 200 rectangle is replaced before leaving.
    GetCameraList().SetWindowRect(Rectf(0, 0, 128, 128));
}

TEST_F(RenderTextures, ReleasingTheActiveTextureReportsItAndReleaseAllDropsEverySurface)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    ObjectPtr<RenderTexture> a = MakeObject<RenderTexture>();
    ObjectPtr<RenderTexture> b = MakeObject<RenderTexture>();
    a->OnLoaded(kOnLoadedCreatedOrCloned);
    b->OnLoaded(kOnLoadedCreatedOrCloned);
    // This texture is created but never active, so ReleaseAll has to reach textures beyond the
    // bound one.
    ASSERT_TRUE(b->Create());
    ASSERT_TRUE(RenderTexture::SetActive(a.get()));
    {
        EngineLogCapture log;
        // Releasing the bound texture is reported, and the active texture falls back to null so
        // that it doesn't refer to surfaces that are gone.
        a->Release();
        EXPECT_EQ(1, log.Count("Releasing render texture that is set to be RenderTexture.active!"));
        EXPECT_EQ(nullptr, RenderTexture::GetActive());
        EXPECT_FALSE(a->IsCreated());
    }
    // Activation creates the released surfaces again, giving ReleaseAll an active texture to deal
    // with.
    ASSERT_TRUE(RenderTexture::SetActive(a.get()));
    EngineLogCapture log;
    RenderTexture::ReleaseAll();
    // Unlike a single Release, dropping everything while a texture is active is expected and logs
    // nothing.
    EXPECT_EQ(0, log.EntryCount());
    EXPECT_EQ(nullptr, RenderTexture::GetActive());
    EXPECT_FALSE(a->IsCreated());
    EXPECT_FALSE(b->IsCreated());
    EXPECT_TRUE(device.liveSurfaces.empty());
    // The next activation makes them again, with the same texture ID.
    const TextureID id = a->GetTextureID();
    ASSERT_TRUE(RenderTexture::SetActive(a.get()));
    // The ID belongs to the texture object and not to its surfaces, so whatever refers to the ID
    // stays valid across a release.
    EXPECT_EQ(id, a->GetColorSurfaceHandle().object->textureID);
    // Unbound first, so the texture is no longer the active one when it is destroyed at the end of
    // the scope.
    RenderTexture::SetActive(nullptr);
}

// Writes a texture with out-of-range and conflicting settings, reads it into a second object, and
// checks that the load callback repairs them.
TEST_F(RenderTextures, LoadedSettingsAreNormalised)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    ObjectPtr<RenderTexture> source = MakeObject<RenderTexture>();
    // The setters store these values as given, which is what lets the blob contain a zero width
    // and a negative height.
    source->SetWidth(0);
    source->SetHeight(-3);
    source->SetAntiAliasing(8);
    source->SetColorFormat(1);
    source->SetMipMap(true);
    source->GetSettings().m_WrapMode = 0;
    source->GetSettings().m_FilterMode = 2;
    const std::vector<uint8_t> blob = WriteObject(*source);

    ObjectPtr<RenderTexture> loaded = MakeObject<RenderTexture>();
    ReadObject(blob, *loaded);
    // Reading alone changes nothing: the width is still 0 here, and the correction happens in the
    // load callback on the next line.
    EXPECT_EQ(0, loaded->GetWidth());
    loaded->OnLoaded(kOnLoadedReadFromFile);
    // Both 0 and -3 are raised to 1, the smallest usable size, which also keeps the texel size
    // from dividing by zero.
    EXPECT_EQ(1, loaded->GetWidth());
    EXPECT_EQ(1, loaded->GetHeight());
    EXPECT_EQ(8, loaded->GetAntiAliasing());
    EXPECT_EQ(1, loaded->GetColorFormat());
    // A depth format: no mips, clamped, point-filtered.
    EXPECT_FALSE(loaded->HasMipMap());
    EXPECT_EQ(1, loaded->GetSettings().m_WrapMode);
    EXPECT_EQ(0, loaded->GetSettings().m_FilterMode);
    // Recomputed from the corrected width: 1 / 1 = 1.
    EXPECT_FLOAT_EQ(1.0f, loaded->GetTexelSizeX());
}

// Builds the expected bytes by hand, so a reordered, resized or added field fails the comparison.
// Stored data depends on this layout.
TEST_F(RenderTextures, TheStoredFieldsFollowTheTextureName)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    ObjectPtr<RenderTexture> texture = MakeObject<RenderTexture>();
    texture->SetName("Target");
    texture->SetWidth(64);
    texture->SetHeight(32);
    texture->SetAntiAliasing(2);
    texture->SetDepthFormat(1);
    texture->SetColorFormat(4);
    texture->GetSettings().m_FilterMode = 2;
    texture->GetSettings().m_Aniso = 3;
    texture->GetSettings().m_MipBias = 0.5f;
    const std::vector<uint8_t> written = WriteObject(*texture);
    std::vector<uint8_t> golden;
    auto addInt = [&](int32_t v)
    {
        // Lowest byte first, whatever the host's byte order: 64 becomes 40 00 00 00 in
        // hexadecimal.
        for (int i = 0; i < 4; ++i)
            golden.push_back(uint8_t(uint32_t(v) >> (8 * i)));
    };
    // The name is stored as its length followed by its characters, without a terminator.
    addInt(6);
    for (char ch : std::string("Target"))
        golden.push_back(uint8_t(ch));
    // Four length bytes and six characters make 10, so two zero bytes bring the next integer to
    // offset 12, a multiple of four.
    golden.push_back(0);
    golden.push_back(0);
    // From here the order is width, height, samples, depth format and colour format, each a
    // four-byte integer.
    addInt(64);
    addInt(32);
    addInt(2);
    addInt(1);
    addInt(4);
    golden.push_back(0); // m_MipMap
    golden.push_back(1); // m_GenerateMips
    golden.push_back(0); // m_SRGB
    // Pads the three one-byte flags to four bytes.
    golden.push_back(0);
    // The texture settings close the record with filter, anisotropy and mip bias, then a last word
    // that this test leaves at its default.
    addInt(2);
    addInt(3);
    addInt(0x3F000000); // 0.5f
    addInt(1);
    EXPECT_EQ(golden, written);
}

TEST_F(RenderTextures, CamerasSeeRenderTexturesByInstanceID)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    ObjectPtr<RenderTexture> texture = MakeObject<RenderTexture>();
    texture->SetWidth(32);
    texture->SetHeight(32);
    // Dimension 4 is a cube, so the description must report a cubemap and the binding below can
    // name a face.
    texture->SetDimension(4);
    RenderTextureTargetInfo info;
    // Create was never called, yet the colour handle is valid afterwards: describing a target also
    // creates its surfaces.
    ASSERT_TRUE(GetRenderTextureTargets().Describe(texture->GetInstanceID(), info));
    EXPECT_EQ(32, info.width);
    EXPECT_TRUE(info.isCubemap);
    EXPECT_EQ(texture->GetColorSurfaceHandle(), info.color);
    EXPECT_TRUE(info.color.IsValid());
    ObjectPtr<Texture2D> other = MakeTexture2D();
    // An ID of another kind of texture has to be turned down and not treated as a render texture.
    EXPECT_FALSE(GetRenderTextureTargets().Describe(other->GetInstanceID(), info));

    // Binds one colour surface and the depth surface with face 3. The instance ID is passed too,
    // so that the matching texture becomes the active one.
    GetRenderTextureTargets().SetActiveTargets(texture->GetInstanceID(), 1, &info.color, info.depth, 3);
    EXPECT_EQ(texture.get(), RenderTexture::GetActive());
    ASSERT_FALSE(device.targets.empty());
    EXPECT_EQ(3, device.targets.back().cubeFace);
    RenderTexture::SetActive(nullptr);
}

// A grab creates the texture if needed, clips the rectangle and records one copy. The arguments of
// that copy show how the clipping went.
TEST_F(RenderTextures, AGrabCopiesTheClippedRegionIntoTheTexture)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    ObjectPtr<RenderTexture> texture = MakeObject<RenderTexture>();
    texture->SetWidth(64);
    texture->SetHeight(32);
    struct Case
    {
        int x, y, width, height;
        std::vector<int64_t> copied;
    };
    // The first rectangle fits and passes unchanged. In the second, x of -2 becomes 0 and the 100
    // columns are cut to the texture's 64. In the third, y of -5 becomes 0 and the 40 rows are cut
    // to 32.
    const Case cases[] = {
        {4, 5, 10, 12, {4, 5, 10, 12}},
        {-2, 3, 100, 10, {0, 3, 64, 10}},
        {1, -5, 20, 40, {1, 0, 20, 32}},
    };
    for (const Case& c : cases)
    {
        device.ClearRecords();
        // Read before each grab, so that the check at the end measures this grab alone.
        const int changes = device.GetFrameStats().GetDrawStats().renderTargetChanges;
        texture->GrabScreenRegion(c.x, c.y, c.width, c.height);
        ASSERT_TRUE(texture->IsCreated());
        const std::vector<RecordedCall> grabs = device.CallsNamed("GrabIntoRenderTexture");
        ASSERT_EQ(1u, grabs.size()) << c.x << "," << c.y;
        // The copy names its destination by texture ID, ahead of the clipped rectangle.
        std::vector<int64_t> expected = {texture->GetTextureID()};
        expected.insert(expected.end(), c.copied.begin(), c.copied.end());
        EXPECT_EQ(expected, grabs[0].args) << c.x << "," << c.y;
        EXPECT_EQ(changes + 1, device.GetFrameStats().GetDrawStats().renderTargetChanges);
    }
}

// The sign of the vertical texel size tells shaders which way rows run. Devices with the OpenGL
// convention never need a negative size, so the test splits on that.
TEST_F(RenderTextures, TheVerticalTexelSizeFollowsTheSamplingDirection)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<RenderTexture> texture = MakeObject<RenderTexture>();
    texture->SetHeight(32);
    // Setting the height updates the texel size at once, before any surface exists.
    ASSERT_FLOAT_EQ(1.0f / 32.0f, texture->GetTexelSizeY());
    if (device.UsesOpenGLTextureCoords())
    {
        // No correction: the flag comes back and the size stays.
        EXPECT_TRUE(texture->CorrectVerticalTexelSize(true));
        EXPECT_FALSE(texture->CorrectVerticalTexelSize(false));
        EXPECT_FLOAT_EQ(1.0f / 32.0f, texture->GetTexelSizeY());
        return;
    }
    // Asking with false turns 1/32 into -1/32 and returns false. Repeating the request returns
    // true, and asking with true returns false and restores the positive size. The result is
    // therefore not just the argument handed back, unlike in the branch above.
    EXPECT_FALSE(texture->CorrectVerticalTexelSize(false));
    EXPECT_FLOAT_EQ(-1.0f / 32.0f, texture->GetTexelSizeY());
    EXPECT_TRUE(texture->CorrectVerticalTexelSize(false));
    EXPECT_FALSE(texture->CorrectVerticalTexelSize(true));
    EXPECT_FLOAT_EQ(1.0f / 32.0f, texture->GetTexelSizeY());
}

TEST_F(RenderTextures, SRGBWritesAreOnOnlyInTheLinearSpaceForTheBackBufferAndSRGBTextures)
{
    RecordingGfxDevice device(m_Caps);
    ObjectPtr<PlayerSettings> settingsObject = MakeObject<PlayerSettings>();
    PlayerSettings& settings = *settingsObject;
    // The slot is global, so its manager is remembered here and put back on the last line, before
    // the local settings object is destroyed.
    GameManager* storedSettings = GetManagerPtrByIndex(kPlayerSettingsSlot);
    SetManagerByIndex(kPlayerSettingsSlot, &settings);
    GetGpuCaps().hasSRGBReadWrite = true;
    ObjectPtr<RenderTexture> plain = MakeObject<RenderTexture>();

    settings.m_ActiveColorSpace = 0;
    // Starts from the opposite value, so the false below must come from the call.
    device.srgbWrite = true;
    RenderTexture::SetSRGBWrite(nullptr);
    EXPECT_FALSE(device.srgbWrite);

    // Value 1 selects the linear space, where the target decides: the back buffer and an sRGB
    // texture turn the conversion on, a plain texture turns it off.
    settings.m_ActiveColorSpace = 1;
    ObjectPtr<RenderTexture> srgb = MakeObject<RenderTexture>();
    srgb->SetSRGB(true);
    // Fatal, because without the flag the checks below would be testing a second plain texture.
    ASSERT_TRUE(srgb->GetSRGB());
    RenderTexture::SetSRGBWrite(nullptr);
    EXPECT_TRUE(device.srgbWrite);
    RenderTexture::SetSRGBWrite(plain.get());
    EXPECT_FALSE(device.srgbWrite);
    RenderTexture::SetSRGBWrite(srgb.get());
    EXPECT_TRUE(device.srgbWrite);
    // Without sRGB support the project stays in the gamma space.
    GetGpuCaps().hasSRGBReadWrite = false;
    RenderTexture::SetSRGBWrite(srgb.get());
    EXPECT_FALSE(device.srgbWrite);
    SetManagerByIndex(kPlayerSettingsSlot, storedSettings);
}
