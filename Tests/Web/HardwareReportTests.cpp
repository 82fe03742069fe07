#include "Classes/Ardyn/HardwareReport.h"
#include "Classes/Ardyn/PlayerPrefs.h"
#include "Classes/Ardyn/WWWConnection.h"
#include "Platform/Device/DeviceFacts.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Files/Preferences.h"
#include "Runtime/Serialize/WWW.h"
#include "Tests/Core/FilesTestFolder.h"
#include "Tests/Web/LoopbackHttpServer.h"
#include "Tests/Web/WebTestSupport.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdlib>

namespace
{
HardwareReportFacts SampleFacts()
{
    HardwareReportFacts facts;
    facts.os = "iPhone OS 7.1";
    facts.cpu = "armv7";
    facts.graphics.renderer = "PowerVR SGX 543";
    facts.graphics.vendor = "Imagination Technologies";
    facts.graphics.driver = "IMGSGX543-73.16";
    facts.graphics.version = "OpenGL ES 2.0 IMGSGX543-73.16";
    facts.graphics.videoMemoryMB = 255.9f;
    facts.graphics.depthTextures = true;
    facts.cpuCount = 2;
    facts.ramMB = 1024;
    facts.screenWidth = 1136;
    facts.screenHeight = 640;
    facts.appId = "com.example.soccer&more";
    facts.model = "iPhone5,2";
    facts.buildVersion = "1.2";
    return facts;
}

std::string MD5(const std::string& text)
{
    unsigned char digest[16];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char byte[3];
    for (unsigned i = 0; i < length; ++i)
    {
        snprintf(byte, sizeof(byte), "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

TEST(HardwareReportBody, FieldsComeInReportOrderEncodedWhereTheReportSays)
{
    const std::string key = HardwareReportSettings::kDefaultKey;
    ASSERT_EQ(key.size(), 28u);
    const std::string body = BuildHardwareReportBody(SampleFacts(), key);
    const std::string hash = MD5(key + "iPhone OS 7.1" + "armv7" + "PowerVR SGX 543" +
                                 "Imagination Technologies" + "OpenGL ES 2.0");
    const std::string expected =
        "os=iPhone+OS+7.1&cpu=armv7&gfxname=PowerVR+SGX+543"
        "&gfxvendor=Imagination+Technologies&gfxversion=OpenGL+ES+2.0"
        "&gfxdriver=IMGSGX543-73.16&cpucount=2&ram=1024&vram=255&screen=1136+x+640"
        "&platform=8&flags=16779456&hash=" +
        hash + "&appId=com.example.soccer%26more&uuid=&model=iPhone5,2&ardyn=4.5.2f1&build=1.2";
    EXPECT_EQ(body, expected);
}

TEST(HardwareReportBody, FormEncodingAndTheCleanedVersion)
{
    struct EncodeCase
    {
        const char* value;
        const char* encoded;
    };
    const EncodeCase encodings[] = {
        {"a b", "a+b"},
        {"R&D", "R%26D"},
        {"Az09-_.~,", "Az09-_.~,"},
        {"@;:<>=?\"'/\\!#%+", "%40%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {"tab\there\n", "tab%09here%0a"},
        {"\xc3\xa9", "%c3%a9"},
    };
    for (const EncodeCase& c : encodings)
        EXPECT_EQ(FormEncode(c.value), c.encoded) << c.value;

    struct VersionCase
    {
        const char* version;
        const char* driver;
        const char* cleaned;
    };
    const VersionCase versions[] = {
        {"OpenGL ES 3.0 Mesa 22.3", "Mesa 22.3", "OpenGL ES 3.0"},
        {"OpenGL ES 3.0 (Mesa 22.3) build", "Mesa 22.3", "OpenGL ES 3.0 ) build"},
        {"Mesa 22.3 first", "Mesa 22.3", "Mesa 22.3 first"},
        {"xMesa 22.3", "Mesa 22.3", "xMesa 22.3"},
        {"OpenGL ES 2.0", "", "OpenGL ES 2.0"},
        {"OpenGL ES 2.0", "other", "OpenGL ES 2.0"},
    };
    for (const VersionCase& c : versions)
        EXPECT_EQ(CleanGraphicsVersion(c.version, c.driver), c.cleaned) << c.version;
}

class HardwareReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("no_proxy", "127.0.0.1", 1);
        InstallPlatformWWW();
        SetWebRequestTimeout(5.0);
        SetStandardUserDefaultsName(folder / "prefs");
        ResetStandardUserDefaults();
        InstallPlayerPrefs();
        SetURLTrustedCertificatesFile(server.CertificateFile());
        server.Handle("/HWStats.cgi", [](const RecordedRequest&, ServerConnection& connection)
                      { connection.SendResponse(200, "OK", ""); });
        settings.enabled = true;
        settings.endpoint = server.URL("/HWStats.cgi");
    }
    void TearDown() override
    {
        RunUntil([] { return GetActiveURLConnectionCount() == 0; }, 2.0);
        SetURLTrustedCertificatesFile("");
        ResetStandardUserDefaults();
        SetStandardUserDefaultsName("ardyn-player");
        SetupCommandLine(0, nullptr);
    }

    // Runs the request (if one was started) to its end and releases it.
    static void Finish(WWW* report)
    {
        if (report == nullptr)
            return;
        EXPECT_TRUE(RunUntil([report] { return WWW::IsDone(report); }));
        EXPECT_EQ(report->GetError(), nullptr) << report->GetError();
        WWW::Release(report);
    }

    FilesTestFolder folder;
    LoopbackHttpServer server{true};
    HardwareReportSettings settings;
};

TEST_F(HardwareReportTest, OneReportIsSentAndTheDoneMarkerBlocksTheNext)
{
    WWW* report = StartHardwareReport(settings, SampleFacts());
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(GetBoolPreference("StatsDone", false)) << "marked before anything is sent";
    Finish(report);
    ASSERT_EQ(server.RequestCount(), 1u);
    const RecordedRequest sent = server.Requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.Header("X-Ardyn-Version"), "4.5.2f1");
    EXPECT_EQ(sent.body, BuildHardwareReportBody(SampleFacts(), settings.key));

    // The marker survives a restart of the player.
    PlayerPrefs::Sync();
    ResetStandardUserDefaults();
    EXPECT_EQ(StartHardwareReport(settings, SampleFacts()), nullptr);
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(HardwareReportTest, NothingIsSentUnlessItIsWantedInteractivelyOverHttps)
{
    struct Case
    {
        bool enabled;
        const char* argument; // a command-line switch, or null
        bool plainEndpoint;
        const char* why;
    };
    const Case cases[] = {
        {false, nullptr, false, "the player setting is off"},
        {true, "-batchmode", false, "batch mode"},
        {true, "-automated", false, "automated mode"},
        {true, nullptr, true, "an http endpoint"},
    };
    LoopbackHttpServer plain;
    plain.Handle("/HWStats.cgi", [](const RecordedRequest&, ServerConnection& connection)
                 { connection.SendResponse(200, "OK", ""); });
    for (const Case& c : cases)
    {
        const char* arguments[] = {"ardyn-player", c.argument};
        SetupCommandLine(c.argument != nullptr ? 2 : 1, arguments);
        HardwareReportSettings tried = settings;
        tried.enabled = c.enabled;
        if (c.plainEndpoint)
            tried.endpoint = plain.URL("/HWStats.cgi");
        WWW* report = StartHardwareReport(tried, SampleFacts());
        EXPECT_EQ(report, nullptr) << c.why;
        Finish(report);
        EXPECT_EQ(PlayerPrefs::GetString("StatsDone", "unset"), "unset") << c.why;
    }
    SetupCommandLine(0, nullptr);
    RunUntil([] { return false; }, 0.05);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_EQ(plain.RequestCount(), 0u);
}
} // namespace
