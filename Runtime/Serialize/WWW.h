#pragma once

// The engine's web request: one download of a URL (optionally a POST with
// request headers), shared by reference count between its holders (a script's
// request object, coroutines waiting on it, the hardware report). The platform
// class does the transfer; this base holds what every platform shares and
// hands a download that turns out to be a web archive to its decompressor.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

class WebArchiveDecompressor;
class Object;

// Request header name -> value, ordered by name.
typedef std::map<std::string, std::string> WWWHeaders;

class WWW
{
public:
    enum
    {
        kPlainDownload = 1,
        kCachedDownload = 2
    };

    // Makes and starts a request through the installed platform (which allocates
    // it under kMemNetwork); null (with an
    // error) when no platform is installed. http and https requests carry the
    // engine version header. postLength -1 or 0 means no body.
    static WWW* Create(const char* url, const void* postData, int postLength, const WWWHeaders& headers,
                       bool cached = false, int cacheVersion = 0, uint32_t expectedCRC = 0);
    // A request that never starts: done at once, with the error given (a URL
    // or header refused before any transfer), so scripts read that error
    // instead of a missing request.
    static WWW* CreateRefused(const char* url, const std::string& error);
    static void Retain(WWW* request);
    // The last release deletes the request (a transfer still running is cancelled).
    static void Release(WWW* request);
    // With a web archive, whether the archive is usable; else whether the transfer ended.
    static bool IsDone(WWW* request);
    static double ComputeETA(double received, double expected, double startTime);
    // Seconds on the monotonic clock since its first use: the clock of start times and ETAs.
    static double GetElapsedTime();

    typedef void (*ContinuationFunction)(Object* object, void* userData);
    typedef void (*CleanupFunction)(void* userData);
    // Calls continuation(behaviour, userData) from the frame after the request
    // is done, once; cleanup(userData) runs when the wait is dropped.
    static void CallWhenDone(WWW* request, ContinuationFunction continuation, Object* behaviour,
                             void* userData, CleanupFunction cleanup);
    // The per-frame poll CallWhenDone queues, so waits can be cancelled.
    static ContinuationFunction GetCallWhenDonePoll();

    virtual const uint8_t* GetData() = 0;
    virtual const uint8_t* GetPartialData() const = 0;
    virtual int32_t GetSize() = 0;
    virtual int32_t GetPartialSize() const = 0;
    virtual double GetETA() const = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() const = 0;
    virtual float GetUploadProgress() const = 0;
    // The error text, or null.
    virtual const char* GetError();
    virtual void SetError(const std::string& error);
    virtual const char* GetUrl() const = 0;
    virtual std::string GetResponseHeaders();
    virtual bool IsDataComplete() const = 0;
    virtual void StopStream() = 0;
    // 1: scripts may read the data.
    virtual int GetSecurityPolicy() const { return 1; }
    virtual int GetType() const = 0;
    WebArchiveDecompressor* GetWebStream() const { return m_WebStream; }
    virtual bool IsCached() const;
    virtual void SetThreadPriority(int priority);
    virtual ~WWW();
    virtual bool IsRequestDone() const = 0;
    // Called after every arrival of bytes, and once with true at the end.
    virtual void Feed(bool downloadComplete) = 0;
    virtual int32_t GetEstimatedSize() const = 0;

    int GetThreadPriority() const { return m_ThreadPriority; }
    int GetReferenceCount() const { return m_ReferenceCount.load(); }

protected:
    WWW(bool cached, int cacheVersion, uint32_t expectedCRC);
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // Classifies the first bytes and feeds a web archive's decompressor.
    void FeedWebStream(bool downloadComplete);

    WebArchiveDecompressor* m_WebStream;
    bool m_StreamChecked;
    int32_t m_BytesFed;
    std::string m_Error;
    bool m_Cached;
    int m_CacheVersion;
    uint32_t m_ExpectedCRC;
    int m_ThreadPriority;
    std::string m_ResponseHeaders;

private:
    std::atomic<int> m_ReferenceCount;
};

// The platform's request constructor; the platform installs it at start-up.
typedef WWW* (*WWWFactory)(const char* url, const void* postData, int postLength, const WWWHeaders& headers,
                           bool cached, int cacheVersion, uint32_t expectedCRC);
void SetWWWFactory(WWWFactory factory);

// What http and https requests carry as "X-Ardyn-Version".
extern const char kWWWEngineVersion[];
