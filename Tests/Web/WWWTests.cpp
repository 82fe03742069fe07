#include "Classes/Ardyn/WWWConnection.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Serialize/WWW.h"
#include "Tests/Web/LoopbackHttpServer.h"
#include "Tests/Web/WebTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
struct ReleaseWWW
{
    void operator()(WWW* request) const
    {
        if (request != nullptr)
            WWW::Release(request);
    }
};
typedef std::unique_ptr<WWW, ReleaseWWW> Request;

class WWWTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy of the environment must not stand between the test and its server.
        setenv("no_proxy", "127.0.0.1", 1);
        InstallPlatformWWW();
        SetWebRequestTimeout(5.0);
    }
    void TearDown() override
    {
        SetWebRequestTimeout(60.0);
        SetURLTrustedCertificatesFile("");
        RunUntil([] { return GetActiveURLConnectionCount() == 0; }, 2.0);
    }

    static Request Get(const std::string& url, const WWWHeaders& headers = {})
    {
        return Request(WWW::Create(url.c_str(), nullptr, -1, headers));
    }
    static Request Post(const std::string& url, const std::string& body, const WWWHeaders& headers = {})
    {
        return Request(WWW::Create(url.c_str(), body.data(), int(body.size()), headers));
    }
    static bool Finish(WWW* request)
    {
        return RunUntil([request] { return WWW::IsDone(request); });
    }
    static std::string Body(WWW* request)
    {
        const uint8_t* data = request->GetData();
        return data == nullptr ? std::string()
                               : std::string(reinterpret_cast<const char*>(data), request->GetSize());
    }

    // Handlers wait on these; the server (declared after them) is stopped first.
    Gate bodyGate;
    Gate stall;
    Gate more;
    LoopbackHttpServer server;
};

TEST_F(WWWTest, ADownloadDeliversStatusHeadersAndBody)
{
    server.Handle("/hello",
                  [](const RecordedRequest&, ServerConnection& connection) {
                      connection.SendResponse(200, "OK", "hello, world", {{"X-Served-By", "loopback"}});
                  });
    Request request = Get(server.URL("/hello"));
    ASSERT_TRUE(Finish(request.get()));
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Body(request.get()), "hello, world");
    EXPECT_TRUE(request->IsDataComplete());
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(request->GetType(), 1);
    const std::string headers = request->GetResponseHeaders();
    EXPECT_NE(headers.find("X-Served-By: loopback\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Content-Length: 12\n"), std::string::npos) << headers;
}

TEST_F(WWWTest, EveryHttpRequestCarriesTheEngineVersionAndTheCallersHeaders)
{
    server.Handle("/echo", [](const RecordedRequest&, ServerConnection& connection)
                  { connection.SendResponse(200, "OK", ""); });
    const WWWHeaders headers = {{"X-Ardyn-Version", "1.0"}, {"X-Game", "soccer"}};
    Request request = Get(server.URL("/echo"), headers);
    ASSERT_TRUE(Finish(request.get()));
    ASSERT_EQ(server.RequestCount(), 1u);
    const RecordedRequest sent = server.Requests()[0];
    EXPECT_EQ(sent.method, "GET");
    // The caller's value is replaced, never sent twice.
    EXPECT_EQ(sent.Header("X-Ardyn-Version"), "4.5.2f1");
    int versions = 0;
    for (const auto& header : sent.headers)
        versions += header.first == "X-Ardyn-Version";
    EXPECT_EQ(versions, 1);
    EXPECT_EQ(sent.Header("X-Game"), "soccer");
}

TEST_F(WWWTest, HeadersWithLineBreaksAreRefused)
{
    server.Handle("/echo", [](const RecordedRequest&, ServerConnection& connection)
                  { connection.SendResponse(200, "OK", ""); });
    const WWWHeaders headers = {{"X-Good", "fine"},
                                {"X-Bad", "value\r\nX-Injected: yes"},
                                {"X-Also-Bad", "line\nX-Injected: yes"},
                                {"X-Broken\r\nX-Injected", "yes"}};
    Request request = Get(server.URL("/echo"), headers);
    ASSERT_TRUE(Finish(request.get()));
    ASSERT_EQ(server.RequestCount(), 1u);
    const RecordedRequest sent = server.Requests()[0];
    EXPECT_EQ(sent.Header("X-Good"), "fine");
    EXPECT_FALSE(sent.HasHeader("X-Bad"));
    EXPECT_FALSE(sent.HasHeader("X-Also-Bad"));
    EXPECT_FALSE(sent.HasHeader("X-Injected"));
}

