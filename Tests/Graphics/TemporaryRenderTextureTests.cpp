/*
 * Exercises the pool that hands out short-lived render textures. A request takes a matching
 * texture from the free entries or makes a new one, a release moves it back, and purges destroy
 * entries that stay free too long. The tests run against a recording device, and the capability
 * values they pin live in global state, so the pinning comes after the device is constructed. They
 * also cover sizes relative to the current camera, refused requests, and textures that the pool
 * did not give or no longer owns.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Tests/Graphics/TextureTestSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace TextureTests;

namespace
{
using TemporaryRenderTextures = TextureTest;

// The capabilities render textures read that the recording device leaves
// as the last device set them.
void PinRenderTextureCaps()
{
    // The reference gives access to the shared capabilities themselves, so these writes outlast
    // the function and affect the textures made afterwards.
    GpuCaps& caps = GetGpuCaps();
    caps.hasDepthStencilTexture = false;
    caps.hasMultiSampleAutoResolve = false;
    caps.hasNativeShadowMap = false;
    caps.hasHalfLinearFilter = false;
}

bool IsAlive(int instanceID)
{
    // The lookup goes through the ID because a pointer to a destroyed texture must not be
    // dereferenced.
    return FindObjectForInstanceID(instanceID) != nullptr;
}
} // namespace

TEST_F(TemporaryRenderTextures, ReleasedTexturesAreReusedOldestFirst)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    TemporaryRenderTexturePool pool;
    RenderTexture* first = pool.GetTemporary(64, 64, 2, 0, 0, 1, 1);
    RenderTexture* second = pool.GetTemporary(64, 64, 2, 0, 0, 1, 1);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_STREQ("TempBuffer 1", first->GetName());
    EXPECT_STREQ("TempBuffer 2", second->GetName());
    EXPECT_EQ(4, first->GetHideFlags());
    // A request only sets the texture up; creating it on the device is a separate step.
    EXPECT_FALSE(first->IsCreated());
    EXPECT_EQ(2, pool.GetTakenCount());

    // The release order decides reuse: first goes back before second, so the next matching request
    // must return first.
    pool.ReleaseTemporary(first);
    pool.ReleaseTemporary(second);
    EXPECT_EQ(2, pool.GetFreeCount());
    // Another size or format is a new texture; the same is the oldest.
    RenderTexture* other = pool.GetTemporary(64, 32, 2, 0, 0, 1, 1);
    EXPECT_STREQ("TempBuffer 3", other->GetName());
    EXPECT_EQ(first, pool.GetTemporary(64, 64, 2, 0, 0, 1, 1));
    // Two textures were free and only the 64x64 request took one. The 64x32 request made its own,
    // so second is the one left.
    EXPECT_EQ(1, pool.GetFreeCount());
    // At this point other and first are taken and second is free, so both counts reaching zero
    // shows that ReleaseAll empties both sides.
    pool.ReleaseAll();
    EXPECT_EQ(0, pool.GetTakenCount());
    EXPECT_EQ(0, pool.GetFreeCount());
}

TEST_F(TemporaryRenderTextures, AReusedTextureGetsClampedSettingsAndCanDiscard)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    TemporaryRenderTexturePool pool;
    RenderTexture* texture = pool.GetTemporary(32, 32, 2, 0, 0, 1, 1);
    // Without this call the texture would go back to the pool uncreated, with nothing on the
    // device for a later discard to act on.
    ASSERT_TRUE(texture->Create());
    // Each value differs from the one expected after reuse (0 to 1, 9 to 0, 2 to 1), so a setting
    // that was not reset shows up.
    texture->GetSettings().m_WrapMode = 0;
    texture->GetSettings().m_Aniso = 9;
    texture->GetSettings().m_FilterMode = 2;
    pool.ReleaseTemporary(texture);
    // Drops what Create recorded, so the two discards counted below come from the reuse alone.
    device.ClearRecords();
    ASSERT_EQ(texture, pool.GetTemporary(32, 32, 2, 0, TemporaryRenderTexturePool::kDiscardOnReuse, 1, 1));
    EXPECT_EQ(1, texture->GetSettings().m_WrapMode);
    EXPECT_EQ(0, texture->GetSettings().m_Aniso);
    EXPECT_EQ(1, texture->GetSettings().m_FilterMode);
    EXPECT_TRUE(texture->GetPoolRequestFlag());
    EXPECT_EQ(2, device.CountCalls("DiscardSurfaceContents"));
    pool.ReleaseAll();
}

TEST_F(TemporaryRenderTextures, SizesBelowOneFollowTheCurrentCamera)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    TemporaryRenderTexturePool pool;
    // Without a current camera a relative size cannot be met.
    GetCameraList().SetCurrentCamera(nullptr);
    EXPECT_EQ(nullptr, pool.GetTemporary(0, 100, 2, 0, 0, 1, 1));

    ObjectPtr<Camera> camera(static_cast<Camera*>(MakeResetObject(Camera::kClassID)));
    // The window rectangle supplies the 640x480 that the relative sizes below are worked out from.
    GetCameraList().SetWindowRect(Rectf(0, 0, 640, 480));
    GetCameraList().SetCurrentCamera(camera.get());
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // One side below 1 makes both sides relative. A negative side divides the camera's: -2 gives
    // 480 / 2 = 240, -4 gives 640 / 4 = 160 and -3 gives 480 / 3 = 160. A positive side is then
    // ignored and counts as full size, so 100x0 gives 640x480, not 100x480.
    const Case cases[] = {{0, -2, 640, 240}, {100, 0, 640, 480}, {-4, -3, 160, 160}, {-1, 50, 640, 480}};
    for (const Case& c : cases)
    {
        RenderTexture* texture = pool.GetTemporary(c.width, c.height, 2, 0, 0, 1, 1);
        ASSERT_NE(nullptr, texture) << c.width << "x" << c.height;
        EXPECT_EQ(c.expectedWidth, texture->GetWidth()) << c.width << "x" << c.height;
        EXPECT_EQ(c.expectedHeight, texture->GetHeight()) << c.width << "x" << c.height;
    }
    // The camera list is global and outlives this test, while the camera goes with its ObjectPtr
    // at the end of the scope, so the list must let go of it first.
    GetCameraList().SetCurrentCamera(nullptr);
    GetCameraList().SetWindowRect(Rectf(0, 0, 128, 128));
    pool.ReleaseAll();
}

TEST_F(TemporaryRenderTextures, RequestsThatCannotBeMetGiveNull)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    TemporaryRenderTexturePool pool;
    struct Case
    {
        int width, height;
        unsigned flags;
        int antiAliasing;
    };
    // The first three cases fail on the sample count alone: 3, 0 and 16. The others ask for a cube
    // with a valid count of 1 and fail on size: sides that differ, a side of 48 that is no power
    // of two, and a relative width.
    const Case cases[] = {
        {64, 64, 0, 3}, {64, 64, 0, 0}, {64, 64, 0, 16}, {64, 32, 1, 1}, {48, 48, 1, 1}, {0, 64, 1, 1},
    };
    EngineLogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(nullptr, pool.GetTemporary(c.width, c.height, 2, 0, c.flags, 1, c.antiAliasing))
            << c.width << "x" << c.height << " flags " << c.flags << " samples " << c.antiAliasing;
    // A refusal is silent; the null return is the only sign a caller gets.
    EXPECT_EQ(0, log.EntryCount());
    EXPECT_EQ(0, pool.GetTakenCount());
    // A square power-of-two cube is met.
    RenderTexture* cube = pool.GetTemporary(64, 64, 2, 0, 1, 1, 1);
    ASSERT_NE(nullptr, cube);
    EXPECT_EQ(4, cube->GetDimension());
    pool.ReleaseAll();
}

TEST_F(TemporaryRenderTextures, AReleasedTextureLivesFifteenPurgesAndDiesInTheSixteenth)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    TemporaryRenderTexturePool pool;
    RenderTexture* texture = pool.GetTemporary(16, 16, 0, 0, 0, 1, 1);
    // Kept because the pointer cannot be used once a purge has destroyed the texture.
    const int id = texture->GetInstanceID();
    // Taken textures are never purged.
    for (int frame = 0; frame < 20; ++frame)
        pool.Purge(15);
    EXPECT_TRUE(IsAlive(id));
    // The age counts from here. Had the 20 purges above counted, the first one below would already
    // destroy the texture.
    pool.ReleaseTemporary(texture);
    for (int frame = 1; frame <= 15; ++frame)
    {
        pool.Purge(15);
        ASSERT_TRUE(IsAlive(id)) << frame;
    }
    // The sixteenth purge since the release is the first to go past the limit of 15.
    pool.Purge(15);
    EXPECT_FALSE(IsAlive(id));
    EXPECT_EQ(0, pool.GetFreeCount());
}

TEST_F(TemporaryRenderTextures, ATextureDestroyedElsewhereIsNeitherReusedNorDestroyedAgain)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    TemporaryRenderTexturePool pool;
    RenderTexture* texture = pool.GetTemporary(16, 16, 0, 0, 0, 1, 1);
    pool.ReleaseTemporary(texture);
    // The pool is not told of this, so its free entry now refers to a texture that no longer
    // exists.
    DeleteObject(texture);
    RenderTexture* fresh = pool.GetTemporary(16, 16, 0, 0, 0, 1, 1);
    EXPECT_STREQ("TempBuffer 2", fresh->GetName());
    // A negative limit spares no free entry whatever its age; fresh is still taken and stays.
    pool.Purge(-1);
    EXPECT_EQ(0, pool.GetFreeCount());
    pool.ReleaseAll();
}

TEST_F(TemporaryRenderTextures, ReleasingATextureThePoolDidNotGiveIsRefused)
{
    RecordingGfxDevice device(m_Caps);
    PinRenderTextureCaps();
    TemporaryRenderTexturePool pool;
    RenderTexture* texture = pool.GetTemporary(16, 16, 0, 0, 0, 1, 1);
    pool.ReleaseTemporary(nullptr);
    {
        EngineLogCapture log;
        // The first release is valid and logs nothing. This capture ends with its block, so the
        // counts below start from zero.
        pool.ReleaseTemporary(texture);
        EXPECT_EQ(0, log.EntryCount());
    }
    EngineLogCapture log;
    pool.ReleaseTemporary(texture);
    EXPECT_EQ(1, log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    // The refused second release added no second entry; with two, the pool could hand one texture
    // to two callers.
    EXPECT_EQ(1, pool.GetFreeCount());
    ObjectPtr<RenderTexture> stranger = MakeObject<RenderTexture>();
    pool.ReleaseTemporary(stranger.get());
    EXPECT_EQ(2, log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    // The pool does not adopt the stranger either, which stays with its ObjectPtr.
    EXPECT_EQ(1, pool.GetFreeCount());
    pool.ReleaseAll();
}

TEST_F(TemporaryRenderTextures, TheEnginePoolIsThePlayersPool)
{
    ASSERT_NE(nullptr, GetTemporaryRenderTexturePool());
    // The general accessor returns the base type, so the comparison is made on base pointers. Both
    // accessors must reach one object, or a texture taken through one could not be released
    // through the other.
    EXPECT_EQ(static_cast<RenderTexturePool*>(GetTemporaryRenderTexturePool()), &GetRenderTexturePool());
}
