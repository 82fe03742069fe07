#include "Tests/Web/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string RecordedRequest::Header(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return header.second;
    return std::string();
}

bool RecordedRequest::HasHeader(const std::string& name) const
{
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

void ServerConnection::SendResponse(int status, const std::string& reason, const std::string& body,
                                    const std::vector<std::pair<std::string, std::string>>& headers)
{
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
    for (const auto& header : headers)
        text += header.first + ": " + header.second + "\r\n";
    text += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    Send(text);
}

void Gate::Pass()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_Passes;
    m_Condition.notify_all();
}

bool Gate::Wait(double seconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    if (!m_Condition.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_Passes > 0; }))
        return false;
    --m_Passes;
    return true;
}

namespace
{
class PlainConnection : public ServerConnection
{
public:
    explicit PlainConnection(int socket) : m_Socket(socket) {}
    bool Send(const std::string& bytes) override
    {
        size_t sent = 0;
        while (sent < bytes.size())
        {
            const ssize_t n = ::send(m_Socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += size_t(n);
        }
        return true;
    }
    int Receive(char* buffer, int size) { return int(::recv(m_Socket, buffer, size_t(size), 0)); }

private:
    int m_Socket;
};

class TLSConnection : public ServerConnection
{
public:
    explicit TLSConnection(SSL* ssl) : m_SSL(ssl) {}
    bool Send(const std::string& bytes) override
    {
        return bytes.empty() || SSL_write(m_SSL, bytes.data(), int(bytes.size())) == int(bytes.size());
    }
    int Receive(char* buffer, int size) { return SSL_read(m_SSL, buffer, size); }

private:
    SSL* m_SSL;
};

// A key and a certificate for 127.0.0.1 that nothing but this run trusts.
SSL_CTX* MakeServerContext(std::string& certificateFile)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* altName =
        X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    X509_add_ext(certificate, altName, -1);
    X509_EXTENSION_free(altName);
    X509_EXTENSION* basic = X509V3_EXT_conf_nid(nullptr, &v3, NID_basic_constraints, "critical,CA:TRUE");
    X509_add_ext(certificate, basic, -1);
    X509_EXTENSION_free(basic);
    X509_sign(certificate, key, EVP_sha256());

    char path[] = "/tmp/ardyn-loopback-cert-XXXXXX";
    const int descriptor = mkstemp(path);
    FILE* file = fdopen(descriptor, "w");
    PEM_write_X509(file, certificate);
    fclose(file);
    certificateFile = path;

    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    return context;
}

template <class Connection> bool ReadRequest(Connection& connection, RecordedRequest& request)
{
    std::string data;
    char buffer[4096];
    size_t headerEnd;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos)
    {
        const int n = connection.Receive(buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        data.append(buffer, size_t(n));
    }
    const std::string head = data.substr(0, headerEnd);
    std::string body = data.substr(headerEnd + 4);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t space = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', space + 1);
    request.method = requestLine.substr(0, space);
    request.target = requestLine.substr(space + 1, secondSpace - space - 1);
    while (lineEnd != std::string::npos)
    {
        const size_t next = head.find("\r\n", lineEnd + 2);
        const std::string line =
            head.substr(lineEnd + 2, next == std::string::npos ? std::string::npos : next - lineEnd - 2);
        const size_t colon = line.find(':');
        if (colon != std::string::npos)
        {
            size_t valueStart = colon + 1;
            while (valueStart < line.size() && line[valueStart] == ' ')
                ++valueStart;
            request.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
        }
        lineEnd = next;
    }
    const size_t length = size_t(std::atol(request.Header("Content-Length").c_str()));
    while (body.size() < length)
    {
        const int n = connection.Receive(buffer, sizeof(buffer));
        if (n <= 0)
            return false;
        body.append(buffer, size_t(n));
    }
    request.body = body.substr(0, length);
    return true;
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer(bool tls)
    : m_Listener(-1), m_Port(0), m_TLS(tls), m_Context(nullptr), m_Stopping(false)
{
    if (tls)
        m_Context = MakeServerContext(m_CertificateFile);
    m_Listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(m_Listener, 16);
    socklen_t length = sizeof(address);
    getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_Port = ntohs(address.sin_port);
    m_AcceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    shutdown(m_Listener, SHUT_RDWR);
    m_AcceptThread.join();
    close(m_Listener);
    for (std::thread& worker : m_Workers)
        worker.join();
    if (m_Context != nullptr)
        SSL_CTX_free(static_cast<SSL_CTX*>(m_Context));
    if (!m_CertificateFile.empty())
        std::remove(m_CertificateFile.c_str());
}

void LoopbackHttpServer::Handle(const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Handlers[path] = std::move(handler);
}

std::string LoopbackHttpServer::HostAndPort() const
{
    return "127.0.0.1:" + std::to_string(m_Port);
}

std::string LoopbackHttpServer::URL(const std::string& path) const
{
    return std::string(m_TLS ? "https://" : "http://") + HostAndPort() + path;
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

size_t LoopbackHttpServer::RequestCount()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}

void LoopbackHttpServer::AcceptLoop()
{
    for (;;)
    {
        const int client = accept(m_Listener, nullptr, nullptr);
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (client < 0 || m_Stopping)
        {
            if (client >= 0)
                close(client);
            return;
        }
        m_Workers.emplace_back([this, client] { Serve(client); });
    }
}

void LoopbackHttpServer::Serve(int socket)
{
    RecordedRequest request;
    SSL* ssl = nullptr;
    PlainConnection plain(socket);
    std::unique_ptr<TLSConnection> secure;
    ServerConnection* connection = &plain;
    bool received;
    if (m_TLS)
    {
        ssl = SSL_new(static_cast<SSL_CTX*>(m_Context));
        SSL_set_fd(ssl, socket);
        received = SSL_accept(ssl) == 1;
        secure = std::make_unique<TLSConnection>(ssl);
        connection = secure.get();
        received = received && ReadRequest(*secure, request);
    }
    else
        received = ReadRequest(plain, request);

    if (received)
    {
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Requests.push_back(request);
            const std::string path = request.target.substr(0, request.target.find('?'));
            auto it = m_Handlers.find(path);
            if (it != m_Handlers.end())
                handler = it->second;
        }
        if (handler)
            handler(request, *connection);
        else
            connection->SendResponse(404, "Not Found", "no such page");
    }
    if (ssl != nullptr)
    {
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
    close(socket);
}
