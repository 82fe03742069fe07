/*
 * Holds connections to remote systems over one non-blocking IPv4 datagram socket, with a table of
 * addresses that carries the handshake and timing state of each. Connections begin with Connect,
 * after Startup; datagrams from addresses outside the table are dropped. There is no background
 * thread: Receive reads the socket, runs the timers and then hands out one packet, so retries,
 * keep-alives and timeouts happen only while the caller keeps calling it. Connection events travel
 * in the same queue as data and are told apart by their first byte.
 */
#include "Platform/NetKit/UdpNetworkKit.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Serialize/NetworkBitStream.h"

namespace
{
const int64_t kKeepAliveMilliseconds = 1000;
const int64_t kTimeoutMilliseconds = 10000;
// Larger datagrams than this are cut off by the socket and dropped.
const size_t kMaxDatagram = 65536;

// Monotonic, so setting the system's wall clock can't fire or delay a timer.
int64_t NowMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// NetworkAddress holds ip and port in host byte order, while the socket calls want network order;
// FromSocketAddress converts back.
sockaddr_in ToSocketAddress(const NetworkAddress& address)
{
    sockaddr_in socketAddress = {};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = htonl(address.ip);
    socketAddress.sin_port = htons(address.port);
    return socketAddress;
}

NetworkAddress FromSocketAddress(const sockaddr_in& socketAddress)
{
    return NetworkAddress::Make(ntohl(socketAddress.sin_addr.s_addr), ntohs(socketAddress.sin_port));
}

// Orders by ip, then port, so two ports on one host are separate systems in the table.
struct AddressOrder
{
    bool operator()(const NetworkAddress& a, const NetworkAddress& b) const
    {
        return a.ip != b.ip ? a.ip < b.ip : a.port < b.port;
    }
};

class UdpPeer : public NetworkPeer
{
public:
    ~UdpPeer() override { CloseSocket(); }

    bool Startup(int maxConnections, int threadSleepMilliseconds) override
    {
        // A second call on an open socket succeeds but keeps the earlier connection limit.
        if (m_Socket >= 0)
            return true;
        m_Socket = socket(AF_INET, SOCK_DGRAM, 0);
        if (m_Socket < 0)
        {
            ErrorStringMsg("Could not open a network socket: %s", strerror(errno));
            return false;
        }
        // The port stays 0, which lets the system pick a free one; GetLocalPort reads it back.
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_ANY);
        // ReadSocket loops until a read fails, so on a blocking socket it would hang once the
        // queue ran empty.
        if (bind(m_Socket, reinterpret_cast<sockaddr*>(&local), sizeof(local)) != 0 ||
            fcntl(m_Socket, F_SETFL, fcntl(m_Socket, F_GETFL) | O_NONBLOCK) != 0)
        {
            // Logged before closing, because close may overwrite errno. CloseSocket then resets
            // m_Socket to -1, so Startup can be tried again.
            ErrorStringMsg("Could not open a network socket: %s", strerror(errno));
            CloseSocket();
            return false;
        }
        m_MaxConnections = maxConnections > 0 ? maxConnections : 1;
        return true;
    }

    bool IsActive() const override { return m_Socket >= 0; }

    void Shutdown(int blockMilliseconds) override
    {
        if (m_Socket < 0)
            return;
        // The notices have to leave before the socket closes. They are sent once, with no wait for
        // an answer, and packets not yet received by the caller are discarded.
        for (const auto& entry : m_Systems)
            if (entry.second.connected)
                SendRaw({kNetworkDisconnectionNotification}, entry.first);
        CloseSocket();
    }

    bool Connect(const NetworkAddress& address, const char* password, int attempts,
                 int intervalMilliseconds) override
    {
        if (m_Socket < 0 || !address.assigned || attempts <= 0)
            return false;
        auto found = m_Systems.find(address);
        // An address still being tried reports success without a new request, so the first
        // password and attempt count stay in force. One already connected reports false.
        if (found != m_Systems.end())
            return !found->second.connected;
        // Pending attempts take up places too, unlike in GetConnectionCount.
        if (int(m_Systems.size()) >= m_MaxConnections)
            return false;
        System& system = m_Systems[address];
        system.attemptsLeft = attempts;
        system.interval = intervalMilliseconds > 0 ? intervalMilliseconds : 500;
        NetworkBitWriter request;
        request.WriteU8(kNetworkConnectionRequest);
        request.WriteText(password != nullptr ? password : "");
        // Kept as bytes so that each retry sends the same request.
        system.request = request.GetBytes();
        SendRequest(address, system, NowMilliseconds());
        return true;
    }

