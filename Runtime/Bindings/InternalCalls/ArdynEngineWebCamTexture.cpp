#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

// WebCamTexture

// The managed object under construction becomes the new texture's wrapper.
// Where the build has no camera texture class it stays unbound.
void WebCamTexture_Internal_CreateWebCamTexture(MonoObject* self, MonoString* device, int requestedWidth,
                                                int requestedHeight, int requestedFPS)
{
    Object* object = Object::CreateObjectByClassID(WebCamTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return;
    WebCamTexture* texture = static_cast<WebCamTexture*>(object);
    texture->Reset();
    texture->SetDevice(device != nullptr ? ScriptingStringToStdString(device) : std::string());
    texture->SetRequestedWidth(requestedWidth);
    texture->SetRequestedHeight(requestedHeight);
    texture->SetRequestedFPS(float(requestedFPS));
    if (self != nullptr)
        BindScriptingObject(self, *texture);
    texture->OnLoaded(kOnLoadedCreatedOrCloned);
}

void WebCamTexture_Play(MonoObject* self)
{
    if (WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self))
        texture->Play();
}

void WebCamTexture_Pause(MonoObject* self)
{
    if (WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self))
        texture->Pause();
}

void WebCamTexture_Stop(MonoObject* self)
{
    if (WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self))
        texture->Stop();
}

ScriptingBool WebCamTexture_get_isPlaying(MonoObject* self)
{
    WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self);
    return BoolToScriptingBool(texture != nullptr && texture->IsPlaying());
}

MonoString* WebCamTexture_get_deviceName(MonoObject* self)
{
    WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self);
    return texture != nullptr ? StdStringToScriptingString(texture->GetDevice()) : nullptr;
}

void WebCamTexture_set_deviceName(MonoObject* self, MonoString* name)
{
    if (WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self))
        texture->SetDevice(name != nullptr ? ScriptingStringToStdString(name) : std::string());
}

float WebCamTexture_get_requestedFPS(MonoObject* self)
{
    WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self);
    return texture != nullptr ? texture->GetRequestedFPS() : 0.0f;
}

void WebCamTexture_set_requestedFPS(MonoObject* self, float fps)
{
    if (WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self))
        texture->SetRequestedFPS(fps);
}

int WebCamTexture_get_requestedWidth(MonoObject* self)
{
    WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self);
    return texture != nullptr ? texture->GetRequestedWidth() : 0;
}

void WebCamTexture_set_requestedWidth(MonoObject* self, int width)
{
    if (WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self))
        texture->SetRequestedWidth(width);
}

int WebCamTexture_get_requestedHeight(MonoObject* self)
{
    WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self);
    return texture != nullptr ? texture->GetRequestedHeight() : 0;
}

void WebCamTexture_set_requestedHeight(MonoObject* self, int height)
{
    if (WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self))
        texture->SetRequestedHeight(height);
}

// One record per camera, in the platform's order, with its unique name.
MonoArray* WebCamTexture_get_devices()
{
    MonoClass* klass = GetScriptingManager().GetCommonClasses().GetClass(kCommonWebCamDevice);
    if (klass == nullptr)
        return nullptr;
    std::vector<CameraRecord> cameras;
    EnumerateCameras(cameras);
    MonoClassField* nameField = mono_class_get_field_from_name(klass, "m_Name");
    MonoClassField* flagsField = mono_class_get_field_from_name(klass, "m_Flags");
    MonoArray* array = mono_array_new(mono_domain_get(), klass, uintptr_t(cameras.size()));
    if (nameField == nullptr || flagsField == nullptr)
        return array;
    const int elementSize = mono_class_array_element_size(klass);
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        MonoObject* record = mono_object_new(mono_domain_get(), klass);
        mono_field_set_value(record, nameField, StdStringToScriptingString(cameras[i].name));
        int32_t flags = cameras[i].isFrontFacing ? 1 : 0;
        mono_field_set_value(record, flagsField, &flags);
        mono_gc_wbarrier_value_copy(mono_array_addr_with_size(array, elementSize, i), mono_object_unbox(record), 1,
                                    klass);
    }
    return array;
}

ScriptingBool WebCamTexture_get_didUpdateThisFrame(MonoObject* self)
{
    WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self);
    return BoolToScriptingBool(texture != nullptr && texture->DidUpdateThisFrame());
}

int WebCamTexture_get_videoRotationAngle(MonoObject* self)
{
    WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self);
    return texture != nullptr ? texture->GetVideoRotationAngle() : 0;
}

ScriptingBool WebCamTexture_get_videoVerticallyMirrored(MonoObject* self)
{
    WebCamTexture* texture = ScriptingObjectToObjectOrRaise<WebCamTexture>(self);
    return BoolToScriptingBool(texture != nullptr && texture->IsVideoVerticallyMirrored());
}

ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_Internal_CreateWebCamTexture,
                             "ArdynEngine.WebCamTexture::Internal_CreateWebCamTexture")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_Play, "ArdynEngine.WebCamTexture::Play")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_Pause, "ArdynEngine.WebCamTexture::Pause")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_Stop, "ArdynEngine.WebCamTexture::Stop")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_isPlaying, "ArdynEngine.WebCamTexture::get_isPlaying")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_deviceName, "ArdynEngine.WebCamTexture::get_deviceName")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_set_deviceName, "ArdynEngine.WebCamTexture::set_deviceName")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_requestedFPS, "ArdynEngine.WebCamTexture::get_requestedFPS")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_set_requestedFPS, "ArdynEngine.WebCamTexture::set_requestedFPS")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_requestedWidth, "ArdynEngine.WebCamTexture::get_requestedWidth")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_set_requestedWidth, "ArdynEngine.WebCamTexture::set_requestedWidth")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_requestedHeight, "ArdynEngine.WebCamTexture::get_requestedHeight")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_set_requestedHeight, "ArdynEngine.WebCamTexture::set_requestedHeight")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_devices, "ArdynEngine.WebCamTexture::get_devices")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_didUpdateThisFrame,
                             "ArdynEngine.WebCamTexture::get_didUpdateThisFrame")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_videoRotationAngle,
                             "ArdynEngine.WebCamTexture::get_videoRotationAngle")
ARDYN_REGISTER_INTERNAL_CALL(WebCamTexture_get_videoVerticallyMirrored,
                             "ArdynEngine.WebCamTexture::get_videoVerticallyMirrored")
