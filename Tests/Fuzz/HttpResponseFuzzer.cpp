// Fuzzes HTTP responses as the web stack reads them: a loopback server of
// the fuzzer's own answers one request with the input's bytes (status line,
// header fields, body, chunking, anything) and closes the connection; the
// engine's web request takes the response through the URL connection and the
// request's own body handling (web archives included). Every response ends
// the request with its data or an error, never a crash or a hang.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "Classes/Ardyn/WWWConnection.h"
#include "Platform/URLKit/URLConnection.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Streams/WebArchiveDecompressor.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Serialize/WWW.h"
#include "Tests/Fuzz/FuzzSupport.h"

namespace
{
int gListener = -1;
int gPort = 0;

void StartListening()
{
    gListener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (gListener < 0 || bind(gListener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(gListener, 8) != 0 || getsockname(gListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        std::perror("loopback server");
        std::exit(1);
    }
    gPort = ntohs(address.sin_port);
}

// Reads the request head, answers with the response and closes.
void Answer(std::string response)
{
    pollfd waiting = {gListener, POLLIN, 0};
    if (poll(&waiting, 1, 2000) != 1)
        return;
    const int connection = accept(gListener, nullptr, nullptr);
    if (connection < 0)
        return;
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos)
    {
        pollfd readable = {connection, POLLIN, 0};
        if (poll(&readable, 1, 2000) != 1)
            break;
        const ssize_t got = recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        request.append(buffer, size_t(got));
    }
    for (size_t sent = 0; sent < response.size();)
    {
        const ssize_t wrote = send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            break;
        sent += size_t(wrote);
    }
    shutdown(connection, SHUT_RDWR);
    close(connection);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    // A proxy of the environment must not stand between the request and the server.
    setenv("no_proxy", "127.0.0.1", 1);
    InstallPlatformWWW();
    SetWebRequestTimeout(2.0);
    StartListening();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::thread server(Answer, std::string(reinterpret_cast<const char*>(data), size));
    const std::string url = "http://127.0.0.1:" + std::to_string(gPort) + "/fuzz";
    WWW* request = WWW::Create(url.c_str(), nullptr, -1, {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!WWW::IsDone(request))
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            std::fprintf(stderr, "the request did not end\n");
            std::abort();
        }
        PollURLConnections(5);
        UpdateWebArchiveDecompressors();
    }
    server.join();
    // What scripts read of a finished request.
    request->GetError();
    request->GetResponseHeaders();
    if (const uint8_t* body = request->GetData())
    {
        // Every byte of the body is readable.
        size_t sum = 0;
        for (int32_t i = 0; i < request->GetSize(); ++i)
            sum += body[i];
        if (sum > size_t(request->GetSize()) * 255)
            std::abort();
    }
    WWW::Release(request);
    while (GetActiveURLConnectionCount() != 0)
        PollURLConnections(5);
    return 0;
}
