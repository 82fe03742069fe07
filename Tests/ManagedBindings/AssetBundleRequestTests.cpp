// A bundle request handed to a script: its bundle reference and its
// compatibility-check flag through the internal calls.

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Serialize/AssetBundleCreateRequest.h"
#include "Tests/ManagedBindings/RunManaged.h"

namespace
{
TEST(AssetBundleCreateRequestBindings, OnlyABundleAnswersAndTheChecksTurnOff)
{
    // A live object of a different class, so that one case has an ID that resolves and still isn't
    // a bundle.
    Object* text = Object::CreateObjectByClassID(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    text->Reset();
    struct Case
    {
        const char* what;
        int bundleInstanceID;
    } cases[] = {
        {"no reference", 0},
        {"an instance ID nothing has", 987654},
        {"a live object that is not a bundle", text->GetInstanceID()},
    };
    MonoImage* engine = mono_image_loaded("ArdynEngine");
    ASSERT_NE(nullptr, engine);
    MonoClass* requestClass = mono_class_from_name(engine, "ArdynEngine", "AssetBundleCreateRequest");
    ASSERT_NE(nullptr, requestClass);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AssetBundleCreateRequest* request = ARDYN_NEW(AssetBundleCreateRequest, kMemDefault)(c.bundleInstanceID);
        // The wrapper owns one reference, which its finaliser releases; the
        // test keeps its own.
        request->Retain();
        // mono_object_new allocates the wrapper without running a managed constructor, so the
        // native pointer field has to be filled by hand before a script sees the object.
        MonoObject* wrapper = mono_object_new(mono_domain_get(), requestClass);
        *GetNativeRecordField<AsyncOperation>(wrapper) = request;
        // The flag is read on both sides of the managed call, so the change from true to false can
        // only come from what ran in between and not from the request's initial state.
        EXPECT_TRUE(request->GetEnableCompatibilityChecks());
        EXPECT_EQ("", RunManaged("BundleRequestTests", "AnswersNoBundleAndTurnsTheChecksOff", wrapper));
        EXPECT_FALSE(request->GetEnableCompatibilityChecks());
        // Gives up the test's own reference only. The wrapper's reference remains until its
        // finaliser runs, so the request must not be deleted directly here.
        request->Release();
    }
    // Destroyed after the loop because the third case needs its instance ID to name a live object.
    DestroyObjectImmediate(text);
}
} // namespace
