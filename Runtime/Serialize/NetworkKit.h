#pragma once

// The network kit the master-server client talks through: peers that
// connect to other systems over UDP and exchange packets whose first byte
// is the message identifier, and a host-name lookup. The host installs the
// kit at start-up; until then the null kit answers: it makes no peers and
// resolves no names.

#include <cstdint>
#include <string>
#include <vector>

// An IPv4 address (host byte order) and port.
struct NetworkAddress
{
    uint32_t ip = 0;
    uint16_t port = 0;
    bool assigned = false;

    static NetworkAddress Make(uint32_t ip, uint16_t port);
    bool operator==(const NetworkAddress& other) const
    {
        return assigned == other.assigned && ip == other.ip && port == other.port;
    }
    bool operator!=(const NetworkAddress& other) const { return !(*this == other); }
    // "a.b.c.d:port", or "UNASSIGNED_SYSTEM_ADDRESS".
    std::string ToString() const;
    // "a.b.c.d".
    std::string IPToString() const;
};

// Message identifiers the kit itself produces or answers.
enum NetworkMessageID : uint8_t
{
    kNetworkKeepAlive = 0,
    kNetworkConnectionRequest = 9,
    kNetworkConnectionAccepted = 14,
    kNetworkConnectionAttemptFailed = 15,
    kNetworkAlreadyConnected = 16,
    kNetworkDisconnectionNotification = 19,
    kNetworkConnectionLost = 20,
    kNetworkConnectionBanned = 22,
};

struct NetworkPacket
{
    NetworkAddress sender;
    std::vector<uint8_t> data;
};

class NetworkPeer
{
public:
    virtual ~NetworkPeer() = default;

    // Opens the peer's socket on any free port.
    virtual bool Startup(int maxConnections, int threadSleepMilliseconds) = 0;
    virtual bool IsActive() const = 0;
    // Tells connected systems it leaves (waiting up to the given time for
    // the notices to go out) and closes the socket.
    virtual void Shutdown(int blockMilliseconds) = 0;

    // Starts connecting; the outcome arrives as a packet: accepted, already
    // connected or banned from the system, or attempt failed once every
    // attempt went unanswered. False when the call itself fails.
    virtual bool Connect(const NetworkAddress& address, const char* password, int attempts,
                         int intervalMilliseconds) = 0;
    virtual bool IsConnected(const NetworkAddress& address) const = 0;
    virtual void CloseConnection(const NetworkAddress& address) = 0;
    virtual int GetConnectionCount() const = 0;
    virtual int GetMaximumConnections() const = 0;
    // 0 while not active.
    virtual uint16_t GetLocalPort() const = 0;

    virtual bool Send(const std::vector<uint8_t>& data, const NetworkAddress& address) = 0;
    // The next packet from a connected system or from the kit itself; false
    // when there is none now.
    virtual bool Receive(NetworkPacket& packet) = 0;
};

class NetworkKit
{
public:
    virtual ~NetworkKit() = default;
    // Null when the kit has no peers.
    virtual NetworkPeer* CreatePeer() { return nullptr; }
    virtual void DestroyPeer(NetworkPeer* peer) {}
    virtual bool ResolveHostName(const std::string& name, uint32_t& ip) { return false; }
    // The local IPv4 address this machine sends from to reach the address.
    virtual bool GetLocalAddressTowards(const NetworkAddress& address, uint32_t& ip) { return false; }
};

NetworkKit& GetNetworkKit();
// Null puts the null kit back. The caller keeps ownership.
void SetNetworkKit(NetworkKit* kit);
