/*
 * Hands each request to the installed factory, or makes a finished one that carries only an error.
 */
#include "Runtime/Player/WebRequest.h"

#include <atomic>

#include "Runtime/Core/MemoryManager.h"

namespace
{
WebRequestFactory gFactory = nullptr;

class UnavailableWebRequest : public WebRequest
{
public:
    void Retain() override { ++m_References; }
    void Release() override
    {
        // The count starts at 1 for the creator, so the last Release deletes the object, with the
        // same memory label it was allocated under.
        if (--m_References == 0)
            ARDYN_DELETE(this, kMemDefault);
    }
    bool IsDone() override { return true; }
    void Cancel() override {}
    const void* GetData() override { return nullptr; }
    size_t GetSize() override { return 0; }
    std::string GetError() override { return "WWW is not available in this build"; }
    std::string GetResponseHeaders() override { return std::string(); }

private:
    std::atomic<int> m_References{ 1 };
};
}

void SetWebRequestFactory(WebRequestFactory factory)
{
    gFactory = factory;
}

WebRequest* CreateWebRequest(const std::string& url, const void* body, int bodyLength, const WebRequestHeaders& headers)
{
    if (gFactory != nullptr)
        return gFactory(url, body, bodyLength, headers);
    // Still an object and not null, so callers poll, read the error and release it as they would a
    // real request.
    return ARDYN_NEW(UnavailableWebRequest, kMemDefault)();
}
