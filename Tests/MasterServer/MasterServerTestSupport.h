#pragma once

// A loopback master server speaking the kit's connection handshake and the
// lightweight-database messages, and the game server peer that registration
// needs, for the master-server client's tests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Serialize/LightweightDatabaseClient.h"
#include "Runtime/Serialize/MasterServerInterface.h"
#include "Runtime/Serialize/NetworkKit.h"

namespace MasterServerTests
{
// "OnMasterServerEvent 4", in the order received.
void RecordScriptMessage(const char* name, int code);
std::vector<std::string>& ScriptMessages();

class LoopbackSocket
{
public:
    LoopbackSocket();
    ~LoopbackSocket();
    NetworkAddress GetAddress() const { return m_Address; }
    void SendTo(const std::vector<uint8_t>& data, const NetworkAddress& to);
    // The next datagram, if any arrived.
    bool Receive(std::vector<uint8_t>& data, NetworkAddress& from);

private:
    int m_Socket;
    NetworkAddress m_Address;
};

struct ReceivedUpdate
{
    NetworkAddress from;
    std::string table;
    uint8_t updateMode = 0;
    bool hasRowID = false;
    uint32_t rowID = 0;
    std::vector<DatabaseCell> cells;
};

class LoopbackMasterServer
{
public:
    // Answers handshakes, stores row updates (answering with the identifier
    // it hands out) and answers queries with the answer given.
    void Pump();

    NetworkAddress GetAddress() const { return m_Socket.GetAddress(); }
    void Send(const std::vector<uint8_t>& data, const NetworkAddress& to) { m_Socket.SendTo(data, to); }

    // The whole answer to a query of the table, identifier byte included.
    std::function<std::vector<uint8_t>(const std::string& table)> queryAnswer;
    uint32_t nextIdentifier = 7001;
    std::vector<NetworkAddress> connected;
    std::vector<std::string> queries;
    std::vector<ReceivedUpdate> updates;

private:
    LoopbackSocket m_Socket;
};

// The cells of a host row as the master server lists it: its own four
// cells, then the host's nine.
struct ListedHost
{
    double nat = 0;
    const char* name = "Match";
    double players = 1;
    double limit = 2;
    double password = 0;
    std::vector<std::string> addresses = {"10.0.0.5"};
    double port = 25000;
    const char* comment = "";
    const char* guid = "guid-1";
};
std::vector<DatabaseCell> ListedRow(const ListedHost& host);
// A result table (identifier 78) with the rows, under the columns of a
// listed host unless others are given. Cells are written as their own type
// says, so a row must match its columns.
std::vector<uint8_t> ResultTable(const std::string& table, const std::vector<std::vector<DatabaseCell>>& rows,
                                 const std::vector<DatabaseCell>& columns = ListedRow(ListedHost()));
std::vector<uint8_t> AddressCell(const std::vector<std::string>& addresses);

class GameServerPeer : public MasterServerNetwork
{
public:
    GameServerPeer();
    ~GameServerPeer() override;
    // Hands what the peer received to the client, as a network manager does.
    void Pump(MasterServerInterface& client);

    NetworkPeer* GetPeer() override { return m_Peer; }
    bool GetUseNAT() override { return useNat; }
    int GetConnectionCount() override { return connections; }
    int GetMaxConnections() override { return maxConnections; }
    bool HasIncomingPassword() override { return password; }
    bool IsServer() override { return server; }
    int GetDebugLevel() override { return debugLevel; }
    bool SetFacilitatorAddress(const NetworkAddress& address) override
    {
        facilitator = address;
        return true;
    }

    bool useNat = false;
    int connections = 3;
    int maxConnections = 8;
    bool password = true;
    bool server = true;
    int debugLevel = 2;
    NetworkAddress facilitator;

private:
    NetworkPeer* m_Peer;
};

// Pumps until the condition holds; false after 10 seconds without it.
bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& condition);
} // namespace MasterServerTests