    bool IsConnected(const NetworkAddress& address) const override
    {
        auto found = m_Systems.find(address);
        return found != m_Systems.end() && found->second.connected;
    }

    // Queues no packet for the caller. An attempt still pending is dropped without telling the
    // remote system.
    void CloseConnection(const NetworkAddress& address) override
    {
        auto found = m_Systems.find(address);
        if (found == m_Systems.end())
            return;
        if (found->second.connected)
            SendRaw({kNetworkDisconnectionNotification}, address);
        m_Systems.erase(found);
    }

    int GetConnectionCount() const override
    {
        int count = 0;
        for (const auto& entry : m_Systems)
            count += entry.second.connected ? 1 : 0;
        return count;
    }

    int GetMaximumConnections() const override { return m_MaxConnections; }

    uint16_t GetLocalPort() const override
    {
        if (m_Socket < 0)
            return 0;
        sockaddr_in local = {};
        socklen_t size = sizeof(local);
        if (getsockname(m_Socket, reinterpret_cast<sockaddr*>(&local), &size) != 0)
            return 0;
        return ntohs(local.sin_port);
    }

    bool Send(const std::vector<uint8_t>& data, const NetworkAddress& address) override
    {
        auto found = m_Systems.find(address);
        // Empty data is refused because the first byte serves as the identifier, and ReadSocket
        // skips empty datagrams.
        if (m_Socket < 0 || data.empty() || found == m_Systems.end() || !found->second.connected)
            return false;
        // Ordinary traffic counts as a sign of life and puts off the next keep-alive.
        found->second.lastSent = NowMilliseconds();
        return SendRaw(data, address);
    }

    // Gives one packet per call; false means nothing is left in the queue, so callers loop until
    // then.
    bool Receive(NetworkPacket& packet) override
    {
        if (m_Socket >= 0)
        {
            // Reading comes before the timers so that datagrams already waiting refresh lastHeard
            // before a timeout is judged, even after a long gap between calls.
            ReadSocket();
            RunTimers(NowMilliseconds());
        }
        if (m_Packets.empty())
            return false;
        packet = std::move(m_Packets.front());
        m_Packets.pop_front();
        return true;
    }

private:
    // The attempt fields and the stored request matter until connected is set; from then on
    // lastHeard and lastSent drive the timers. Times are in milliseconds.
    struct System
    {
        bool connected = false;
        int attemptsLeft = 0;
        int64_t interval = 500;
        int64_t nextAttempt = 0;
        int64_t lastHeard = 0;
        int64_t lastSent = 0;
        std::vector<uint8_t> request;
    };

    // Works in any state, including after a failed Startup. The destructor comes straight here, so
    // remote systems get a disconnection notice only from Shutdown or CloseConnection.
    void CloseSocket()
    {
        if (m_Socket >= 0)
            close(m_Socket);
        m_Socket = -1;
        m_Systems.clear();
        m_Packets.clear();
    }

