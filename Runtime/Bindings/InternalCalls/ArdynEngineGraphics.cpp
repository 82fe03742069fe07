/*
 * Hands the scripts' texture draws and blits to the engine's drawing code, unwrapping managed
 * textures and materials on the way without raising for dead ones. A second part works on three
 * file-wide matrix stacks: a push copies the device's view, world and projection matrices onto
 * them, and a pop sets the device from the tops that remain. The stacks are shared by all callers,
 * so pushes and pops have to pair up.
 */
#include "Runtime/Bindings/DeviceMatrices.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/MatrixStack.h"
#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Made when the program starts, each at depth 1 with the identity on top.
MatrixStack gWorldMatrices;
MatrixStack gViewMatrices;
MatrixStack gProjectionMatrices;

// The managed draw-texture record, field for field.
struct ScriptingDrawTextureArguments
{
    // Scripts pass a pointer to this record, so the managed struct fixes the order and types of
    // the fields; a change here needs the same change there.
    Rectf screenRect;
    MonoObject* texture;
    Rectf sourceRect;
    int leftBorder;
    int rightBorder;
    int topBorder;
    int bottomBorder;
    ColorRGBA32 color;
    MonoObject* material;
};
} // namespace

// Graphics

// Neither object raises: a dead or wrong one draws with none.
void Graphics_DrawTexture(const ScriptingDrawTextureArguments* arguments)
{
    if (arguments == nullptr)
        return;
    GetGUITextureDrawing().DrawGUITexture(
        arguments->screenRect, ScriptingObjectToObject<Texture>(arguments->texture), arguments->sourceRect,
        arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder,
        arguments->color, ScriptingObjectToObject<Material>(arguments->material));
}

// Adds one level to each of the three stacks; without a matching PopDeviceMatrices they keep
// growing.
void PushDeviceMatrices()
{
    GfxDevice& device = GetGfxDevice();
    gViewMatrices.Push(device.GetViewMatrix());
    gWorldMatrices.Push(device.GetWorldMatrix());
    gProjectionMatrices.Push(device.GetProjectionMatrix());
}

// Takes one level off each stack, so it has to follow a PushDeviceMatrices: at depth 1 there is
// just the starting level.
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

ARDYN_REGISTER_INTERNAL_CALL(Graphics_DrawTexture, "ArdynEngine.Graphics::DrawTexture")

// Graphics.Blit: a destroyed or missing source draws the material without
// a main texture; a missing destination is the screen.
void Graphics_Internal_BlitMaterial(MonoObject* source, MonoObject* destination, MonoObject* material, int pass,
                                    bool setTarget)
{
    BlitWithMaterial(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(destination),
                     ScriptingObjectToObject<Material>(material), pass, setTarget);
}

// A copy with no material or pass. As in the material blit, dead or wrong objects raise nothing
// here and are passed on as null.
void Graphics_Internal_BlitCopy(MonoObject* source, MonoObject* destination)
{
    BlitCopy(ScriptingObjectToObject<Texture>(source), ScriptingObjectToObject<RenderTexture>(destination));
}

ARDYN_REGISTER_INTERNAL_CALL(Graphics_Internal_BlitMaterial, "ArdynEngine.Graphics::Internal_BlitMaterial")
ARDYN_REGISTER_INTERNAL_CALL(Graphics_Internal_BlitCopy, "ArdynEngine.Graphics::Internal_BlitCopy")
