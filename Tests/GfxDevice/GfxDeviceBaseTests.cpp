#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Tests/Support/FreshProcess.h"

// The ID counter is process-wide: a fresh process sees the first IDs.
TEST(GfxDeviceBase, TextureIDsStartAtElevenAndAreNeverReused)
{
    ExpectInAFreshProcess([] {
        const TextureID first = GfxDevice::CreateTextureID();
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
    projection[13] = 0.375f;
    device.SetProjectionMatrix(projection);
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
    device.SetProjectionFlipped(true);
    EXPECT_EQ(-projection[5], flipped[5]) << "setting the same flag changes nothing";

    device.SetProjectionFlipped(false);
    EXPECT_EQ(params, device.GetBuiltinParamValues().GetVectorParam(kShaderVecProjectionParams));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(projection[i], device.GetBuiltinParamValues().GetMatrixParam(kShaderMatProj)[i]) << i;
    EXPECT_TRUE(device.IsProjectionFlipped() == false);
}

TEST(GfxDeviceBase, NullDeviceKeepsOneStateObjectPerDescription)
{
    GfxDevice& device = GetGfxDevice();
    EXPECT_FALSE(IsGfxDevicePresent());
    GfxBlendState a, b;
    b.alphaTest = kFuncGreater;
    EXPECT_EQ(device.CreateBlendState(a), device.CreateBlendState(a));
    EXPECT_NE(device.CreateBlendState(a), device.CreateBlendState(b));
    EXPECT_EQ(device.CreateRasterState(GfxRasterState()), device.CreateRasterState(GfxRasterState()));
}

TEST(GfxDeviceBase, NativeTextureNamesAreRegisteredOncePerID)
{
    GfxDevice device;
    const TextureID id = GfxDevice::CreateTextureID();
    EXPECT_EQ(0u, device.GetNativeTextureHandle(id));
    device.RegisterNativeTexture(id, 7);
    device.RegisterNativeTexture(id, 9);
    EXPECT_EQ(9u, device.GetNativeTextureHandle(id));
}

TEST(GfxDeviceBase, RenderTargetSizeIsLimitedByTheCapabilities)
{
    GfxDevice device;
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
        const bool light = i >= kShaderVecLightPosition0 && i < kShaderVecLightPosition0 + 8;
        EXPECT_EQ(Vector4f(light ? 1.0f : 0.0f, 0, 0, 0), values.GetVectorParam(i)) << i;
    }
    EXPECT_TRUE(values.GetTexEnvParam(0).identityMatrix);
    EXPECT_EQ(1.0f, values.GetTexEnvParam(13).matrix[15]);
    device.SetScaleParameter(2.5f);
    EXPECT_EQ(Vector4f(0, 0, 0, 2.5f), values.GetInstanceScale());
}
