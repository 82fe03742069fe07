/*
 * Runs HTTP requests on one shared curl multi handle and parses URLs with the same library. Start
 * configures an easy handle and enters the connection in the table; PollURLConnections then moves
 * the transfers on, and curl calls OnHeader, OnData and OnProgress from inside it, which pass the
 * news to the delegate. Completion, timeout and cancellation all end in Destroy, so a connection
 * pointer is dead once its last delegate call has returned. No lock guards the list of
 * connections: starting, cancelling and polling belong on one thread.
 */
#include "Platform/URLKit/URLConnection.h"

#include "Runtime/Core/LibraryFunctions.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtilities.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

namespace
{
// Seconds on the steady clock, so a change of the system's time can neither cause nor delay a
// timeout. Only differences between two values mean something.
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// libcurl (with its TLS, LDAP, Kerberos and other libraries, some thirty in
// all) is loaded at the first use instead of at every start of the player:
// most runs make no web request. Without it a request fails with a message.
struct CurlLibrary
{
    // The pointers below may be called only when this is true.
    bool loaded = false;
    CURLcode (*global_init)(long);
    CURLM* (*multi_init)();
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    // Variadic, as in curl: the compiler does not convert the last argument, so it must already
    // have the type the option expects. Hence 1L and curl_off_t in the calls below.
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    void (*slist_free_all)(curl_slist*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int);
    void (*free)(void*);
    CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int);
    void (*url_cleanup)(CURLU*);
    CURLU* (*url)();
};

const CurlLibrary& Curl()
{
    return LoadLibraryOnce<CurlLibrary>(
        "libcurl.so.4", "libcurl",
        [](LibraryFunctionBinder& bind, CurlLibrary& library)
        {
            bind(library.global_init, "curl_global_init");
            bind(library.multi_init, "curl_multi_init");
            bind(library.easy_getinfo, "curl_easy_getinfo");
            bind(library.easy_setopt, "curl_easy_setopt");
            bind(library.slist_append, "curl_slist_append");
            bind(library.multi_remove_handle, "curl_multi_remove_handle");
            bind(library.multi_add_handle, "curl_multi_add_handle");
            bind(library.easy_strerror, "curl_easy_strerror");
            bind(library.easy_init, "curl_easy_init");
            bind(library.easy_cleanup, "curl_easy_cleanup");
            bind(library.slist_free_all, "curl_slist_free_all");
            bind(library.multi_poll, "curl_multi_poll");
            bind(library.multi_perform, "curl_multi_perform");
            bind(library.multi_info_read, "curl_multi_info_read");
            bind(library.url_get, "curl_url_get");
            bind(library.free, "curl_free");
            bind(library.url_set, "curl_url_set");
            bind(library.url_cleanup, "curl_url_cleanup");
            bind(library.url, "curl_url");
        },
        "HTTP", "web requests fail");
}

struct ConnectionTable
{
    // Null when libcurl is not loaded or could not make the handle; Start and the poll both test
    // for it.
    CURLM* multi = nullptr;
    // Owns its entries: Destroy takes a connection out and deletes it in one step.
    std::vector<URLConnection*> connections;
    std::string trustedCertificates;
};

std::once_flag gTableOnce;
// Lets the poll and the count leave early without calling GetTable, whose first call would load
// libcurl.
bool gTableCreated = false;

// libcurl is set up by the first connection; a player that makes none never loads it.
ConnectionTable& GetTable()
{
    static ConnectionTable table;
    std::call_once(gTableOnce,
                   []
                   {
                       if (Curl().loaded)
                       {
                           Curl().global_init(CURL_GLOBAL_DEFAULT);
                           table.multi = Curl().multi_init();
                       }
                       // Set even when the load failed, so that the poll still reaches the waiting
                       // connections and tells their delegates.
                       gTableCreated = true;
                   });
    return table;
}

bool EqualsIgnoreCase(const std::string& a, const char* b)
{
    return CompareIgnoreCase(a.c_str(), b) == 0;
}

