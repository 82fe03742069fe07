/*
 * Ties the camera list, the render manager and the screen-capture cameras to the class lifetime of
 * GraphicsSettings: InitializeClass makes the list and installs two file-level objects, and
 * CleanupClass takes them out again. The render manager holds no cameras itself. Its two camera
 * calls fetch the current list afresh and do nothing when there is none.
 */
#include "Runtime/Camera/GraphicsSettings.h"

#include "Runtime/Camera/CameraList.h"
#include "Runtime/Player/ModuleInterfaces/RenderLoops.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/ScreenCaptureCameras.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Player/ModuleInterfaces/ParticleSystems.h"

namespace
{
// The player loop's rendering of cameras, through the camera list.
class CameraListRenderManager : public RenderManager
{
public:
    void PreRender() override
    {
        GetParticleSystems().SyncJobs();
        Renderer::UpdateAllPendingRenderers();
    }
    void RenderOffScreenCameras() override
    {
        if (CameraList* cameras = GetCameraListPtr())
            cameras->RenderOffScreenCameras();
    }
    void RenderOnScreenCameras() override
    {
        if (CameraList* cameras = GetCameraListPtr())
            cameras->RenderOnScreenCameras();
    }
};

CameraListRenderManager gRenderManager;
ScreenCaptureCameras gScreenCaptureCameras;
} // namespace

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

GraphicsSettings::~GraphicsSettings() = default;

void GraphicsSettings::InitializeClass()
{
    CreateCameraList();
    SetRenderManager(&gRenderManager);
    SetScreenCaptureScene(&gScreenCaptureCameras);
}

void GraphicsSettings::CleanupClass()
{
    // Only the manager installed here is taken out, so one that other code has set since then
    // stays in place.
    if (&GetRenderManager() == &gRenderManager)
        SetRenderManager(nullptr);
    if (&GetScreenCaptureScene() == &gScreenCaptureCameras)
        SetScreenCaptureScene(nullptr);
    // The list goes last, once this file's render manager, which looks it up, is no longer
    // installed.
    DestroyCameraList();
}

template <class TransferFunction> void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
}

IMPLEMENT_OBJECT_CLASS(GraphicsSettings, &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass)
