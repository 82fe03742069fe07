/*
 * Carries one web request over a platform URL connection and shows its state through the WWW
 * interface. The iPhoneWWW constructor makes a delegate and starts the transfer; the connection
 * then calls the delegate, which writes progress, errors and completion into its owner and feeds
 * the web stream. The received bytes stay in the delegate, where the owner's getters read them.
 * m_Connection is set to null wherever a transfer ends, so Cleanup cancels only one that is still
 * under way.
 */
#include "Classes/Ardyn/WWWConnection.h"

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Streams/WebArchiveDecompressor.h"
#include "Runtime/Core/StringUtilities.h"

#include <algorithm>
#include <climits>

static double gWebRequestTimeout = 60.0;

void SetWebRequestTimeout(double seconds)
{
    gWebRequestTimeout = seconds;
}

// The first reservation of the receive buffer follows the announced length,
// but a server's claim never reserves more than this at once.
static const uint64_t kMaxInitialReservation = 16u << 20;

ArdynWWWConnectionDelegate::ArdynWWWConnectionDelegate(const char* url, iPhoneWWW* udata)
    : m_Owner(udata), m_Connection(nullptr), m_Status(0), m_EstimatedLength(0), m_RetryCount(0),
      m_ShouldAbort(false)
{
    const std::string given = url != nullptr ? url : "";
    URLParts parts;
    // A user and password in the URL are taken out of it and kept for an authentication challenge.
    // A URL that doesn't parse, or names no user, is requested as given.
    if (ParseURL(given, parts))
    {
        m_Host = parts.host;
        if (!parts.user.empty())
        {
            // The rebuilt URL keeps the query: without it another resource would be fetched.
            m_User = parts.user;
            m_Password = parts.password;
            m_URL = RemoveURLCredentials(given);
            return;
        }
    }
    m_URL = given;
}

ArdynWWWConnectionDelegate::~ArdynWWWConnectionDelegate()
{
    Cleanup();
}

void ArdynWWWConnectionDelegate::Start(const char* method, const WWWHeaders& headers, const void* body,
                                       size_t bodyLength)
{
    URLRequest request;
    request.method = method;
    request.url = m_URL;
    request.headers = headers;
    // Read when the request starts, so a new timeout affects later requests only.
    request.timeoutSeconds = gWebRequestTimeout;
    if (body != nullptr && bodyLength > 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(body);
        request.body.assign(bytes, bytes + bodyLength);
        // Written after the caller's headers are copied, so it replaces an entry of the same name.
        request.headers["Content-Length"] = FormatString("%d", int(bodyLength));
    }
    m_Connection = URLConnection::Start(request, this);
}

void ArdynWWWConnectionDelegate::Cleanup()
{
    if (m_Connection != nullptr)
    {
        // The connection reports to this delegate, so it is cancelled before the delegate goes
        // away.
        m_Connection->Cancel();
        m_Connection = nullptr;
    }
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(m_Data);
}

void ArdynWWWConnectionDelegate::DidReceiveResponse(URLConnection& connection, const URLResponse& response)
{
    std::string headerText;
    headerText.reserve(1024);
    for (const auto& header : response.headers)
        headerText += header.first + ": " + header.second + "\n";
    m_Status = response.statusCode;
    // 0 stands for an unknown length from here on, whether the response gave zero or a negative
    // number.
    m_EstimatedLength = response.expectedContentLength > 0 ? uint64_t(response.expectedContentLength) : 0;

    // Any status outside 200 to 299 ends the transfer as an error whose text starts like "404: ".
    // The lines below still run, so the headers of a refused request can be read.
    if (m_Status < 200 || m_Status > 299)
    {
        m_Owner->m_Done = true;
        m_Owner->m_TransferError = FormatString("%d: %s", m_Status, GetHTTPStatusText(m_Status));
        connection.Cancel();
        m_Connection = nullptr;
    }
    m_Owner->m_ResponseReceived = true;
    // The owner's field has 32 bits: a longer announcement is held at 4294967295 instead of
    // wrapping round to a small number.
    m_Owner->m_EstimatedLength = uint32_t(std::min<uint64_t>(m_EstimatedLength, UINT32_MAX));
    if (!headerText.empty())
        m_Owner->m_ResponseHeaderText = headerText;
}