// Takes spaces and tabs off both ends, and line ends off the back only: " text/html\r\n" becomes
// "text/html". Both loops stop where begin meets end, so blank text gives an empty string.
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

    // Starts the idle period that CheckTimeout measures anew.
    static void Touch(URLConnection& c) { c.m_LastActivity = Now(); }

    // Finds the first header of that name, without regard to case as HTTP requires. The pointer
    // leads into m_Response and dies when the response is reset or gains another header.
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
        // Such responses are not shown to the delegate. A 302 with a Location is passed over,
        // while a 302 without one is final, as is a 304. Past the redirect limit curl fails the
        // transfer, so the delegate then gets an error instead of a response.
        if (status >= 100 && status < 200)
            return true;
        const bool redirect =
            status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
        return redirect && FindHeader(c, "Location") != nullptr;
    }

    // Returns true once the delegate has supplied a name and password. The current response then
    // runs to its end with its body dropped, and Complete sends the request again. If the scheme
    // is not Basic or the delegate declines, the 401 is delivered like any other response.
    static bool AskForCredentials(URLConnection& c)
    {
        const std::string* authenticate = FindHeader(c, "WWW-Authenticate");
        // Compares the first five characters without case, so "BASIC realm=x" matches; a shorter
        // value is compared whole.
        if (authenticate == nullptr || CompareIgnoreCase(authenticate->substr(0, 5).c_str(), "basic") != 0)
            return false;
        URLAuthenticationChallenge challenge;
        // After redirects this is the URL that really asked, which may name another host than the
        // request did. The string belongs to curl and must not be freed here.
        char* effective = nullptr;
        Curl().easy_getinfo(Handle(c), CURLINFO_EFFECTIVE_URL, &effective);
        URLParts parts;
        if (effective != nullptr && ParseURL(effective, parts))
        {
            challenge.scheme = parts.scheme;
            challenge.host = parts.host;
        }
        // 0 at the first challenge, 1 when a 401 comes back after one answer, so the delegate can
        // tell that its credentials did not help and stop.
        challenge.previousFailureCount = c.m_AnsweredChallenges;
        std::string user, password;
        if (!c.m_Delegate->DidReceiveAuthenticationChallenge(c, challenge, user, password) || c.m_Cancelled)
            return false;
        ++c.m_AnsweredChallenges;
        c.m_User = user;
        c.m_Password = password;
        // Only a mark: curl does not allow a handle to be taken out of the multi handle from
        // within a callback, so the restart waits for Complete.
        c.m_Restart = true;
        return true;
    }

    // Called by curl with one header line at a time, line end included and without a terminating
    // zero. Any return value other than the length aborts the transfer, which is how a cancel
    // takes effect here. The blank line after the headers is where the response is judged: passed
    // over, answered with credentials or delivered.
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
            // Splits at the first colon only, so "X: a:b" gives "X" and "a:b". A line without a
            // colon is skipped but still counts as consumed, or curl would abort.
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                c.m_Response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
            return length;
        }

        long status = 0;
        Curl().easy_getinfo(Handle(c), CURLINFO_RESPONSE_CODE, &status);
        if (IsIntermediate(c, int(status)))
            return length;
        if (status == 401 && AskForCredentials(c))
            return length;
        c.m_Response.statusCode = int(status);
        // Stays -1 when the server did not state a length.
        curl_off_t contentLength = -1;
        Curl().easy_getinfo(Handle(c), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &contentLength);
        c.m_Response.expectedContentLength = contentLength;
        // Opens the way for OnData, so the delegate gets the response before the first byte of its
        // body.
        c.m_ResponseDelivered = true;
        c.m_Delegate->DidReceiveResponse(c, c.m_Response);
        return c.m_Cancelled ? 0 : length;
    }

    // Passes the body on in pieces of whatever size curl has at hand; the bytes are valid only
    // during the call. Pieces that are dropped still count as activity.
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

    // curl calls this regularly even while nothing moves, so only a changed count touches the idle
    // clock; touching it at each call would keep a stalled request from timing out. A result other
    // than 0 aborts the transfer, which lets a cancel take effect without waiting for data.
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

    // Prepares the handle once, before it joins the multi handle. curl keeps the connection's
    // address for the callbacks, so the object must stay where it is until the handle is cleaned
    // up.
    static void Configure(URLConnection& c)
    {
        CURL* handle = Handle(c);
        const URLRequest& request = c.m_Request;
        Curl().easy_setopt(handle, CURLOPT_URL, request.url.c_str());
        // Leads the poll from a finished easy handle back to its connection.
        Curl().easy_setopt(handle, CURLOPT_PRIVATE, &c);
        // Keeps curl from using signals for its timeouts, which does not suit a process with
        // several threads.
        Curl().easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // Holds for the first URL, and the next option for redirects: one that leads to another
        // scheme, such as ftp, ends the transfer with an error.
        Curl().easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        Curl().easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        Curl().easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
        Curl().easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
        // Credentials never travel to another host after a redirect.
        Curl().easy_setopt(handle, CURLOPT_UNRESTRICTED_AUTH, 0L);
        Curl().easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 has curl match the certificate's name against the host, which the check of
        // the chain above does not cover.
        Curl().easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
        const std::string& trusted = GetTable().trustedCertificates;
        if (!trusted.empty())
            Curl().easy_setopt(handle, CURLOPT_CAINFO, trusted.c_str());
        // curl reads 0 as its own long default, so the floor turns a timeout of 0 into 1 ms; 2.5
        // seconds become 2500. This limit covers connecting alone, while CheckTimeout watches for
        // silence throughout the request.
        const long timeoutMs = long(std::max(request.timeoutSeconds, 0.001) * 1000.0);
        Curl().easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        // curl writes into this member, so it has to live as long as the handle does.
        Curl().easy_setopt(handle, CURLOPT_ERRORBUFFER, c.m_ErrorBuffer);
        Curl().easy_setopt(handle, CURLOPT_HEADERFUNCTION, &OnHeader);
        Curl().easy_setopt(handle, CURLOPT_HEADERDATA, &c);
        Curl().easy_setopt(handle, CURLOPT_WRITEFUNCTION, &OnData);
        Curl().easy_setopt(handle, CURLOPT_WRITEDATA, &c);
        Curl().easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        Curl().easy_setopt(handle, CURLOPT_XFERINFODATA, &c);
        // Without this curl does not call the progress function at all.
        Curl().easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

        curl_slist* list = nullptr;
        for (const auto& header : request.headers)
        {
            // curl states the body length itself.
            if (EqualsIgnoreCase(header.first, "Content-Length"))
                continue;
            list = Curl().slist_append(list, (header.first + ": " + header.second).c_str());
        }
        // Bodies are sent at once, without waiting for a "100 Continue".
        list = Curl().slist_append(list, "Expect:");
        // curl uses the list without copying it, so it is kept here until the destructor frees it.
        c.m_HeaderList = list;
        Curl().easy_setopt(handle, CURLOPT_HTTPHEADER, list);

        // POST is matched exactly; any other method is sent as a GET.
        if (request.method == "POST")
        {
            // Must come before the body: the next option copies this many bytes at once. Without a
            // size curl would measure the body as a C string and stop at its first zero byte.
            Curl().easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
            Curl().easy_setopt(handle, CURLOPT_COPYPOSTFIELDS,
                             reinterpret_cast<const char*>(request.body.data()));
        }
        else
            Curl().easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    }

    // Sends the request again on the same handle, whose options from Configure, the copied body
    // included, still hold. Removing and adding the handle is what makes curl start over. The
    // number of answered challenges is kept, since it tells the delegate of earlier attempts.
    static void Restart(URLConnection& c)
    {
        CURL* handle = Handle(c);
        Curl().multi_remove_handle(GetTable().multi, handle);
        c.m_Restart = false;
        c.m_Response = URLResponse();
        c.m_LastDownloaded = 0;
        c.m_LastUploaded = 0;
        Curl().easy_setopt(handle, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        Curl().easy_setopt(handle, CURLOPT_USERNAME, c.m_User.c_str());
        Curl().easy_setopt(handle, CURLOPT_PASSWORD, c.m_Password.c_str());
        // Gives the new attempt a full idle period of its own.
        Touch(c);
        Curl().multi_add_handle(GetTable().multi, handle);
    }

    // The destructor takes the handle out of the multi handle if it is still there. The caller
    // must not touch the connection afterwards.
    static void Destroy(URLConnection* c)
    {
        ConnectionTable& table = GetTable();
        table.connections.erase(std::remove(table.connections.begin(), table.connections.end(), c),
                                table.connections.end());
        ARDYN_DELETE(c, kMemCurlId);
    }

    // Handles the end of a transfer as curl reports it. A cancelled connection is left for the
    // sweep at the end of the poll, without a word to the delegate. A transfer that broke off
    // while a challenge's body was being read counts as failed and is not restarted.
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
        Curl().multi_remove_handle(GetTable().multi, Handle(c));
        // Keeps the destructor from removing the handle a second time.
        c.m_InMulti = false;
        if (result == CURLE_OK)
            c.m_Delegate->DidFinishLoading(c);
        else
        {
            // curl's own text for this transfer is the more precise one; the general text for the
            // code stands in when curl wrote none.
            std::string text = c.m_ErrorBuffer[0] != '\0' ? c.m_ErrorBuffer : Curl().easy_strerror(result);
            c.m_Delegate->DidFailWithError(c, text);
        }
        // A delegate that cancelled in the call above has only set the mark, because a poll is
        // running, so the connection is deleted once, here.
        Destroy(connection);
    }

    // Limits silence, not total time. With a timeout of 10 and the last activity at 100, the
    // request lives on at 110 and fails at the first check after it; a slow download that keeps
    // receiving bytes is not cut off.
    static void CheckTimeout(URLConnection& c, double now)
    {
        if (c.m_Cancelled || now - c.m_LastActivity <= c.m_Request.timeoutSeconds)
            return;
        Curl().multi_remove_handle(GetTable().multi, Handle(c));
        c.m_InMulti = false;
        c.m_Delegate->DidFailWithError(c, "The request timed out.");
        Destroy(&c);
    }

    static bool IsCancelled(const URLConnection& c) { return c.m_Cancelled; }

    // Ends a connection that never joined the multi handle, so there is nothing to remove. One
    // cancelled by another delegate in the same pass is deleted silently.
    static void FailUnavailable(URLConnection& c)
    {
        if (!c.m_Cancelled)
            c.m_Delegate->DidFailWithError(c, "HTTP is not available: libcurl could not be loaded.");
        Destroy(&c);
    }
};

