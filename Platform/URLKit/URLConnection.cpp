#include "Platform/URLKit/URLConnection.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

namespace
{
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct ConnectionTable
{
    CURLM* multi = nullptr;
    std::vector<URLConnection*> connections;
    std::string trustedCertificates;
};

std::once_flag gTableOnce;
bool gTableCreated = false;

// libcurl is set up by the first connection; a player that makes none never loads it.
ConnectionTable& GetTable()
{
    static ConnectionTable table;
    std::call_once(gTableOnce,
                   []
                   {
                       curl_global_init(CURL_GLOBAL_DEFAULT);
                       table.multi = curl_multi_init();
                       gTableCreated = true;
                   });
    return table;
}

bool EqualsIgnoreCase(const std::string& a, const char* b)
{
    return CompareIgnoreCase(a.c_str(), b) == 0;
}

std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
        ++begin;
    while (end > begin &&
           (text[end - 1] == ' ' || text[end - 1] == '\t' || text[end - 1] == '\r' || text[end - 1] == '\n'))
        --end;
    return text.substr(begin, end - begin);
}
} // namespace

// The curl callbacks and the poll reach the connection's internals through this.
struct URLConnectionAccess
{
    static CURL* Handle(URLConnection& c) { return static_cast<CURL*>(c.m_Handle); }

    static void Touch(URLConnection& c) { c.m_LastActivity = Now(); }

    static const std::string* FindHeader(const URLConnection& c, const char* name)
    {
        for (const auto& header : c.m_Response.headers)
            if (EqualsIgnoreCase(header.first, name))
                return &header.second;
        return nullptr;
    }

    // Whether curl goes on to another response after this one.
    static bool IsIntermediate(URLConnection& c, int status)
    {
        if (status >= 100 && status < 200)
            return true;
        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        return redirect && FindHeader(c, "Location") != nullptr;
    }

    static bool AskForCredentials(URLConnection& c)
    {
        const std::string* authenticate = FindHeader(c, "WWW-Authenticate");
        if (authenticate == nullptr || CompareIgnoreCase(authenticate->substr(0, 5).c_str(), "basic") != 0)
            return false;
        URLAuthenticationChallenge challenge;
        char* effective = nullptr;
        curl_easy_getinfo(Handle(c), CURLINFO_EFFECTIVE_URL, &effective);
        URLParts parts;
        if (effective != nullptr && ParseURL(effective, parts))
        {
            challenge.scheme = parts.scheme;
            challenge.host = parts.host;
        }
        challenge.previousFailureCount = c.m_AnsweredChallenges;
        std::string user, password;
        if (!c.m_Delegate->DidReceiveAuthenticationChallenge(c, challenge, user, password) || c.m_Cancelled)
            return false;
        ++c.m_AnsweredChallenges;
        c.m_User = user;
        c.m_Password = password;
        c.m_Restart = true;
        return true;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user)
    {
        URLConnection& c = *static_cast<URLConnection*>(user);
        const size_t length = size * count;
        if (c.m_Cancelled)
            return 0;
        Touch(c);
        std::string line(data, length);
        if (line.compare(0, 5, "HTTP/") == 0)
        {
            // A new response begins (after a redirect, a continue or a challenge).
            c.m_Response = URLResponse();
            return length;
        }
        if (line != "\r\n" && line != "\n")
        {
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                c.m_Response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
            return length;
        }

        long status = 0;
        curl_easy_getinfo(Handle(c), CURLINFO_RESPONSE_CODE, &status);
        if (IsIntermediate(c, int(status)))
            return length;
        if (status == 401 && AskForCredentials(c))
            return length;
        c.m_Response.statusCode = int(status);
        curl_off_t contentLength = -1;
        curl_easy_getinfo(Handle(c), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
        c.m_Response.expectedContentLength = contentLength;
        c.m_ResponseDelivered = true;
        c.m_Delegate->DidReceiveResponse(c, c.m_Response);
        return c.m_Cancelled ? 0 : length;
    }

    static size_t OnData(char* data, size_t size, size_t count, void* user)
    {
        URLConnection& c = *static_cast<URLConnection*>(user);
        const size_t length = size * count;
        if (c.m_Cancelled)
            return 0;
        Touch(c);
        // The body of a challenge that is answered is not the caller's.
        if (c.m_Restart || !c.m_ResponseDelivered)
            return length;
        c.m_Delegate->DidReceiveData(c, reinterpret_cast<const uint8_t*>(data), length);
        return c.m_Cancelled ? 0 : length;
    }

    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                          curl_off_t uploaded)
    {
        URLConnection& c = *static_cast<URLConnection*>(user);
        if (c.m_Cancelled)
            return 1;
        if (uint64_t(downloaded) != c.m_LastDownloaded)
        {
            c.m_LastDownloaded = uint64_t(downloaded);
            Touch(c);
        }
        if (uint64_t(uploaded) != c.m_LastUploaded)
        {
            c.m_LastUploaded = uint64_t(uploaded);
            Touch(c);
            c.m_Delegate->DidSendBodyData(c, uint64_t(uploaded), uint64_t(uploadTotal));
        }
        return c.m_Cancelled ? 1 : 0;
    }