void ArdynWWWConnectionDelegate::DidReceiveData(URLConnection& connection, const uint8_t* data, size_t length)
{
    {
        // Inserting may move the buffer, so it happens under the lock that LockPartialData gives
        // to readers.
        Mutex::AutoLock lock(m_Owner->m_PartialDataLock);
        // Reserves on the first block only: 1024 bytes for an unknown length, 5000 for an
        // announced 5000, and 16777216 for an announced 100 MB, after which the vector grows as
        // data arrives.
        if (m_Data.capacity() == 0)
            m_Data.reserve(
                m_EstimatedLength != 0 ? size_t(std::min(m_EstimatedLength, kMaxInitialReservation)) : 1024);
        m_Data.insert(m_Data.end(), data, data + length);
    }
    m_Owner->m_ETA = WWW::ComputeETA(double(m_Data.size()), double(m_EstimatedLength), m_Owner->m_StartTime);
    m_Owner->Feed(false);
    if (m_ShouldAbort)
    {
        connection.Cancel();
        m_Connection = nullptr;
    }
}

void ArdynWWWConnectionDelegate::DidFailWithError(URLConnection& connection, const std::string& description)
{
    m_Connection = nullptr;
    m_Owner->m_Done = true;
    m_Owner->m_TransferError = description;
    // The final feed tells the web stream that no more bytes will come, after a failure as after
    // success. The done flag and the error are already set by then.
    m_Owner->Feed(true);
}

void ArdynWWWConnectionDelegate::DidFinishLoading(URLConnection& connection)
{
    m_Connection = nullptr;
    m_Owner->m_Done = true;
    m_Owner->Feed(true);
}

void ArdynWWWConnectionDelegate::DidSendBodyData(URLConnection& connection, uint64_t totalWritten,
                                                 uint64_t totalExpected)
{
    // A total of zero is skipped, as it would divide by zero; 50 of 200 bytes gives 0.25.
    if (totalExpected != 0)
        m_Owner->m_UploadProgress = double(float(totalWritten) / float(totalExpected));
}

bool ArdynWWWConnectionDelegate::DidReceiveAuthenticationChallenge(
    URLConnection& connection, const URLAuthenticationChallenge& challenge, std::string& user,
    std::string& password)
{
    // The old count is 0 at the first challenge and 1 at the second, so the stored pair is offered
    // at most once and a rejected one is not sent again.
    const int previous = m_RetryCount++;
    // The pair goes only to the host it was given for, and only encrypted.
    if (previous < 1 && !m_User.empty() && !m_Password.empty() && challenge.scheme == "https" &&
        challenge.host == m_Host)
    {
        user = m_User;
        password = m_Password;
        return true;
    }
    return false;
}

iPhoneWWW::iPhoneWWW(const char* url, const void* postData, int postLength, const WWWHeaders& headers,
                     bool cached, int cacheVersion, uint32_t expectedCRC)
    : WWW(cached, cacheVersion, expectedCRC), m_Delegate(nullptr), m_StartTime(WWW::GetElapsedTime()),
      m_ETA(0.0), m_UploadProgress(0.0), m_EstimatedLength(0), m_Done(false), m_ResponseReceived(false)
{
    // Made in the body, after the members are initialised, because the delegate's callbacks write
    // to them.
    m_Delegate = ARDYN_NEW(ArdynWWWConnectionDelegate, kMemNetworkId)(url, this);
    if (postData != nullptr && postLength > 0)
        m_Delegate->Start("POST", headers, postData, size_t(postLength));
    else
        m_Delegate->Start("GET", headers, nullptr, 0);
}