TEST_F(WWWTest, APostSendsItsBodyAndAnEmptyPostIsAGet)
{
    server.Handle("/form", [](const RecordedRequest&, ServerConnection& connection)
                  { connection.SendResponse(200, "OK", "thanks"); });
    Request post = Post(server.URL("/form"), "a=1&b=2",
                        {{"Content-Type", "application/x-www-form-urlencoded"}, {"Content-Length", "999"}});
    Request empty = Post(server.URL("/form"), "");
    ASSERT_TRUE(Finish(post.get()));
    ASSERT_TRUE(Finish(empty.get()));
    const std::vector<RecordedRequest> sent = server.Requests();
    ASSERT_EQ(sent.size(), 2u);
    const RecordedRequest& first = sent[0].method == "POST" ? sent[0] : sent[1];
    const RecordedRequest& second = sent[0].method == "POST" ? sent[1] : sent[0];
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.body, "a=1&b=2");
    EXPECT_EQ(first.Header("Content-Length"), "7");
    EXPECT_EQ(first.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(second.method, "GET");
    EXPECT_EQ(second.body, "");
    EXPECT_FLOAT_EQ(post->GetUploadProgress(), 1.0f);
}

TEST_F(WWWTest, AnErrorStatusEndsTheRequestAtTheResponseWithoutItsBody)
{
    struct Case
    {
        int status;
        const char* reason;
        const char* error;
    };
    const Case cases[] = {{404, "Not Found", "404: Not Found"},
                          {500, "Internal Server Error", "500: Internal Server Error"},
                          {403, "Forbidden", "403: Forbidden"}};
    for (const Case& c : cases)
    {
        server.Handle("/status",
                      [&](const RecordedRequest&, ServerConnection& connection)
                      {
                          connection.Send("HTTP/1.1 " + std::to_string(c.status) + " " + c.reason +
                                          "\r\nContent-Length: 100\r\n\r\n");
                          // The body waits until the test saw the request end at the response.
                          bodyGate.Wait(2.0);
                          connection.Send(std::string(100, 'x'));
                      });
        Request request = Get(server.URL("/status"));
        ASSERT_TRUE(RunUntil([&] { return request->IsRequestDone(); })) << c.status;
        bodyGate.Pass();
        ASSERT_NE(request->GetError(), nullptr);
        EXPECT_STREQ(request->GetError(), c.error);
        EXPECT_EQ(request->GetSize(), 0);
        EXPECT_EQ(request->GetData(), nullptr);
        EXPECT_FLOAT_EQ(request->GetUploadProgress(), 1.0f);
    }
}

TEST_F(WWWTest, FailedTransfersAreErrorsNeverSuccesses)
{
    server.Handle(
        "/truncated", [](const RecordedRequest&, ServerConnection& connection)
        { connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(10, 'x')); });
    server.Handle("/stalled",
                  [&](const RecordedRequest&, ServerConnection& connection)
                  {
                      connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" +
                                      std::string(10, 'x'));
                      stall.Wait(3.0);
                  });
    server.Handle("/to-file",
                  [](const RecordedRequest&, ServerConnection& connection) {
                      connection.SendResponse(302, "Found", "", {{"Location", "file:///etc/passwd"}});
                  });
    server.Handle("/loop",
                  [&](const RecordedRequest&, ServerConnection& connection) {
                      connection.SendResponse(302, "Found", "", {{"Location", "/loop"}});
                  });
    server.Handle("/nothing", [](const RecordedRequest&, ServerConnection&) {});

    struct Case
    {
        std::string url;
        const char* why;
    };
    const Case cases[] = {
        {server.URL("/truncated"), "the server closes in the middle of the body"},
        {server.URL("/stalled"), "the server stops sending"},
        {server.URL("/to-file"), "a redirect to a file URL"},
        {server.URL("/loop"), "a redirect loop"},
        {server.URL("/nothing"), "the server closes without a response"},
        {"file:///etc/hostname", "a file URL"},
        {"data:text/plain,hello", "a data URL"},
        {"ftp://127.0.0.1/file", "an ftp URL"},
    };
    SetWebRequestTimeout(0.3);
    for (const Case& c : cases)
    {
        Request request = Get(c.url);
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(Finish(request.get())) << c.why;
        EXPECT_NE(request->GetError(), nullptr) << c.why;
        EXPECT_NE(Body(request.get()), "/etc/passwd") << c.why;
    }
    stall.Pass();
    // No request ever left for the file URL the redirect named; the loop gave up.
    const std::vector<RecordedRequest> sent = server.Requests();
    int loops = 0;
    for (const RecordedRequest& r : sent)
        loops += r.target == "/loop";
    EXPECT_GT(loops, 1);
    EXPECT_LE(loops, 11);
}

TEST_F(WWWTest, ATimeoutNamesItself)
{
    server.Handle("/slow",
                  [&](const RecordedRequest&, ServerConnection& connection)
                  {
                      connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n");
                      stall.Wait(3.0);
                  });
    SetWebRequestTimeout(0.2);
    Request request = Get(server.URL("/slow"));
    ASSERT_TRUE(Finish(request.get()));
    stall.Pass();
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "The request timed out.");
}