    static void Configure(URLConnection& c)
    {
        CURL* handle = Handle(c);
        const URLRequest& request = c.m_Request;
        curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(handle, CURLOPT_PRIVATE, &c);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
        // Credentials never travel to another host after a redirect.
        curl_easy_setopt(handle, CURLOPT_UNRESTRICTED_AUTH, 0L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        const std::string& trusted = GetTable().trustedCertificates;
        if (!trusted.empty())
            curl_easy_setopt(handle, CURLOPT_CAINFO, trusted.c_str());
        const long timeoutMs = long(std::max(request.timeoutSeconds, 0.001) * 1000.0);
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, c.m_ErrorBuffer);
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, &c);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnData);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &c);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &c);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

        curl_slist* list = nullptr;
        for (const auto& header : request.headers)
        {
            // curl states the body length itself.
            if (EqualsIgnoreCase(header.first, "Content-Length"))
                continue;
            list = curl_slist_append(list, (header.first + ": " + header.second).c_str());
        }
        // Bodies are sent at once, without waiting for a "100 Continue".
        list = curl_slist_append(list, "Expect:");
        c.m_HeaderList = list;
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, list);

        if (request.method == "POST")
        {
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS,
                             reinterpret_cast<const char*>(request.body.data()));
        }
        else
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }

    static void Restart(URLConnection& c)
    {
        CURL* handle = Handle(c);
        curl_multi_remove_handle(GetTable().multi, handle);
        c.m_Restart = false;
        c.m_Response = URLResponse();
        c.m_LastDownloaded = 0;
        c.m_LastUploaded = 0;
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(handle, CURLOPT_USERNAME, c.m_User.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, c.m_Password.c_str());
        Touch(c);
        curl_multi_add_handle(GetTable().multi, handle);
    }

    static void Destroy(URLConnection* c)
    {
        ConnectionTable& table = GetTable();
        table.connections.erase(std::remove(table.connections.begin(), table.connections.end(), c),
                                table.connections.end());
        ARDYN_DELETE(c, kMemCurlId);
    }

    static void Complete(URLConnection& c, CURLcode result)
    {
        if (c.m_Cancelled)
            return;
        if (result == CURLE_OK && c.m_Restart)
        {
            Restart(c);
            return;
        }
        URLConnection* connection = &c;
        curl_multi_remove_handle(GetTable().multi, Handle(c));
        c.m_InMulti = false;
        if (result == CURLE_OK)
            c.m_Delegate->DidFinishLoading(c);
        else
        {
            std::string text = c.m_ErrorBuffer[0] != '\0' ? c.m_ErrorBuffer : curl_easy_strerror(result);
            c.m_Delegate->DidFailWithError(c, text);
        }
        Destroy(connection);
    }

    static void CheckTimeout(URLConnection& c, double now)
    {
        if (c.m_Cancelled || now - c.m_LastActivity <= c.m_Request.timeoutSeconds)
            return;
        curl_multi_remove_handle(GetTable().multi, Handle(c));
        c.m_InMulti = false;
        c.m_Delegate->DidFailWithError(c, "The request timed out.");
        Destroy(&c);
    }

    static bool IsCancelled(const URLConnection& c) { return c.m_Cancelled; }
};

