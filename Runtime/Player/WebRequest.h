#pragma once

#include <map>
#include <string>

// A script's HTTP request as the web bindings drive it. The engine's web
// module installs the factory; until it does, every request finishes at once
// with the error "WWW is not available in this build".
class WebRequest
{
public:
    virtual ~WebRequest() {}
    // The factory's caller owns one reference.
    virtual void Retain() = 0;
    virtual void Release() = 0;
    virtual bool IsDone() = 0;
    // Stops a request that has not finished.
    virtual void Cancel() = 0;
    virtual const void* GetData() = 0;
    virtual size_t GetSize() = 0;
    // Empty when there was no error.
    virtual std::string GetError() = 0;
    virtual std::string GetResponseHeaders() = 0;
};

typedef std::map<std::string, std::string> WebRequestHeaders;

// A POST when the body has 1 byte or more, a GET otherwise; bodyLength -1
// means no body. The request starts at once.
typedef WebRequest* (*WebRequestFactory)(const std::string& url, const void* body, int bodyLength,
                                         const WebRequestHeaders& headers);
void SetWebRequestFactory(WebRequestFactory factory);
WebRequest* CreateWebRequest(const std::string& url, const void* body, int bodyLength, const WebRequestHeaders& headers);
