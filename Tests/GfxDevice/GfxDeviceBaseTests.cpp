/*
 * Checks what the base graphics device does by itself: handing out texture IDs, flipping the
 * projection, sharing state objects, limiting render target sizes, refusing unsupported calls and
 * passing events to plug-ins. Most tests build a GfxDevice on the stack and question it directly,
 * while others go through the process-wide device. The ID counter, the plug-in table and the
 * installed device outlive a single test. The ID test therefore runs in a fresh process, and the
 * plug-in test takes back its table entries and its device before it returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/GfxDevice/NativePluginTable.h"
#include "Runtime/Shaders/PassRenderState.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/FreshProcess.h"

// The ID counter is process-wide: a fresh process sees the first IDs.
TEST(GfxDeviceBase, TextureIDsStartAtElevenAndAreNeverReused)
{
    ExpectInAFreshProcess([] {
        const TextureID first = GfxDevice::CreateTextureID();
        // Freeing 11 before the next request gives reuse a chance to show: an allocator that
        // recycled IDs would hand out 11 again here instead of 12.
        GetGfxDevice().FreeTextureID(first);
        const TextureID second = GfxDevice::CreateTextureID();
        const TextureID third = GfxDevice::CreateTextureID();
        if (first != 11 || second != 12 || third != 13)
            return "IDs " + std::to_string(first) + ", " + std::to_string(second) + ", " + std::to_string(third);
        return std::string();
    });
}

TEST(GfxDeviceBase, ProjectionFlippedTwiceRestoresTheParametersExactly)
{
    GfxDevice device;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.3f, 0.1f, 50.0f);
    // A plain perspective matrix has zero in element 13, where a change of sign could not be seen,
    // so the test puts a nonzero value there.
    projection[13] = 0.375f;
    device.SetProjectionMatrix(projection);
    // Set after the projection matrix, so the parameters read back below are these four values.
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecProjectionParams,
                                                  Vector4f(1.0f, 0.1f, 50.0f, 0.02f));
    const Vector4f params = device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams);

    device.SetProjectionFlipped(false);
    EXPECT_EQ(params, device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams));

    device.SetProjectionFlipped(true);
    const Matrix4x4f& flipped = device.GetBuiltinParamValues().GetMatrixParam(kShaderMatProj);
    EXPECT_EQ(-1.0f, device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams).x);
    EXPECT_EQ(-projection[5], flipped[5]);
    EXPECT_EQ(-projection[13], flipped[13]);
    EXPECT_EQ(projection[0], flipped[0]);
    // The flag is a state and not a toggle: negating again on a second true would bring element 5
    // back to projection[5].
    device.SetProjectionFlipped(true);
    EXPECT_EQ(-projection[5], flipped[5]) << "setting the same flag changes nothing";

    device.SetProjectionFlipped(false);
    EXPECT_EQ(params, device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams));
    // The comparison has no tolerance, so unflipping must bring back the same floats; a rounding
    // error here would build up over many flips.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection[i], device.GetBuiltinParamValues().GetMatrixParam(kShaderMatProj)[i]) << i;
    EXPECT_TRUE(device.IsProjectionFlipped() == false);
}

TEST(GfxDeviceBase, NullDeviceKeepsOneStateObjectPerDescription)
{
    // Relies on no device being installed, so a test that left its own device behind would make
    // the next line fail.
    GfxDevice& device = GetGfxDevice();
    EXPECT_FALSE(IsGfxDevicePresent());
    GfxBlendState a, b;
    // The two descriptions differ in this one field, so the inequality below shows that alphaTest
    // takes part in telling states apart.
    b.alphaTest = kFuncGreater;
    EXPECT_EQ(device.CreateBlendState(a), device.CreateBlendState(a));
    EXPECT_NE(device.CreateBlendState(a), device.CreateBlendState(b));
    // Two separate temporaries must give one object: descriptions are matched by their contents,
    // not by their address.
    EXPECT_EQ(device.CreateRasterState(GfxRasterState()), device.CreateRasterState(GfxRasterState()));
}

TEST(GfxDeviceBase, NativeTextureNamesAreRegisteredOncePerID)
{
    GfxDevice device;
    const TextureID id = GfxDevice::CreateTextureID();
    // An ID without a registered name reads as 0, so 0 cannot be told apart from "not registered".
    EXPECT_EQ(0u, device.GetNativeTextureHandle(id));
    device.RegisterNativeTexture(id, 7);
    // A second registration replaces the first: the handle read back is 9, not 7.
    device.RegisterNativeTexture(id, 9);
    EXPECT_EQ(9u, device.GetNativeTextureHandle(id));
}

TEST(GfxDeviceBase, RenderTargetSizeIsLimitedByTheCapabilities)
{
    GfxDevice device;
    // The limit itself is still allowed, and one pixel more in either width or height is enough
    // for a refusal.
    const int limit = GetGpuCaps().maxRenderTextureSize;
    EXPECT_TRUE(device.IsRenderTargetSizeSupported(limit, limit, 0, 0));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(limit + 1, limit, 0, 0));
    EXPECT_FALSE(device.IsRenderTargetSizeSupported(limit, limit + 1, 0, 0));
}

TEST(GfxDeviceBase, BuiltinValuesStartZeroWithLightsAlongX)
{
    GfxDevice device;
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < kShaderVecCount; ++i)
    {
        // Eight consecutive vectors, from kShaderVecLightPosition0 to seven past it, start as (1,
        // 0, 0, 0); the others start as zero.
        const bool light = i >= kShaderVecLightPosition0 && i < kShaderVecLightPosition0 + 8;
        EXPECT_EQ(Vector4f(light ? 1.0f : 0.0f, 0, 0, 0), values.GetVectorParam(i)) << i;
    }
    EXPECT_TRUE(values.GetTexEnvParam(0).identityMatrix);
    EXPECT_EQ(1.0f, values.GetTexEnvParam(13).matrix[15]);
    // The scale is kept in w, and x, y and z stay zero.
    device.SetScaleParameter(2.5f);
    EXPECT_EQ(Vector4f(0, 0, 0, 2.5f), values.GetInstanceScale());
}


// No device records state blocks, and a threadable device takes its
// programs by stage, never from the main-thread call; the null device runs
// no programs and says nothing.
TEST(GfxDeviceBase, RecordingAndMainThreadProgramsAreRefusedWithTheirMessages)
{
    GfxDevice nullDevice;
    GfxThreadableDevice threadable;
    const Quorvane::StateValue value;
    const Quorvane::StateColor colour;
    SubProgram* const subPrograms[kPassProgramSlots] = {};
    const std::string recording = "GfxDevice does not support recording";
    // The closures capture the devices, values and program slots by reference, so those locals
    // have to live until the loop has ended. An empty message means that the call must log
    // nothing.
    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::string message;
    } cases[] = {
        {"blend state", [&] { nullDevice.RecordSetBlendState(nullptr, value, nullptr); }, recording},
        {"material colours", [&] { nullDevice.RecordSetMaterialColors(colour, colour, colour, colour, value, nullptr); },
         recording},
        {"constant colour", [&] { nullDevice.RecordSetConstantColor(colour, nullptr); }, recording},
        {"fog", [&] { nullDevice.RecordSetFog(1, colour, value, value, value, nullptr); }, recording},
        {"recording on a threadable device", [&] { threadable.RecordSetFog(1, colour, value, value, value, nullptr); },
         recording},
        {"main-thread programs on a threadable device",
         [&] { threadable.SetShadersMainThread(subPrograms, nullptr); },
         "Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead"},
        {"main-thread programs on the null device", [&] { nullDevice.SetShadersMainThread(subPrograms, nullptr); }, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made anew for each case and before its call, so that the counts below belong to this
        // call alone.
        CapturedLog log;
        c.call();
        if (c.message.empty())
        {
            EXPECT_TRUE(log.GetLines().empty());
            continue;
        }
        EXPECT_EQ(1, log.Count(c.message));
        EXPECT_EQ(1, log.Count("(Filename: ")) << "logged as an error with its place";
    }
}

namespace
{
// The device and both callbacks write into this one list, which is how their order relative to
// each other is seen. It is global because a plug-in callback is a plain function pointer and can
// carry no state.
std::vector<std::string> gPluginNotes;

// Notes each time the device forgets its cached state.
class NotingDevice : public GfxDevice
{
public:
    void InvalidateState() override { gPluginNotes.push_back("invalidate"); }
};

void FirstPlugin(int eventID)
{
    gPluginNotes.push_back("first " + std::to_string(eventID));
}

void SecondPlugin(int eventID)
{
    gPluginNotes.push_back("second " + std::to_string(eventID));
}
} // namespace

// Plug-ins hear the event in the table's order, each between two state
// resets; a plug-in without a callback is passed over, and without a device
// nothing is called.
TEST(GfxDeviceBase, PluginEventsReachEachPluginsCallbackInOrder)
{
    NativePluginTable& table = GetNativePluginTable();
    table.AddPlugin("first", &FirstPlugin);
    table.AddPlugin("silent", nullptr);
    table.AddPlugin("second", &SecondPlugin);
    NotingDevice device;

    gPluginNotes.clear();
    device.IssuePluginEvent(7);
    // The method is called on a live object, yet nothing is noted: what counts is whether a device
    // is installed with SetGfxDevice.
    EXPECT_TRUE(gPluginNotes.empty()) << "no device is present";

    // The global now points at a local object, so it must be reset before this test returns.
    SetGfxDevice(&device);
    device.IssuePluginEvent(7);
    // The silent plug-in leaves no trace, not even a pair of resets: two callbacks give six notes.
    EXPECT_EQ((std::vector<std::string>{"invalidate", "first 7", "invalidate", "invalidate", "second 7", "invalidate"}),
              gPluginNotes);

    gPluginNotes.clear();
    table.RemovePlugin("first");
    table.AddPlugin("second", &FirstPlugin);
    device.IssuePluginEvent(-2);
    // The one callback left is registered under the name "second" but is now FirstPlugin, so the
    // note reads "first -2". The negative ID arrives unchanged.
    EXPECT_EQ((std::vector<std::string>{"invalidate", "first -2", "invalidate"}), gPluginNotes)
        << "a plug-in added again keeps its place with its new callback";
    SetGfxDevice(nullptr);
    table.RemovePlugin("silent");
    table.RemovePlugin("second");
}
