/*
 * Holds the part of a web request that does not depend on how it is carried out: creation through
 * a registered factory, reference counting, errors and waiting for the end. As bytes arrive,
 * FeedWebStream decides whether they are a web archive and, if so, passes them to a decompressor.
 * From then on IsDone follows the decompressor instead of the download. CallWhenDone polls IsDone
 * through delayed calls and holds a reference to the request meanwhile.
 */
#include "Runtime/Serialize/WWW.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Streams/WebArchiveDecompressor.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/DelayedCallManager.h"

#include <chrono>
#include <cstring>

const char kWWWEngineVersion[] = "4.5.2f1";

// While this is null, Create logs an error and returns null, so its callers must expect a null
// request.
static WWWFactory gWWWFactory = nullptr;

void SetWWWFactory(WWWFactory factory)
{
    gWWWFactory = factory;
}

double WWW::GetElapsedTime()
{
    // The clock starts at the first call, so only differences between two results mean anything.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A line break inside a header would let the text write further header lines
// (or a body) of its own choosing into the request.
static bool HasLineBreak(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

WWW* WWW::Create(const char* url, const void* postData, int postLength, const WWWHeaders& headers,
                 bool cached, int cacheVersion, uint32_t expectedCRC)
{
    if (url == nullptr)
        url = "";
    WWWHeaders copy;
    for (const auto& header : headers)
    {
        if (HasLineBreak(header.first) || HasLineBreak(header.second))
        {
            // Only the offending header is dropped; the request still goes out. A broken name is
            // replaced in the message, and a broken value is not printed.
            ErrorStringMsg("WWW: the request header \"%s\" holds a line break and is not sent",
                           HasLineBreak(header.first) ? "(name with a line break)" : header.first.c_str());
            continue;
        }
        copy[header.first] = header.second;
    }
    // The prefix also covers "https". Being set after the loop, this value replaces a caller's
    // header of the same name.
    if (std::strncmp(url, "http", 4) == 0)
        copy["X-Ardyn-Version"] = kWWWEngineVersion;
    if (gWWWFactory == nullptr)
    {
        ErrorString("WWW: this player has no web requests");
        return nullptr;
    }
    return gWWWFactory(url, postData, postLength, copy, cached, cacheVersion, expectedCRC);
}

namespace
{
// A request that is over from the start: it has no data, full progress and its error already set,
// so code that polls it goes on at once and finds the reason in GetError. It keeps its own copy of
// the URL.
class RefusedWWW : public WWW
{
public:
    RefusedWWW(const char* url, const std::string& error) : WWW(false, 0, 0), m_Url(url) { m_Error = error; }
    const uint8_t* GetData() override { return nullptr; }
    const uint8_t* GetPartialData() const override { return nullptr; }
    int32_t GetSize() override { return 0; }
    int32_t GetPartialSize() const override { return 0; }
    double GetETA() const override { return 0.0; }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override {}
    float GetProgress() const override { return 1.0f; }
    float GetUploadProgress() const override { return 1.0f; }
    const char* GetUrl() const override { return m_Url.c_str(); }
    bool IsDataComplete() const override { return true; }
    void StopStream() override {}
    int GetType() const override { return kPlainDownload; }
    bool IsRequestDone() const override { return true; }
    void Feed(bool) override {}
    int32_t GetEstimatedSize() const override { return 0; }

private:
    std::string m_Url;
};
} // namespace

WWW* WWW::CreateRefused(const char* url, const std::string& error)
{
    return ARDYN_NEW(RefusedWWW, kMemNetworkId)(url != nullptr ? url : "", error);
}

// The count starts at 1, which is the creator's reference and is given back through Release.
WWW::WWW(bool cached, int cacheVersion, uint32_t expectedCRC)
    : m_WebStream(nullptr), m_StreamChecked(false), m_BytesFed(0), m_Cached(cached),
      m_CacheVersion(cacheVersion), m_ExpectedCRC(expectedCRC), m_ThreadPriority(kNormalPriority),
      m_ReferenceCount(1)
{
}

WWW::~WWW()
{
    // Gives back the reference that FeedWebStream took.
    if (m_WebStream != nullptr)
        m_WebStream->Release();
}

void WWW::Retain(WWW* request)
{
    request->m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst);
}

void WWW::Release(WWW* request)
{
    // fetch_sub returns the count before the subtraction: of two holders the first sees 2 and
    // leaves the object alone, the second sees 1 and deletes it.
    if (request->m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        ARDYN_DELETE(request, kMemNetworkId);
}

bool WWW::IsDone(WWW* request)
{
    // For an archive a finished download is not enough, because the decompressor may still be
    // working on the bytes.
    if (WebArchiveDecompressor* stream = request->GetWebStream())
        return stream->IsDone();
    return request->IsRequestDone();
}

const char* WWW::GetError()
{
    if (!m_Error.empty())
        return m_Error.c_str();
    WebArchiveDecompressor* stream = GetWebStream();
    if (stream != nullptr && stream->HasError())
    {
        // The text is kept in m_Error so that the returned pointer outlives this call; it holds
        // until m_Error is changed. Later calls take the first branch.
        m_Error = stream->GetError() + " URL: " + GetUrl();
        return m_Error.c_str();
    }
    return nullptr;
}

void WWW::SetError(const std::string& error)
{
    m_Error = error;
}

std::string WWW::GetResponseHeaders()
{
    return m_ResponseHeaders;
}

bool WWW::IsCached() const
{
    // The decompressor was given the URL as its cache name exactly when the request is cached.
    return m_Cached;
}

void WWW::SetThreadPriority(int priority)
{
    // Remembered as well, because the decompressor may not exist yet; FeedWebStream applies the
    // value when it creates one.
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr)
        m_WebStream->GetThread().SetPriority(ThreadPriority(priority));
}

double WWW::ComputeETA(double received, double expected, double startTime)
{
    // The floor of 0.1 seconds keeps the rate finite right after the start. With 500 of 2000 bytes
    // after 0.05 seconds, the rate is 5000 per second and the estimate 0.3 seconds. When nothing
    // has been received, the answer is 0.
    double elapsed = GetElapsedTime() - startTime;
    if (elapsed < 0.1)
        elapsed = 0.1;
    const double rate = received / elapsed;
    double remaining = expected - received;
    if (remaining < 0.0)
        remaining = 0.0;
    return rate > 0.0 ? remaining / rate : 0.0;
}

// Whether the bytes can still begin a web archive: they must be a prefix of
// one of the two signatures with its terminating zero. Anything else (plain
// text, which holds no zero byte) is told apart at its first bytes instead of
// being parsed again from the start on every arrival.
static bool CanBeWebArchive(const uint8_t* data, int32_t size)
{
    static const char kCompressed[] = "ArdynWeb";
    static const char kStored[] = "ArdynRaw";
    // Both signatures take 9 bytes with their zero, so one length serves for both and neither
    // array is read past its end. The bytes "Ard" can still become an archive, "Art" cannot.
    const size_t length = std::min<size_t>(size_t(size), sizeof(kCompressed));
    return std::memcmp(data, kCompressed, length) == 0 || std::memcmp(data, kStored, length) == 0;
}

void WWW::FeedWebStream(bool downloadComplete)
{
    // The check is repeated on later calls while there are no bytes or the header is incomplete. A
    // parsed or invalid header settles it for good; after an invalid one m_WebStream stays null
    // and further calls do nothing.
    if (!m_StreamChecked)
    {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        const int32_t size = GetPartialSize();
        int result = kWebArchiveNeedsMoreData;
        if (data != nullptr && size > 0)
        {
            if (!CanBeWebArchive(data, size))
                result = kWebArchiveInvalid;
            else
            {
                WebArchiveHeader header;
                result = ParseWebArchiveHeader(header, data, data + size);
            }
        }
        UnlockPartialData();

        if (result == kWebArchiveInvalid)
            m_StreamChecked = true;
        else if (result == kWebArchiveParsed)
        {
            m_WebStream = WebArchiveDecompressor::Create(m_Cached ? GetUrl() : nullptr,
                                                         m_Cached ? m_CacheVersion : 0, m_ExpectedCRC);
            m_WebStream->GetThread().SetPriority(ThreadPriority(m_ThreadPriority));
            m_WebStream->Retain();
            m_StreamChecked = true;
        }
    }
    if (m_WebStream != nullptr)
    {
        LockPartialData();
        const int32_t size = GetPartialSize();
        const uint8_t* data = GetPartialData();
        // Only new bytes are passed on: with 1000 fed and 1500 present, 500 go from offset 1000.
        // The first feed starts at 0, so the decompressor also gets the header parsed above.
        if (size > m_BytesFed)
            m_WebStream->Feed(data + m_BytesFed, size_t(size - m_BytesFed), downloadComplete);
        else if (downloadComplete)
            m_WebStream->Feed(nullptr, 0, true);
        m_BytesFed = size;
        UnlockPartialData();
    }
}

namespace
{
// One pending wait. Its address is both the user data of the delayed call and the key that cancels
// it.
struct WaitForRequest
{
    WWW* request;
    WWW::ContinuationFunction continuation;
    void* userData;
    WWW::CleanupFunction cleanup;
};

void WaitForRequestStep(Object* object, void* userData);

bool IsSameWait(void* callUserData, void* matchData)
{
    // Comparing addresses cancels this wait alone, even if the same object has others pending.
    return callUserData == matchData;
}

void WaitForRequestStep(Object* object, void* userData)
{
    WaitForRequest* wait = static_cast<WaitForRequest*>(userData);
    // A null request counts as done, so its continuation runs at the first poll.
    if (wait->request != nullptr && !WWW::IsDone(wait->request))
        return;
    wait->continuation(object, wait->userData);
    // Cancelling comes last: the cleanup registered with this call deletes wait, and the
    // continuation still needs its fields.
    GetDelayedCallManager().CancelDelayedCalls(PPtr<Object>(object), &WaitForRequestStep, &IsSameWait, wait);
}

void CleanupWaitForRequest(void* userData)
{
    WaitForRequest* wait = static_cast<WaitForRequest*>(userData);
    if (wait->request != nullptr)
        WWW::Release(wait->request);
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    // Deleted last, since the steps above read the request and the cleanup from it.
    ARDYN_DELETE(wait, kMemNetworkId);
}
} // namespace

WWW::ContinuationFunction WWW::GetCallWhenDonePoll()
{
    return &WaitForRequestStep;
}

void WWW::CallWhenDone(WWW* request, ContinuationFunction continuation, Object* behaviour, void* userData,
                       CleanupFunction cleanup)
{
    WaitForRequest* wait = ARDYN_NEW(WaitForRequest, kMemNetworkId)();
    wait->request = request;
    // This reference keeps the request alive until CleanupWaitForRequest, even if the caller
    // releases its own earlier.
    if (request != nullptr)
        Retain(request);
    wait->continuation = continuation;
    wait->userData = userData;
    wait->cleanup = cleanup;
    GetDelayedCallManager().AddDelayedCall(
        &WaitForRequestStep, PPtr<Object>(behaviour), 0.0f, wait, -1.0f, &CleanupWaitForRequest,
        DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame);
}
