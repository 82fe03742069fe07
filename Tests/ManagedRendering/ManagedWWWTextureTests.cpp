// WWW.texture from C#: the request downloads from a loopback HTTP server
// through the platform's connections, and each read of the texture makes a
// new engine texture from the bytes received so far.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Ardyn/WWWConnection.h"
#include "Runtime/Core/Image/ImageView.h"
#include "Runtime/Graphics/ImageLoading.h"
#include "Tests/ManagedRendering/RenderingCases.h"
#include "Tests/Web/LoopbackHttpServer.h"
#include "Tests/Web/WebTestSupport.h"

namespace
{
std::string RunWWWCase(const char* methodName, const char* argument = nullptr)
{
    return RunCase("WWWTextureCases", methodName, argument);
}

// Two pixels, red then blue, as PNG bytes.
std::string RedBluePNG()
{
    uint8_t pixels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::string png;
    EncodeImageToPNGString(ImageView(2, 1, 8, kTexFormatRGBA32, pixels), png);
    return png;
}

class ManagedWWWTexture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy of the environment must not stand between the test and its server.
        setenv("no_proxy", "127.0.0.1", 1);
        InstallPlatformWWW();
        SetWebRequestTimeout(5.0);
        server.Handle("/image.png", [](const RecordedRequest&, ServerConnection& connection)
                      { connection.SendResponse(200, "OK", RedBluePNG(), {{"Content-Type", "image/png"}}); });
        server.Handle("/notes.txt", [](const RecordedRequest&, ServerConnection& connection)
                      { connection.SendResponse(200, "OK", "no image here"); });
        server.Handle("/slow.png", [this](const RecordedRequest&, ServerConnection& connection)
                      {
                          stall.Wait();
                          connection.SendResponse(200, "OK", RedBluePNG());
                      });
    }
    void TearDown() override
    {
        stall.Pass();
        EXPECT_EQ(RunWWWCase("Finish"), "");
        RunUntil([] { return GetActiveURLConnectionCount() == 0; }, 2.0);
        SetWebRequestTimeout(60.0);
    }

    Gate stall;
    LoopbackHttpServer server;
};

TEST_F(ManagedWWWTexture, AFinishedDownloadGivesItsImageAndAnythingElseThePlaceholder)
{
    struct Case
    {
        const char* path;
        bool finish;
        int width, height;
        // Row 0's first and last pixel as RGBA, when the image is the download.
        std::vector<uint8_t> first, last;
    } cases[] = {
        {"/image.png", true, 2, 1, {255, 0, 0, 255}, {0, 0, 255, 255}},
        {"/notes.txt", true, 8, 8, {}, {}},
        // Read while the server still holds the response back.
        {"/slow.png", false, 8, 8, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(RunWWWCase("Request", server.URL(c.path).c_str()), "");
        if (c.finish)
            ASSERT_TRUE(RunUntil([] { return GetActiveURLConnectionCount() == 0; }));
        else
            ASSERT_TRUE(RunUntil([this] { return server.RequestCount() > 0; }));
        const std::string name = std::string("download ") + c.path;
        ASSERT_EQ(RunWWWCase("NameTexture", name.c_str()), "");
        Texture2D* texture = FindTexture(name);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        EXPECT_EQ(texture->GetDataHeight(), c.height);
        EXPECT_TRUE(texture->IsReadable());
        if (!c.first.empty())
        {
            std::vector<uint8_t> pixels(size_t(c.width * c.height * 4));
            ASSERT_TRUE(texture->GetPixels32(0, pixels.data()));
            EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), c.first);
            EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 4, pixels.end()), c.last);
        }
        if (!c.finish)
            stall.Pass();
        EXPECT_EQ(RunWWWCase("Finish"), "");
        RunUntil([] { return GetActiveURLConnectionCount() == 0; }, 2.0);
    }
}

TEST_F(ManagedWWWTexture, ADisposedRequestRaises)
{
    EXPECT_EQ(RunWWWCase("ADisposedRequestRaises"), "");
}
} // namespace
