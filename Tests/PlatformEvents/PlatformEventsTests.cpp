/*
 * Sends platform event requests from C++ through the host's deferred-notification step to a
 * managed EventLog class, then reads back as one string what scripts heard. The log is reached
 * through Mono by method name and is subscribed once for the suite. A request has to come before
 * the HeardThisFrame call that is to report it.
 */
#include <gtest/gtest.h>

#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Classes/Ardyn/DeferredPlatformEvents.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
MonoObject* CallEventLog(const char* methodName)
{
    // The class is cached once found, and a failed lookup is tried again on the next call. A
    // missing class, a missing method and a managed exception all come back as null.
    static MonoClass* klass = nullptr;
    if (klass == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/PlatformEventsTests.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        if (assembly != nullptr)
            klass = mono_class_from_name(mono_assembly_get_image(assembly), "PlatformEventsTests", "EventLog");
    }
    if (klass == nullptr)
        return nullptr;
    MonoMethod* method = mono_class_get_method_from_name(klass, methodName, 0);
    MonoObject* exception = nullptr;
    MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, nullptr, &exception) : nullptr;
    return exception == nullptr ? result : nullptr;
}

std::string HeardThisFrame()
{
    // The player loop's step for the frame.
    GetIHost().RunDeferredScriptNotifications();
    MonoObject* taken = CallEventLog("Take");
    return taken != nullptr ? ScriptingStringToStdString(reinterpret_cast<MonoString*>(taken)) : "no log";
}

class PlatformEvents : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { CallEventLog("Subscribe"); }
    // Drains requests and log entries left by an earlier test.
    void SetUp() override { HeardThisFrame(); }
};

TEST_F(PlatformEvents, ReachScriptsOncePerFrameInTheirFixedOrder)
{
    // Requests go in a different order from the expected delivery, and the doubled banner load is
    // heard once.
    RequestInterstitialWasLoadedEvent();
    RequestBannerWasLoadedEvent();
    RequestBannerWasLoadedEvent();
    RequestBannerWasClickedEvent();
    RequestDisplaysUpdatedEvent();
    EXPECT_EQ("displays,clicked,loaded,interstitial", HeardThisFrame());
    EXPECT_EQ("", HeardThisFrame());

    RequestBannerWasLoadedEvent();
    EXPECT_EQ("loaded", HeardThisFrame());
}

TEST_F(PlatformEvents, ARequestByteOfAnotherValueIsClearedUndelivered)
{
    // The byte is written directly because 2 is a value the test wants present without a request
    // call.
    GetDeferredPlatformEvents().bannerWasClicked = 2;
    RequestInterstitialWasLoadedEvent();
    EXPECT_EQ("interstitial", HeardThisFrame());
    EXPECT_EQ(0, GetDeferredPlatformEvents().bannerWasClicked);
}
} // namespace
