/*
 * Pushes the graphics device's view, world and projection matrices onto three stacks shared by
 * this whole file. Popping drops one entry from each stack and then hands the device the matrix
 * now on top. The stacks keep their depth between calls, so each push needs exactly one pop.
 */
#include "Runtime/Bindings/DeviceMatrices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MatrixStack.h"

namespace
{
// Made when the program starts, each at depth 1 with the identity on top.
MatrixStack gWorldMatrices;
MatrixStack gViewMatrices;
MatrixStack gProjectionMatrices;
} // namespace

void PushDeviceMatrices()
{
    GfxDevice& device = GetGfxDevice();
    gViewMatrices.Push(device.GetViewMatrix());
    gWorldMatrices.Push(device.GetWorldMatrix());
    gProjectionMatrices.Push(device.GetProjectionMatrix());
}

void PopDeviceMatrices()
{
    gWorldMatrices.Pop();
    gViewMatrices.Pop();
    gProjectionMatrices.Pop();
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(gViewMatrices.GetTop());
    device.SetWorldMatrix(gWorldMatrices.GetTop());
    device.SetProjectionMatrix(gProjectionMatrices.GetTop());
}

void InvalidateDeviceStateKeepMatrices()
{
    PushDeviceMatrices();
    GetGfxDevice().InvalidateState();
    PopDeviceMatrices();
}
