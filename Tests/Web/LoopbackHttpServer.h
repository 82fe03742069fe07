#pragma once

// A small HTTP/1.1 server on 127.0.0.1 for the web request tests: one request
// per connection, a handler per path that writes whatever bytes the test
// wants (pieces, broken bodies, nothing at all), and a record of every request
// received. With TLS it serves a self-signed certificate made for the run.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct RecordedRequest
{
    std::string method;
    // The path and query as sent.
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (case-insensitive), or "" when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

class ServerConnection
{
public:
    virtual ~ServerConnection() {}
    // False once the client has gone.
    virtual bool Send(const std::string& bytes) = 0;
    // A whole response with Content-Length, Connection: close.
    void SendResponse(int status, const std::string& reason, const std::string& body,
                      const std::vector<std::pair<std::string, std::string>>& headers = {});
};

// Lets a handler go on one step at a time, when the test says so.
class Gate
{
public:
    void Pass();
    // False when no pass arrived within the time (the test gave up).
    bool Wait(double seconds = 5.0);

private:
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    int m_Passes = 0;
};

class LoopbackHttpServer
{
public:
    typedef std::function<void(const RecordedRequest&, ServerConnection&)> Handler;

    explicit LoopbackHttpServer(bool tls = false);
    ~LoopbackHttpServer();

    // Requests for the path (query ignored) go to the handler; unknown paths get a 404.
    void Handle(const std::string& path, Handler handler);
    // "http://127.0.0.1:<port><path>" (or https).
    std::string URL(const std::string& path) const;
    std::string HostAndPort() const;
    std::vector<RecordedRequest> Requests();
    size_t RequestCount();
    // The PEM file of the certificate the TLS server presents.
    const std::string& CertificateFile() const { return m_CertificateFile; }

private:
    void AcceptLoop();
    void Serve(int socket);

    int m_Listener;
    int m_Port;
    bool m_TLS;
    void* m_Context;
    std::string m_CertificateFile;
    std::thread m_AcceptThread;
    std::mutex m_Mutex;
    std::map<std::string, Handler> m_Handlers;
    std::vector<RecordedRequest> m_Requests;
    std::vector<std::thread> m_Workers;
    bool m_Stopping;
};