    bool SendRaw(const std::vector<uint8_t>& data, const NetworkAddress& address)
    {
        const sockaddr_in target = ToSocketAddress(address);
        // True means the system took the whole datagram, not that it arrived.
        return sendto(m_Socket, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&target),
                      sizeof(target)) == ssize_t(data.size());
    }

    // With 3 attempts and an interval of 500, requests go out at 0, 500 and 1000 ms, and RunTimers
    // reports failure at 1500, since the last request also gets its full interval to be answered.
    void SendRequest(const NetworkAddress& address, System& system, int64_t now)
    {
        SendRaw(system.request, address);
        --system.attemptsLeft;
        system.nextAttempt = now + system.interval;
    }

    void Queue(const NetworkAddress& sender, std::vector<uint8_t> data)
    {
        NetworkPacket packet;
        packet.sender = sender;
        packet.data = std::move(data);
        m_Packets.push_back(std::move(packet));
    }

    void ReadSocket()
    {
        std::vector<uint8_t> buffer(kMaxDatagram);
        for (;;)
        {
            sockaddr_in from = {};
            socklen_t size = sizeof(from);
            // With MSG_TRUNC, Linux returns the datagram's real length even when it exceeds the
            // buffer, which is how the check below spots one that was cut.
            const ssize_t received = recvfrom(m_Socket, buffer.data(), buffer.size(), MSG_TRUNC,
                                              reinterpret_cast<sockaddr*>(&from), &size);
            // An empty queue also ends up here, as a non-blocking read then fails.
            if (received < 0)
                return;
            if (received == 0 || size_t(received) > buffer.size())
                continue;
            Take(FromSocketAddress(from), std::vector<uint8_t>(buffer.begin(), buffer.begin() + received));
        }
    }

    // Expects at least one byte, which ReadSocket ensures before calling.
    void Take(const NetworkAddress& sender, std::vector<uint8_t> data)
    {
        auto found = m_Systems.find(sender);
        if (found == m_Systems.end())
            return;
        System& system = found->second;
        const uint8_t identifier = data[0];
        // Until the remote system accepts, anything but an acceptance or a refusal is ignored. A
        // refusal removes the entry, so Connect can start afresh.
        if (!system.connected)
        {
            if (identifier == kNetworkConnectionAccepted)
            {
                system.connected = true;
                system.lastHeard = system.lastSent = NowMilliseconds();
                Queue(sender, std::move(data));
            }
            else if (identifier == kNetworkAlreadyConnected || identifier == kNetworkConnectionBanned)
            {
                m_Systems.erase(found);
                Queue(sender, std::move(data));
            }
            return;
        }
        // Set before the filter below, so keep-alives hold the connection open although the caller
        // doesn't see them. A repeated acceptance, as a retried request can cause, is swallowed
        // the same way.
        system.lastHeard = NowMilliseconds();
        if (identifier == kNetworkKeepAlive || identifier == kNetworkConnectionAccepted)
            return;
        // This leaves the reference to the entry dangling, so nothing after it may use system. The
        // caller still gets the notification.
        if (identifier == kNetworkDisconnectionNotification)
            m_Systems.erase(found);
        Queue(sender, std::move(data));
    }

    void RunTimers(int64_t now)
    {
        for (auto it = m_Systems.begin(); it != m_Systems.end();)
        {
            System& system = it->second;
            // A copy, because erasing the entry destroys its key and the queued packet still needs
            // the address.
            const NetworkAddress address = it->first;
            if (!system.connected && now >= system.nextAttempt)
            {
                if (system.attemptsLeft <= 0)
                {
                    // erase returns the following entry, so the loop continues without advancing
                    // again.
                    it = m_Systems.erase(it);
                    Queue(address, {kNetworkConnectionAttemptFailed});
                    continue;
                }
                SendRequest(address, system, now);
            }
            else if (system.connected)
            {
                // Checked before the keep-alive, so a lost system isn't sent another one. Exactly
                // 10000 ms of silence still passes; 10001 ends the connection.
                if (now - system.lastHeard > kTimeoutMilliseconds)
                {
                    it = m_Systems.erase(it);
                    Queue(address, {kNetworkConnectionLost});
                    continue;
                }
                if (now - system.lastSent > kKeepAliveMilliseconds)
                {
                    system.lastSent = now;
                    SendRaw({kNetworkKeepAlive}, address);
                }
            }
            ++it;
        }
    }

    int m_Socket = -1;
    int m_MaxConnections = 1;
    std::map<NetworkAddress, System, AddressOrder> m_Systems;
    std::deque<NetworkPacket> m_Packets;
};
} // namespace

// The peer must go back through DestroyPeer, whose ARDYN_DELETE matches this allocation and its
// kMemDefaultId label.
NetworkPeer* UdpNetworkKit::CreatePeer()
{
    return ARDYN_NEW(UdpPeer, kMemDefaultId)();
}

void UdpNetworkKit::DestroyPeer(NetworkPeer* peer)
{
    if (peer != nullptr)
        ARDYN_DELETE(peer, kMemDefaultId);
}

// Blocks until the lookup ends. Takes the first result, in host byte order, and leaves ip
// untouched on failure.
bool UdpNetworkKit::ResolveHostName(const std::string& name, uint32_t& ip)
{
    addrinfo hints = {};
    // Restricting results to IPv4 is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &result) != 0 || result == nullptr)
        return false;
    ip = ntohl(reinterpret_cast<const sockaddr_in*>(result->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(result);
    return true;
}

bool UdpNetworkKit::GetLocalAddressTowards(const NetworkAddress& address, uint32_t& ip)
{
    // Connecting a datagram socket sends nothing; it only picks the route
    // and with it the local address.
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    if (probe < 0)
        return false;
    const sockaddr_in target = ToSocketAddress(address);
    sockaddr_in local = {};
    socklen_t size = sizeof(local);
    const bool found = connect(probe, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&local), &size) == 0 &&
                       local.sin_addr.s_addr != htonl(INADDR_ANY);
    close(probe);
    if (found)
        ip = ntohl(local.sin_addr.s_addr);
    return found;
}

UdpNetworkKit& GetUdpNetworkKit()
{
    static UdpNetworkKit kit;
    return kit;
}