URLConnection::URLConnection(const URLRequest& request, URLConnectionDelegate* delegate)
    : m_Request(request), m_Delegate(delegate), m_Handle(Curl().loaded ? Curl().easy_init() : nullptr), m_HeaderList(nullptr),
      m_LastActivity(Now()), m_LastDownloaded(0), m_LastUploaded(0), m_AnsweredChallenges(0),
      m_ResponseDelivered(false), m_Restart(false), m_Cancelled(false), m_InMulti(false)
{
    // An empty buffer tells Complete that curl left no text.
    m_ErrorBuffer[0] = '\0';
}

URLConnection::~URLConnection()
{
    // Configure runs only with a handle, so without one there is no header list to free either.
    if (m_Handle == nullptr)
        return;
    // The order matters: out of the multi handle first, then the cleanup, and last the list that
    // the handle refers to.
    if (m_InMulti)
        Curl().multi_remove_handle(GetTable().multi, static_cast<CURL*>(m_Handle));
    Curl().easy_cleanup(static_cast<CURL*>(m_Handle));
    Curl().slist_free_all(static_cast<curl_slist*>(m_HeaderList));
}

// Sends nothing yet and does not call the delegate; both happen in later polls. The table owns the
// connection returned, so the caller ends it with Cancel and does not delete it.
URLConnection* URLConnection::Start(const URLRequest& request, URLConnectionDelegate* delegate)
{
    // Comes first so that curl's global set-up is done before the constructor makes an easy
    // handle.
    ConnectionTable& table = GetTable();
    URLConnection* connection = ARDYN_NEW(URLConnection, kMemCurlId)(request, delegate);
    // Without the library the request fails at the next poll, as any
    // failed request does.
    if (connection->m_Handle == nullptr || table.multi == nullptr)
    {
        table.connections.push_back(connection);
        return connection;
    }
    URLConnectionAccess::Configure(*connection);
    Curl().multi_add_handle(table.multi, static_cast<CURL*>(connection->m_Handle));
    connection->m_InMulti = true;
    table.connections.push_back(connection);
    return connection;
}