TEST_F(WWWTest, RedirectsAreFollowedToTheFinalResponse)
{
    server.Handle(
        "/old",
        [](const RecordedRequest&, ServerConnection& connection) {
            connection.SendResponse(301, "Moved Permanently", "gone", {{"Location", "/new"}, {"X-Old", "1"}});
        });
    server.Handle("/new",
                  [](const RecordedRequest&, ServerConnection& connection) {
                      connection.SendResponse(200, "OK", "moved here", {{"X-New", "1"}});
                  });
    Request request = Get(server.URL("/old"));
    ASSERT_TRUE(Finish(request.get()));
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_EQ(Body(request.get()), "moved here");
    const std::string headers = request->GetResponseHeaders();
    EXPECT_NE(headers.find("X-New: 1"), std::string::npos);
    EXPECT_EQ(headers.find("X-Old"), std::string::npos);
}

TEST_F(WWWTest, WithoutAContentLengthProgressIsZeroUntilDone)
{
    server.Handle("/unsized",
                  [&](const RecordedRequest&, ServerConnection& connection)
                  {
                      connection.Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nfirst part ");
                      more.Wait(2.0);
                      connection.Send("second part");
                  });
    Request request = Get(server.URL("/unsized"));
    ASSERT_TRUE(RunUntil([&] { return request->GetPartialSize() > 0; }));
    EXPECT_FLOAT_EQ(request->GetProgress(), 0.0f);
    EXPECT_FALSE(request->IsDataComplete());
    EXPECT_EQ(request->GetEstimatedSize(), 0);
    more.Pass();
    ASSERT_TRUE(Finish(request.get()));
    EXPECT_EQ(request->GetError(), nullptr);
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_EQ(Body(request.get()), "first part second part");
}

TEST_F(WWWTest, WithAContentLengthProgressIsTheReceivedShare)
{
    server.Handle("/sized",
                  [&](const RecordedRequest&, ServerConnection& connection)
                  {
                      connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nabcd");
                      more.Wait(2.0);
                      connection.Send("efgh");
                  });
    Request request = Get(server.URL("/sized"));
    ASSERT_TRUE(RunUntil([&] { return request->GetPartialSize() == 4; }));
    EXPECT_FLOAT_EQ(request->GetProgress(), 0.5f);
    EXPECT_EQ(request->GetEstimatedSize(), 8);
    more.Pass();
    ASSERT_TRUE(Finish(request.get()));
    EXPECT_EQ(Body(request.get()), "abcdefgh");
}

TEST_F(WWWTest, ReleasingARunningRequestCancelsItsTransfer)
{
    server.Handle("/long",
                  [&](const RecordedRequest&, ServerConnection& connection)
                  {
                      connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nabc");
                      more.Wait(2.0);
                  });
    Request request = Get(server.URL("/long"));
    ASSERT_TRUE(RunUntil([&] { return request->GetPartialSize() > 0; }));
    EXPECT_EQ(GetActiveURLConnectionCount(), 1);
    request.reset();
    EXPECT_EQ(GetActiveURLConnectionCount(), 0);
    more.Pass();
}

TEST_F(WWWTest, CancelStopsTheTransferAtTheNextArrival)
{
    server.Handle("/long",
                  [&](const RecordedRequest&, ServerConnection& connection)
                  {
                      connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nabc");
                      more.Wait(2.0);
                      connection.Send("def");
                      more.Wait(2.0);
                  });
    Request request = Get(server.URL("/long"));
    ASSERT_TRUE(RunUntil([&] { return request->GetPartialSize() > 0; }));
    request->Cancel();
    EXPECT_EQ(GetActiveURLConnectionCount(), 1);
    more.Pass();
    ASSERT_TRUE(RunUntil([] { return GetActiveURLConnectionCount() == 0; }));
    EXPECT_EQ(Body(request.get()), "abcdef");
    EXPECT_FALSE(request->IsRequestDone());
    more.Pass();
}

TEST(WWWStandalone, TheETAIsTheRemainingBytesOverTheRateSinceTheStart)
{
    // Started just now: the elapsed time counts as 0.1 s, so 100 bytes make 1000 bytes/s.
    const double start = WWW::GetElapsedTime();
    EXPECT_NEAR(WWW::ComputeETA(100.0, 300.0, start), 0.2, 1e-6);
    EXPECT_EQ(WWW::ComputeETA(100.0, 0.0, start), 0.0);
    EXPECT_EQ(WWW::ComputeETA(500.0, 300.0, start), 0.0);
}

TEST(WWWStandalone, URLCredentialsAreLeftOutOfTheRequestedURL)
{
    struct Case
    {
        const char* given;
        const char* requested;
    };
    // Loopback addresses on a closed port: the requests go nowhere else.
    const Case cases[] = {
        {"https://user:secret@127.0.0.1:9/a/b.txt", "https://127.0.0.1:9/a/b.txt"},
        {"https://user:secret@127.0.0.1:9/a?x=1&y=2#top", "https://127.0.0.1:9/a?x=1&y=2#top"},
        {"https://user@127.0.0.1:9/", "https://127.0.0.1:9/"},
        {"http://127.0.0.1:9/plain?q", "http://127.0.0.1:9/plain?q"},
    };
    InstallPlatformWWW();
    for (const Case& c : cases)
    {
        Request request(WWW::Create(c.given, nullptr, -1, {}));
        EXPECT_STREQ(request->GetUrl(), c.requested);
    }
}
} // namespace
