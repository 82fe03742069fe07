#include <vector>

#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Bindings/WWWHeaders.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/WWW.h"

namespace
{
WWW* RequestOrRaise(MonoObject* self)
{
    WWW* request = GetNativeRecord<WWW>(self);
    if (request == nullptr)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return request;
}

// The request whose downloaded content a script may read: a cached download
// hands its content only to the asset-bundle loader, and a request the
// security policy did not clear hands none.
WWW* ContentOrRaise(MonoObject* self)
{
    WWW* request = RequestOrRaise(self);
    if (request == nullptr)
        return nullptr;
    if (request->GetType() == WWW::kCachedDownload)
    {
        LogMessage("WWWCached data can only be accessed using the assetBundle property!", 0, __FILE__, __LINE__,
                   kLogModeError);
        return nullptr;
    }
    if (request->GetSecurityPolicy() != 1)
    {
        RaiseSecurityException("No valid crossdomain policy available to allow access");
        return nullptr;
    }
    return request;
}
} // namespace

namespace
{
// A refused URL or header is logged once; the object then holds a request
// that is done with that error, so later calls read the error rather than
// raising as for a disposed object.
void RefuseRequest(MonoObject* self, const std::string& url, const std::string& error)
{
    LogMessage(error.c_str(), 0, __FILE__, __LINE__, kLogModeError);
    WWW** field = GetNativeRecordField<WWW>(self);
    if (*field != nullptr)
        WWW::Release(*field);
    *field = WWW::CreateRefused(url.c_str(), error);
}
} // namespace

void WWW_InitWWW(MonoObject* self, MonoString* monoURL, MonoArray* postData, MonoArray* monoHeaders)
{
    if (self == nullptr)
        return;
    std::string url = ScriptingStringToStdString(monoURL);
    if (!IsWWWSchemeAllowed(url))
    {
        RefuseRequest(self, url, "WWW: only http and https URLs are requested, not '" + url + "'");
        return;
    }
    std::vector<std::string> flattened;
    size_t count = size_t(GetScriptingArrayLength(monoHeaders));
    for (size_t i = 0; i < count; ++i)
        flattened.push_back(ScriptingStringToStdString(
            *static_cast<MonoString**>(GetScriptingArrayElementAddress(monoHeaders, int(i), int(sizeof(MonoString*))))));
    WWWHeaders headers;
    std::string error;
    if (!BuildWWWHeaders(flattened, url, headers, error))
    {
        RefuseRequest(self, url, error);
        return;
    }
    const void* body = nullptr;
    int bodyLength = -1;
    if (postData != nullptr)
    {
        bodyLength = static_cast<int>(GetScriptingArrayLength(postData));
        body = bodyLength > 0 ? GetScriptingArrayElementAddress(postData, 0, 1) : nullptr;
    }
    WWW** field = GetNativeRecordField<WWW>(self);
    if (*field != nullptr)
        WWW::Release(*field);
    *field = WWW::Create(url.c_str(), body, bodyLength, headers);
}

void WWW_DestroyWWW(MonoObject* self, ScriptingBool cancel)
{
    if (self == nullptr)
        return;
    WWW** field = GetNativeRecordField<WWW>(self);
    WWW* request = *field;
    *field = nullptr;
    if (request == nullptr)
        return;
    if (ScriptingBoolToBool(cancel) && !WWW::IsDone(request))
        request->Cancel();
    WWW::Release(request);
}

ScriptingBool WWW_get_isDone(MonoObject* self)
{
    WWW* request = RequestOrRaise(self);
    return request != nullptr ? BoolToScriptingBool(WWW::IsDone(request)) : 0;
}

// Empty, never null, until the download has finished.
MonoArray* WWW_get_bytes(MonoObject* self)
{
    WWW* request = ContentOrRaise(self);
    if (request == nullptr)
        return nullptr;
    if (!WWW::IsDone(request) || request->GetData() == nullptr || request->GetSize() <= 0)
        return CreateScriptingByteArray(nullptr, 0);
    return CreateScriptingByteArray(request->GetData(), size_t(request->GetSize()));
}

// A new run-time texture each call: the downloaded image once the request is
// done, the loader's placeholder before that (and for bytes that are no image).
MonoObject* WWW_GetTexture(MonoObject* self, ScriptingBool markNonReadable)
{
    WWW* request = ContentOrRaise(self);
    if (request == nullptr)
        return nullptr;
    Texture2D* texture = CreateTexture2DObject();
    if (texture == nullptr)
        return nullptr;
    texture->OnLoaded(kOnLoadedCreatedOrCloned);
    const bool finished = WWW::IsDone(request) && request->GetData() != nullptr && request->GetSize() > 0;
    LoadImageIntoTexture(*texture, finished ? request->GetData() : nullptr, finished ? size_t(request->GetSize()) : 0,
                         false, ScriptingBoolToBool(markNonReadable));
    return ObjectToScriptingObject(texture);
}

MonoString* WWW_get_error(MonoObject* self)
{
    WWW* request = RequestOrRaise(self);
    if (request == nullptr)
        return nullptr;
    const char* error = request->GetError();
    return error == nullptr || error[0] == '\0' ? nullptr : CStringToScriptingString(error);
}

MonoString* WWW_get_responseHeadersString(MonoObject* self)
{
    WWW* request = RequestOrRaise(self);
    if (request == nullptr)
        return nullptr;
    return StdStringToScriptingString(request->GetResponseHeaders());
}

// Whatever managed thread writes to the console.
void ArdynLogWriter_WriteStringToArdynLog(MonoString* text)
{
    if (text == nullptr)
        return;
    PrintToConsole("%s", ScriptingStringToStdString(text).c_str());
}

ARDYN_REGISTER_INTERNAL_CALL(WWW_InitWWW, "ArdynEngine.WWW::InitWWW")
ARDYN_REGISTER_INTERNAL_CALL(WWW_DestroyWWW, "ArdynEngine.WWW::DestroyWWW")
ARDYN_REGISTER_INTERNAL_CALL(WWW_get_isDone, "ArdynEngine.WWW::get_isDone")
ARDYN_REGISTER_INTERNAL_CALL(WWW_get_bytes, "ArdynEngine.WWW::get_bytes")
ARDYN_REGISTER_INTERNAL_CALL(WWW_get_error, "ArdynEngine.WWW::get_error")
ARDYN_REGISTER_INTERNAL_CALL(WWW_get_responseHeadersString, "ArdynEngine.WWW::get_responseHeadersString")
ARDYN_REGISTER_INTERNAL_CALL(WWW_GetTexture, "ArdynEngine.WWW::GetTexture")
ARDYN_REGISTER_INTERNAL_CALL(ArdynLogWriter_WriteStringToArdynLog, "ArdynEngine.ArdynLogWriter::WriteStringToArdynLog")