// While the poll runs, a cancelled connection is only marked: curl may still
// be inside one of its callbacks. The poll removes it afterwards.
static int gPollDepth = 0;

// Outside a poll the connection is deleted before this returns, and the pointer is dead. During a
// poll the callbacks see the mark and abort the transfer, and a repeated call does nothing.
void URLConnection::Cancel()
{
    if (m_Cancelled)
        return;
    m_Cancelled = true;
    if (gPollDepth == 0)
        URLConnectionAccess::Destroy(this);
}

// One pass over all requests: wait, transfer, report the finished ones, check for timeouts, delete
// the cancelled ones. Delegates are called from in here and may start or cancel connections.
void PollURLConnections(int waitMilliseconds)
{
    if (!gTableCreated)
        return;
    ConnectionTable& table = GetTable();
    if (table.connections.empty())
        return;
    if (table.multi == nullptr)
    {
        // As for a timeout: a delegate that cancels while told is only marked.
        ++gPollDepth;
        // A copy, because each failure erases from the table and a delegate may start new
        // requests, which then wait for the next poll.
        const std::vector<URLConnection*> failed = table.connections;
        for (URLConnection* connection : failed)
        {
            if (std::find(table.connections.begin(), table.connections.end(), connection) !=
                table.connections.end())
                URLConnectionAccess::FailUnavailable(*connection);
        }
        --gPollDepth;
        return;
    }
    ++gPollDepth;
    // Returns early when a socket has something to do. With 0 or less the pass does not wait.
    if (waitMilliseconds > 0)
        Curl().multi_poll(table.multi, nullptr, 0, waitMilliseconds, nullptr);
    int running = 0;
    // The header, data and progress callbacks run inside this call.
    Curl().multi_perform(table.multi, &running);
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(table.multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        URLConnection* connection = nullptr;
        Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &connection);
        // The result goes by value: Complete removes the handle, after which curl's message may no
        // longer be read.
        if (connection != nullptr)
            URLConnectionAccess::Complete(*connection, message->data.result);
    }
    // Taken after the transfers, so that what arrived in this pass counts before silence is
    // measured.
    const double now = Now();
    // A copy again, with each entry looked up before use, since the delegates told of a timeout
    // can change the table.
    const std::vector<URLConnection*> snapshot = table.connections;
    for (URLConnection* connection : snapshot)
    {
        if (std::find(table.connections.begin(), table.connections.end(), connection) !=
            table.connections.end())
            URLConnectionAccess::CheckTimeout(*connection, now);
    }
    --gPollDepth;
    // The sweep for connections cancelled during this pass. curl is out of its callbacks by now,
    // so the destructor may remove their handles.
    const std::vector<URLConnection*> remaining = table.connections;
    for (URLConnection* connection : remaining)
    {
        if (URLConnectionAccess::IsCancelled(*connection))
            URLConnectionAccess::Destroy(connection);
    }
}

