#pragma once

// The URL loading the host's web requests are written against: one HTTP(S)
// transfer per connection, started at once and driven by the run loop. Every
// callback arrives on the thread that calls PollURLConnections, between
// frames. Only http and https are spoken, redirects are followed (never to
// another scheme) and server certificates are always verified.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct URLRequest
{
    // "GET" or "POST"; a POST sends the body.
    std::string method = "GET";
    std::string url;
    std::map<std::string, std::string> headers;
    std::vector<uint8_t> body;
    // The transfer fails when it makes no progress for this long.
    double timeoutSeconds = 60.0;
};

struct URLResponse
{
    int statusCode = 0;
    // The final response's header fields, in the order they arrived.
    std::vector<std::pair<std::string, std::string>> headers;
    // -1 when the server did not say.
    int64_t expectedContentLength = -1;
};

struct URLAuthenticationChallenge
{
    // Of the address that asked: after a redirect it may not be the request's.
    std::string scheme;
    std::string host;
    // How many challenges of this connection were answered before.
    int previousFailureCount = 0;
};

class URLConnection;

class URLConnectionDelegate
{
public:
    virtual ~URLConnectionDelegate() {}

    virtual void DidReceiveResponse(URLConnection& connection, const URLResponse& response) = 0;
    virtual void DidReceiveData(URLConnection& connection, const uint8_t* data, size_t length) = 0;
    // The last callback of a failed transfer; the connection is gone afterwards.
    virtual void DidFailWithError(URLConnection& connection, const std::string& description) = 0;
    // The last callback of a complete transfer; the connection is gone afterwards.
    virtual void DidFinishLoading(URLConnection& connection) = 0;
    virtual void DidSendBodyData(URLConnection& connection, uint64_t totalWritten, uint64_t totalExpected) {}
    // A server asked for credentials (HTTP Basic). True answers with user and
    // password; false cancels the challenge, and the server's refusal arrives
    // as the response.
    virtual bool DidReceiveAuthenticationChallenge(URLConnection& connection,
                                                   const URLAuthenticationChallenge& challenge,
                                                   std::string& user, std::string& password)
    {
        return false;
    }
};

class URLConnection
{
public:
    // The connection lives until it finished, failed or was cancelled.
    static URLConnection* Start(const URLRequest& request, URLConnectionDelegate* delegate);

    // Stops the transfer; no callback arrives afterwards and the connection is
    // gone. Allowed inside the connection's own callbacks.
    void Cancel();

    const std::string& GetURL() const { return m_Request.url; }

    // Only the connection table makes and ends connections.
    URLConnection(const URLRequest& request, URLConnectionDelegate* delegate);
    ~URLConnection();

private:
    friend struct URLConnectionAccess;
    URLConnection(const URLConnection&) = delete;
    URLConnection& operator=(const URLConnection&) = delete;

    URLRequest m_Request;
    URLConnectionDelegate* m_Delegate;
    void* m_Handle;
    void* m_HeaderList;
    URLResponse m_Response;
    std::string m_User;
    std::string m_Password;
    double m_LastActivity;
    uint64_t m_LastDownloaded;
    uint64_t m_LastUploaded;
    int m_AnsweredChallenges;
    bool m_ResponseDelivered;
    bool m_Restart;
    bool m_Cancelled;
    bool m_InMulti;
    char m_ErrorBuffer[256];
};

// The run loop's step: moves every transfer on and delivers its callbacks.
// With a wait, blocks up to that long for network activity first.
void PollURLConnections(int waitMilliseconds = 0);
int GetActiveURLConnectionCount();

// Certificates trusted instead of the system's store (a file of PEM
// certificates); empty restores the system's store.
void SetURLTrustedCertificatesFile(const std::string& path);

// The standard reason phrase of an HTTP status ("Not Found"); empty for an unknown one.
const char* GetHTTPStatusText(int statusCode);

struct URLParts
{
    std::string scheme;
    std::string user;
    std::string password;
    std::string host;
    std::string port;
    std::string path;
    std::string query;
    std::string fragment;
};

// False when the text is not an absolute URL.
bool ParseURL(const std::string& url, URLParts& parts);
// The URL with its user name and password left out; the text unchanged when it
// cannot be parsed.
std::string RemoveURLCredentials(const std::string& url);