URLConnection::URLConnection(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_Request(request), m_Delegate(delegate), m_Handle(curl_easy_init()), m_HeaderList(nullptr),
      m_LastActivity(Now()), m_LastDownloaded(0), m_LastUploaded(0), m_AnsweredChallenges(0),
      m_ResponseDelivered(false), m_Restart(false), m_Cancelled(false), m_InMulti(false)
{
    m_ErrorBuffer[0] = '\0';
}

URLConnection::~URLConnection()
{
    if (m_InMulti)
        curl_multi_remove_handle(GetTable().multi, static_cast<CURL*>(m_Handle));
    curl_easy_cleanup(static_cast<CURL*>(m_Handle));
    curl_slist_free_all(static_cast<curl_slist*>(m_HeaderList));
}

URLConnection* URLConnection::Start(const URLRequest& request, URLConnectionDelegate* delegate)
{
    ConnectionTable& table = GetTable();
    URLConnection* connection = ARDYN_NEW(URLConnection, kMemCurlId)(request, delegate);
    URLConnectionAccess::Configure(*connection);
    curl_multi_add_handle(table.multi, static_cast<CURL*>(connection->m_Handle));
    connection->m_InMulti = true;
    table.connections.push_back(connection);
    return connection;
}

// While the poll runs, a cancelled connection is only marked: curl may still
// be inside one of its callbacks. The poll removes it afterwards.
static int gPollDepth = 0;

void URLConnection::Cancel()
{
    if (m_Cancelled)
        return;
    m_Cancelled = true;
    if (gPollDepth == 0)
        URLConnectionAccess::Destroy(this);
}

void PollURLConnections(int waitMilliseconds)
{
    if (!gTableCreated)
        return;
    ConnectionTable& table = GetTable();
    if (table.connections.empty())
        return;
    ++gPollDepth;
    if (waitMilliseconds > 0)
        curl_multi_poll(table.multi, nullptr, 0, waitMilliseconds, nullptr);
    int running = 0;
    curl_multi_perform(table.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(table.multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        URLConnection* connection = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection);
        if (connection != nullptr)
            URLConnectionAccess::Complete(*connection, message->data.result);
    }
    const double now = Now();
    const std::vector<URLConnection*> snapshot = table.connections;
    for (URLConnection* connection : snapshot)
    {
        if (std::find(table.connections.begin(), table.connections.end(), connection) !=
            table.connections.end())
            URLConnectionAccess::CheckTimeout(*connection, now);
    }
    --gPollDepth;
    const std::vector<URLConnection*> remaining = table.connections;
    for (URLConnection* connection : remaining)
    {
        if (URLConnectionAccess::IsCancelled(*connection))
            URLConnectionAccess::Destroy(connection);
    }
}

int GetActiveURLConnectionCount()
{
    return gTableCreated ? int(GetTable().connections.size()) : 0;
}

void SetURLTrustedCertificatesFile(const std::string& path)
{
    GetTable().trustedCertificates = path;
}

const char* GetHTTPStatusText(int statusCode)
{
    switch (statusCode)
    {
    case 100:
        return "Continue";
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 203:
        return "Non-Authoritative Information";
    case 204:
        return "No Content";
    case 205:
        return "Reset Content";
    case 206:
        return "Partial Content";
    case 300:
        return "Multiple Choices";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 305:
        return "Use Proxy";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 402:
        return "Payment Required";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 407:
        return "Proxy Authentication Required";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 416:
        return "Range Not Satisfiable";
    case 417:
        return "Expectation Failed";
    case 422:
        return "Unprocessable Content";
    case 426:
        return "Upgrade Required";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "";
    }
}

namespace
{
std::string GetPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, CURLU_URLDECODE) != CURLUE_OK || text == nullptr)
        return std::string();
    std::string result = text;
    curl_free(text);
    return result;
}
} // namespace

bool ParseURL(const std::string& text, URLParts& parts)
{
    CURLU* url = curl_url();
    const bool ok = curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    if (ok)
    {
        parts.scheme = GetPart(url, CURLUPART_SCHEME);
        parts.user = GetPart(url, CURLUPART_USER);
        parts.password = GetPart(url, CURLUPART_PASSWORD);
        parts.host = GetPart(url, CURLUPART_HOST);
        parts.port = GetPart(url, CURLUPART_PORT);
        parts.path = GetPart(url, CURLUPART_PATH);
        parts.query = GetPart(url, CURLUPART_QUERY);
        parts.fragment = GetPart(url, CURLUPART_FRAGMENT);
    }
    curl_url_cleanup(url);
    return ok;
}

std::string RemoveURLCredentials(const std::string& text)
{
    CURLU* url = curl_url();
    std::string result = text;
    if (curl_url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        curl_url_set(url, CURLUPART_USER, nullptr, 0);
        curl_url_set(url, CURLUPART_PASSWORD, nullptr, 0);
        char* rebuilt = nullptr;
        if (curl_url_get(url, CURLUPART_URL, &rebuilt, 0) == CURLUE_OK && rebuilt != nullptr)
        {
            result = rebuilt;
            curl_free(rebuilt);
        }
    }
    curl_url_cleanup(url);
    return result;
}
