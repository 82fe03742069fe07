#pragma once

// The platform web request: one URL connection per request, whose delegate
// collects the response status, headers and body and reports progress,
// completion and failure back to the request. Callbacks arrive on the main
// thread when the host's run loop polls the URL connections.

#include "Platform/URLKit/URLConnection.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Serialize/WWW.h"

#include <string>
#include <vector>

class iPhoneWWW;

class ArdynWWWConnectionDelegate : public URLConnectionDelegate
{
public:
    // A URL with a user name and password is requested without them; the pair
    // answers the first challenge of the same https host.
    ArdynWWWConnectionDelegate(const char* url, iPhoneWWW* udata);
    ~ArdynWWWConnectionDelegate() override;

    // Starts the transfer for the method ("GET" or "POST").
    void Start(const char* method, const WWWHeaders& headers, const void* body, size_t bodyLength);
    // Cancels a running transfer and drops the body.
    void Cleanup();

    const std::string& GetURL() const { return m_URL; }
    const std::vector<uint8_t>& GetData() const { return m_Data; }
    void SetShouldAbort(bool abort) { m_ShouldAbort = abort; }
    int GetStatus() const { return m_Status; }

    void DidReceiveResponse(URLConnection& connection, const URLResponse& response) override;
    void DidReceiveData(URLConnection& connection, const uint8_t* data, size_t length) override;
    void DidFailWithError(URLConnection& connection, const std::string& description) override;
    void DidFinishLoading(URLConnection& connection) override;
    void DidSendBodyData(URLConnection& connection, uint64_t totalWritten, uint64_t totalExpected) override;
    bool DidReceiveAuthenticationChallenge(URLConnection& connection,
                                           const URLAuthenticationChallenge& challenge, std::string& user,
                                           std::string& password) override;

private:
    iPhoneWWW* m_Owner;
    URLConnection* m_Connection;
    std::string m_URL;
    std::string m_Host;
    std::string m_User;
    std::string m_Password;
    int m_Status;
    uint64_t m_EstimatedLength;
    int m_RetryCount;
    std::vector<uint8_t> m_Data;
    bool m_ShouldAbort;
};

class iPhoneWWW : public WWW
{
public:
    iPhoneWWW(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool cached,
              int cacheVersion, uint32_t expectedCRC);
    ~iPhoneWWW() override;

    const uint8_t* GetData() override;
    const uint8_t* GetPartialData() const override;
    int32_t GetSize() override;
    int32_t GetPartialSize() const override;
    double GetETA() const override;
    void LockPartialData() override;
    void UnlockPartialData() override;
    void Cancel() override;
    float GetProgress() const override;
    float GetUploadProgress() const override;
    const char* GetError() override;
    const char* GetUrl() const override;
    std::string GetResponseHeaders() override;
    bool IsDataComplete() const override;
    void StopStream() override;
    int GetType() const override { return kPlainDownload; }
    bool IsRequestDone() const override;
    void Feed(bool downloadComplete) override;
    int32_t GetEstimatedSize() const override;

private:
    friend class ArdynWWWConnectionDelegate;

    ArdynWWWConnectionDelegate* m_Delegate;
    std::string m_ResponseHeaderText;
    std::string m_TransferError;
    double m_StartTime;
    double m_ETA;
    double m_UploadProgress;
    uint32_t m_EstimatedLength;
    bool m_Done;
    bool m_ResponseReceived;
    mutable Mutex m_PartialDataLock;
};

// Makes iPhoneWWW the request that WWW::Create starts.
void InstallPlatformWWW();
// How long a transfer may make no progress before it fails; 60 seconds unless set.
void SetWebRequestTimeout(double seconds);
