#include "Classes/Ardyn/WWWConnection.h"
#include "Runtime/Serialize/WWW.h"
#include "Tests/Web/LoopbackHttpServer.h"
#include "Tests/Web/WebTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// "Basic " and the base64 of "user:secret".
const char kGoodAuthorization[] = "Basic dXNlcjpzZWNyZXQ=";

class WWWCredentialsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("no_proxy", "127.0.0.1", 1);
        InstallPlatformWWW();
        SetWebRequestTimeout(5.0);
        SetURLTrustedCertificatesFile(secure.CertificateFile());
        for (LoopbackHttpServer* server : {&secure, &plain})
        {
            server->Handle("/secret",
                           [](const RecordedRequest& request, ServerConnection& connection)
                           {
                               if (request.Header("Authorization") == kGoodAuthorization)
                                   connection.SendResponse(200, "OK", "the secret");
                               else
                                   connection.SendResponse(401, "Unauthorized", "who are you",
                                                           {{"WWW-Authenticate", "Basic realm=\"test\""}});
                           });
        }
    }
    void TearDown() override
    {
        SetURLTrustedCertificatesFile("");
        RunUntil([] { return GetActiveURLConnectionCount() == 0; }, 2.0);
    }

    // The URL of the server's page with the user part written in.
    static std::string WithUser(LoopbackHttpServer& server, const std::string& user)
    {
        std::string url = server.URL("/secret");
        const size_t hostStart = url.find("://") + 3;
        return url.insert(hostStart, user + "@");
    }

    static WWW* Fetch(const std::string& url)
    {
        WWW* request = WWW::Create(url.c_str(), nullptr, -1, {});
        EXPECT_TRUE(RunUntil([request] { return WWW::IsDone(request); }));
        return request;
    }

    LoopbackHttpServer secure{true};
    LoopbackHttpServer plain{false};
};

TEST_F(WWWCredentialsTest, TheFirstChallengeIsAnsweredWithTheURLsUserAndPassword)
{
    WWW* request = Fetch(WithUser(secure, "user:secret"));
    EXPECT_EQ(request->GetError(), nullptr) << request->GetError();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(request->GetData()), request->GetSize()),
              "the secret");
    EXPECT_EQ(std::string(request->GetUrl()), secure.URL("/secret"));
    const std::vector<RecordedRequest> sent = secure.Requests();
    ASSERT_EQ(sent.size(), 2u);
    // The first request goes out without them; only the challenge gets them.
    EXPECT_FALSE(sent[0].HasHeader("Authorization"));
    EXPECT_EQ(sent[1].Header("Authorization"), kGoodAuthorization);
    WWW::Release(request);
}

TEST_F(WWWCredentialsTest, CredentialsThatAreRefusedOnceAreNotTriedAgain)
{
    WWW* request = Fetch(WithUser(secure, "user:wrong"));
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "401: Unauthorized");
    EXPECT_EQ(secure.RequestCount(), 2u);
    WWW::Release(request);
}

TEST_F(WWWCredentialsTest, ChallengesAreAnsweredOnlyOverHttpsAndOnlyWithAPassword)
{
    struct Case
    {
        LoopbackHttpServer* server;
        const char* user;
        const char* why;
    };
    const Case cases[] = {
        {&plain, "user:secret", "over plain http the password would travel in the clear"},
        {&secure, "user", "a user without a password"},
        {&secure, "user:", "an empty password"},
    };
    for (const Case& c : cases)
    {
        const size_t before = c.server->RequestCount();
        WWW* request = Fetch(WithUser(*c.server, c.user));
        ASSERT_NE(request->GetError(), nullptr) << c.why;
        EXPECT_STREQ(request->GetError(), "401: Unauthorized") << c.why;
        const std::vector<RecordedRequest> sent = c.server->Requests();
        ASSERT_EQ(sent.size(), before + 1) << c.why;
        EXPECT_FALSE(sent.back().HasHeader("Authorization")) << c.why;
        WWW::Release(request);
    }
}

TEST_F(WWWCredentialsTest, ARedirectToAnotherHostGetsNoCredentials)
{
    // "localhost" is another host name for the same loopback server.
    const std::string elsewhere = "https://localhost:" + secure.HostAndPort().substr(10) + "/secret";
    secure.Handle("/moved",
                  [elsewhere](const RecordedRequest&, ServerConnection& connection) {
                      connection.SendResponse(302, "Found", "", {{"Location", elsewhere}});
                  });
    std::string url = secure.URL("/moved");
    url.insert(url.find("://") + 3, "user:secret@");
    WWW* request = Fetch(url);
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "401: Unauthorized");
    ASSERT_EQ(secure.RequestCount(), 2u);
    EXPECT_EQ(secure.Requests()[1].Header("Host"), elsewhere.substr(8, elsewhere.find('/', 8) - 8));
    for (const RecordedRequest& sent : secure.Requests())
        EXPECT_FALSE(sent.HasHeader("Authorization")) << sent.target;
    WWW::Release(request);
}

TEST_F(WWWCredentialsTest, AServerWhoseCertificateIsNotTrustedIsRefused)
{
    // Trusted is only the other server's certificate.
    LoopbackHttpServer stranger(true);
    stranger.Handle("/page", [](const RecordedRequest&, ServerConnection& connection)
                    { connection.SendResponse(200, "OK", "should not arrive"); });
    WWW* request = Fetch(stranger.URL("/page"));
    EXPECT_NE(request->GetError(), nullptr);
    EXPECT_EQ(request->GetSize(), 0);
    EXPECT_EQ(stranger.RequestCount(), 0u);
    WWW::Release(request);
}
} // namespace