iPhoneWWW::~iPhoneWWW()
{
    // Deleting the delegate cancels a running transfer and frees the received bytes, so pointers
    // from GetData end here.
    ARDYN_DELETE(m_Delegate, kMemNetworkId);
}

const uint8_t* iPhoneWWW::GetData()
{
    return GetPartialData();
}

const uint8_t* iPhoneWWW::GetPartialData() const
{
    const std::vector<uint8_t>& data = m_Delegate->GetData();
    // The pointer holds only until more data moves the buffer; hold the partial-data lock while
    // using it during a transfer.
    return data.empty() ? nullptr : data.data();
}

int32_t iPhoneWWW::GetSize()
{
    return GetPartialSize();
}

int32_t iPhoneWWW::GetPartialSize() const
{
    return int32_t(std::min<size_t>(m_Delegate->GetData().size(), INT32_MAX));
}

double iPhoneWWW::GetETA() const
{
    return m_Done ? 0.0 : m_ETA;
}

void iPhoneWWW::LockPartialData()
{
    m_PartialDataLock.Lock();
}

void iPhoneWWW::UnlockPartialData()
{
    m_PartialDataLock.Unlock();
}

void iPhoneWWW::Cancel()
{
    // Only raises a flag. The delegate acts on it when the next block arrives, after storing and
    // feeding that block.
    if (!m_Done)
        m_Delegate->SetShouldAbort(true);
}

float iPhoneWWW::GetProgress() const
{
    if (m_Done)
        return 1.0f;
    // With an unknown length the progress stays 0 until it jumps to 1 at the end.
    if (m_EstimatedLength == 0)
        return 0.0f;
    return float(m_Delegate->GetData().size()) / float(m_EstimatedLength);
}

float iPhoneWWW::GetUploadProgress() const
{
    // A response means the sending is over, so this also reaches 1 for a GET, which has no body to
    // report on.
    return m_ResponseReceived ? 1.0f : float(m_UploadProgress);
}

const char* iPhoneWWW::GetError()
{
    // The transfer's own error takes precedence over the base class's.
    if (!m_TransferError.empty())
        return m_TransferError.c_str();
    return WWW::GetError();
}

const char* iPhoneWWW::GetUrl() const
{
    return m_Delegate->GetURL().c_str();
}

std::string iPhoneWWW::GetResponseHeaders()
{
    return m_ResponseHeaderText;
}

bool iPhoneWWW::IsDataComplete() const
{
    return m_Done;
}

bool iPhoneWWW::IsRequestDone() const
{
    return m_Done;
}

void iPhoneWWW::StopStream()
{
    if (WebArchiveDecompressor* stream = GetWebStream())
        stream->WaitAndUpdate();
}

void iPhoneWWW::Feed(bool downloadComplete)
{
    FeedWebStream(downloadComplete);
}

int32_t iPhoneWWW::GetEstimatedSize() const
{
    // The announced length comes first, then the size from the web stream's header once that is
    // parsed; 0 means neither is known.
    if (m_EstimatedLength != 0)
        return int32_t(std::min<uint32_t>(m_EstimatedLength, INT32_MAX));
    WebArchiveDecompressor* stream = GetWebStream();
    if (stream != nullptr && stream->IsHeaderParsed())
        return int32_t(std::min<uint32_t>(stream->GetCompleteSize(), INT32_MAX));
    return 0;
}

static WWW* CreatePlatformWWW(const char* url, const void* postData, int postLength,
                              const WWWHeaders& headers, bool cached, int cacheVersion, uint32_t expectedCRC)
{
    return ARDYN_NEW(iPhoneWWW, kMemNetworkId)(url, postData, postLength, headers, cached, cacheVersion,
                                               expectedCRC);
}

void InstallPlatformWWW()
{
    // This only registers the function; a request starts when the factory is called, since the
    // constructor starts it.
    SetWWWFactory(&CreatePlatformWWW);
}
