#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingWrappers.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/AssetBundleCreateRequest.h"

namespace
{
// The wrapper's record is the request the engine handed out with it; a
// request made by a script has none.
AssetBundleCreateRequest* BundleRequestOrRaise(MonoObject* self)
{
    AsyncOperation* operation = GetNativeRecord<AsyncOperation>(self);
    if (operation == nullptr)
        RaiseNullReferenceException("GetRef");
    return static_cast<AssetBundleCreateRequest*>(operation);
}
}

// Only an asset bundle answers: the instance ID may have been reused by an
// object of another class, whose wrapper must not pass for a bundle.
MonoObject* AssetBundleCreateRequest_get_assetBundle(MonoObject* self)
{
    AssetBundleCreateRequest* request = BundleRequestOrRaise(self);
    if (request == nullptr)
        return nullptr;
    Object* bundle = DereferencePPtr(request->GetAssetBundleInstanceID());
    if (bundle == nullptr || bundle->GetClassID() != ClassID::AssetBundle)
        return nullptr;
    return ObjectToScriptingObject(bundle);
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(MonoObject* self)
{
    if (AssetBundleCreateRequest* request = BundleRequestOrRaise(self))
        request->DisableCompatibilityChecks();
}

ARDYN_REGISTER_INTERNAL_CALL(AssetBundleCreateRequest_get_assetBundle, "ArdynEngine.AssetBundleCreateRequest::get_assetBundle")
ARDYN_REGISTER_INTERNAL_CALL(AssetBundleCreateRequest_DisableCompatibilityChecks,
                             "ArdynEngine.AssetBundleCreateRequest::DisableCompatibilityChecks")