// A connection cancelled during a poll still counts until the sweep.
int GetActiveURLConnectionCount()
{
    return gTableCreated ? int(GetTable().connections.size()) : 0;
}

// Configure reads the path, so connections already started keep the setting they had. If no table
// exists yet, this call creates it and with it loads libcurl.
void SetURLTrustedCertificatesFile(const std::string& path)
{
    GetTable().trustedCertificates = path;
}

// Returns string literals, which the caller must not free. Codes without a case, such as 306 or
// 418, take the default.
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
// Returns the part with its percent escapes decoded: "a%20b" becomes "a b". A part that is absent
// and one that cannot be read both come back empty. Decoded parts are for reading, not for
// rebuilding a URL: "a%26b" and "a&b" look the same afterwards.
std::string GetPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (Curl().url_get(url, part, &text, CURLU_URLDECODE) != CURLUE_OK || text == nullptr)
        return std::string();
    std::string result = text;
    // The text was allocated by curl and has to go back through curl's own function.
    Curl().free(text);
    return result;
}
} // namespace

// Leaves parts untouched when it returns false, which also happens without libcurl. The port is
// filled in only if the URL states one.
bool ParseURL(const std::string& text, URLParts& parts)
{
    if (!Curl().loaded)
        return false;
    CURLU* url = Curl().url();
    // The flag admits schemes curl itself cannot transfer. Text without a scheme is still refused.
    const bool ok = Curl().url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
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
    Curl().url_cleanup(url);
    return ok;
}

// Text that curl cannot parse, and any text while libcurl is not loaded, comes back unchanged.
std::string RemoveURLCredentials(const std::string& text)
{
    if (!Curl().loaded)
        return text;
    CURLU* url = Curl().url();
    std::string result = text;
    if (Curl().url_set(url, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK)
    {
        // A null value removes the part. Name and password are separate parts, so both are
        // cleared: after the scheme, "user:pw@host/a" becomes "host/a".
        Curl().url_set(url, CURLUPART_USER, nullptr, 0);
        Curl().url_set(url, CURLUPART_PASSWORD, nullptr, 0);
        char* rebuilt = nullptr;
        // curl puts the URL together again from its parts, so the result can differ from the text
        // in more than the credentials, for example in the case of the scheme.
        if (Curl().url_get(url, CURLUPART_URL, &rebuilt, 0) == CURLUE_OK && rebuilt != nullptr)
        {
            result = rebuilt;
            Curl().free(rebuilt);
        }
    }
    Curl().url_cleanup(url);
    return result;
}
