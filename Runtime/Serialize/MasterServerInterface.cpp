/*
 * Advertises a running game on a master server and fetches the list of advertised games.
 * Registration travels over the peer of m_Network, queries over m_Peer, which is started on demand
 * and shut down when idle. Without a connection, both only begin connecting and return; once
 * ProcessPacket handles the accepted connection, it calls the same method again and the message
 * goes out. m_Connecting and m_QueryPending mark such a wait and must be cleared before the
 * repeated call. NetworkUpdate has to be called regularly, as it sends changed host rows and
 * receives the packets of m_Peer.
 */
#include "Runtime/Serialize/MasterServerInterface.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/GameObjectQueries.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Serialize/NetworkBitStream.h"

const char* const MasterServerInterface::kDefaultHostName = "masterserver.ardyn.invalid";

namespace
{
const char* const kColumnNames[8] = {"NAT",  "Game name",  "Connected players", "Player limit", "Password protected",
                                     "IP address", "Port", "Comment"};
// Shared by both connection paths, the one for host registration and the one for list queries.
const int kConnectAttempts = 12;
const int kConnectIntervalMilliseconds = 500;
// Each address of a host is its dotted text in a zero-padded entry.
const size_t kAddressEntrySize = 16;
// The host's cells of a query result row start after the master server's own.
const size_t kFirstHostCell = 4;
const size_t kHostCellCount = 9;

// Whole seconds of calendar time. The value 0 is thereby free to mean "no update yet" in
// m_LastUpdateTime.
int32_t Now()
{
    return int32_t(time(nullptr));
}

void SendToScripts(const MessageIdentifier& message, int code)
{
    MessageData data;
    data.SetInt(code);
    SendMessageToAllActiveGameObjects(message, data);
}

// Codes sent through here: 0 for an empty game type, 1 for an empty game name, 2 for a network
// peer that is not running, 3 for a received identifier and 4 for a processed host list.
void SendEvent(int code)
{
    SendToScripts(kMasterServerEvent, code);
}

// Rows come from the network, so a cell may be beyond the end of the row, absent or of another
// type. All three cases give null, which lets callers test one pointer before using the value.
const DatabaseCell* CellOfType(const DatabaseRow& row, size_t index, uint8_t type)
{
    if (index >= row.cells.size() || !row.cells[index].present || row.cells[index].type != type)
        return nullptr;
    return &row.cells[index];
}

// The addresses of an address cell, up to the first empty entry; each entry
// ends at its first zero byte or after its 16 bytes.
std::vector<std::string> ReadAddresses(const std::vector<uint8_t>& bytes)
{
    std::vector<std::string> addresses;
    // 32 bytes hold two entries; 20 bytes leave a remainder of 4 and give an empty list, as the
    // entry borders cannot be relied on.
    if (bytes.size() % kAddressEntrySize != 0)
    {
        ErrorStringMsg("Malformed data inside IP information packet. Size was %f", double(bytes.size()));
        return addresses;
    }
    for (size_t offset = 0; offset < bytes.size(); offset += kAddressEntrySize)
    {
        const char* entry = reinterpret_cast<const char*>(bytes.data() + offset);
        // The bounded length matters because an entry that fills all 16 bytes has no terminating
        // zero.
        const size_t length = strnlen(entry, kAddressEntrySize);
        if (length == 0)
            break;
        addresses.emplace_back(entry, length);
    }
    return addresses;
}
} // namespace

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Kit(&GetNetworkKit()), m_HostName(kDefaultHostName)
{
    // The peer is only created here; QueryHostList starts it when the first query needs it. The
    // other methods test it for null before use.
    m_Peer = m_Kit->CreatePeer();
    // Only the port is known at this point. ResolveAddress fills in the IP on first use and
    // carries this port over.
    m_MasterServerAddress.port = kDefaultPort;
}

MasterServerInterface::~MasterServerInterface()
{
    if (m_Peer != nullptr)
    {
        m_Peer->Shutdown(0);
        m_Kit->DestroyPeer(m_Peer);
    }
}

// Adds no fields to those of the base class, so the host name, registration and list held here are
// not transferred.
template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

int MasterServerInterface::GetDebugLevel() const
{
    return m_Network != nullptr ? m_Network->GetDebugLevel() : 0;
}

bool MasterServerInterface::IsServer() const
{
    return m_Network != nullptr && m_Network->IsServer();
}

// A missing network manager, a missing peer and an inactive peer all count as not running, so a
// true result means m_Network and its peer can be used without further tests.
bool MasterServerInterface::NetworkPeerRunning() const
{
    NetworkPeer* peer = m_Network != nullptr ? m_Network->GetPeer() : nullptr;
    return peer != nullptr && peer->IsActive();
}

// Concerns the peer used for registration only; QueryHostList tests the connection of m_Peer by
// itself.
bool MasterServerInterface::ConnectionExists() const
{
    return NetworkPeerRunning() && m_Network->GetPeer()->IsConnected(m_MasterServerAddress);
}

bool MasterServerInterface::ResolveAddress()
{
    // The host name is looked up only while no address is assigned, so later calls cost nothing
    // and an address set by a redirect is not overwritten by a lookup.
    if (m_MasterServerAddress.assigned)
        return true;
    uint32_t ip = 0;
    if (!GetNetworkKit().ResolveHostName(m_HostName, ip))
    {
        ErrorString("Cannot resolve master server address, you must be connected to the internet before using it or "
                    "set the address to something accessible to you.");
        return false;
    }
    m_MasterServerAddress = NetworkAddress::Make(ip, m_MasterServerAddress.port);
    return true;
}

// Starts a connection attempt but does not wait for it, so callers have to test ConnectionExists
// afterwards. The network peer must be running, which RegisterHost checks first, because m_Network
// is used without a null test.
void MasterServerInterface::EnsureConnection()
{
    if (!ResolveAddress())
        return;
    if (ConnectionExists())
        return;
    NetworkPeer* peer = m_Network->GetPeer();
    if (!peer->Connect(m_MasterServerAddress, "", kConnectAttempts, kConnectIntervalMilliseconds))
    {
        ErrorString("Internal error while attempting to connect to master server\n");
        SendToScripts(kFailedToConnectToMasterServer, -5);
        return;
    }
    if (GetDebugLevel() >= 1)
        LogStringMsg("Attempting to connect to master server at %s:%d", m_MasterServerAddress.IPToString().c_str(),
                     int(m_MasterServerAddress.port));
    // Set only after Connect has accepted the attempt. RegisterHost ignores calls while it is set,
    // and ProcessPacket clears it when the attempt succeeds or fails.
    m_Connecting = true;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    // Drops calls silently during a connection attempt or within two seconds of the last update:
    // after an update at second 100, a call at 101 is ignored and one at 102 goes through.
    if (m_Connecting || (m_LastUpdateTime != 0 && Now() - m_LastUpdateTime < 2))
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        SendEvent(0);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        SendEvent(1);
        return;
    }
    if (!NetworkPeerRunning())
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendEvent(2);
        return;
    }

    // The arguments are stored before connecting because the call made on acceptance takes them
    // from these members.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    m_RegistrationClient.Attach(m_Network->GetPeer());
    EnsureConnection();
    // Normal on the first call, when the attempt has only just begun. m_LastUpdateTime is still
    // untouched here, so the two-second limit does not block the repeated call.
    if (!ConnectionExists())
        return;

    RebuildHostRow();
    m_LastUpdateTime = Now();
    m_RegistrationClient.UpdateRow(m_GameType, "", 1, false, 0, m_HostRow, m_MasterServerAddress);
    if (GetDebugLevel() >= 2)
    {
        // The indices follow the fixed cell order of RebuildHostRow: 0 is NAT, 2 the players, 3
        // the limit and 4 the password flag.
        const bool nat = m_HostRow[0].numeric != 0;
        LogStringMsg("Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, "
                     "%s, \"%s\"",
                     nat ? "" : "non-", m_GameName.c_str(), int(m_HostRow[2].numeric), int(m_HostRow[3].numeric),
                     m_HostRow[4].numeric != 0 ? "password protected" : "not password protected", m_Comment.c_str());
    }
    m_Registered = true;
}

// Builds the row from the current network state and returns whether it differs from the one kept
// in m_HostRow. RegisterHost sends the row either way, SendHostUpdate only on a difference.
// m_Network must not be null.
bool MasterServerInterface::RebuildHostRow()
{
    NetworkPeer* peer = m_Network->GetPeer();
    // A host that is not dedicated plays too, so it is added to both the count and the limit: 3
    // connections out of 7 are published as 4 players out of 8.
    const int players = m_DedicatedServer ? 0 : 1;
    // Only the address this host reaches the master server from is
    // published; the machine's other interfaces stay private.
    std::vector<uint8_t> addresses;
    uint32_t localIP = 0;
    if (GetNetworkKit().GetLocalAddressTowards(m_MasterServerAddress, localIP))
    {
        const std::string text = NetworkAddress::Make(localIP, 0).IPToString();
        addresses.assign(kAddressEntrySize, 0);
        // At most 15 bytes are copied, which leaves a zero at the end of the entry. Dotted IPv4
        // text has no more than 15 characters, so it fits whole.
        std::memcpy(addresses.data(), text.data(), std::min(text.size(), kAddressEntrySize - 1));
    }
    else
        ErrorString("Could not retrieve internal IP address. Host registration failed.");

    std::vector<DatabaseCell> row = {
        DatabaseCell::Numeric(kColumnNames[0], m_Network->GetUseNAT() ? 1 : 0),
        DatabaseCell::Text(kColumnNames[1], m_GameName),
        DatabaseCell::Numeric(kColumnNames[2], m_Network->GetConnectionCount() + players),
        DatabaseCell::Numeric(kColumnNames[3], m_Network->GetMaxConnections() + players),
        DatabaseCell::Numeric(kColumnNames[4], m_Network->HasIncomingPassword() ? 1 : 0),
        DatabaseCell::Binary(kColumnNames[5], addresses),
        DatabaseCell::Numeric(kColumnNames[6], peer != nullptr && peer->IsActive() ? peer->GetLocalPort() : 0),
        DatabaseCell::Text(kColumnNames[7], m_Comment),
    };
    // Relies on the cells comparing name, type and value, so a change in any published field, such
    // as one more connection, counts as a difference.
    if (row == m_HostRow)
        return false;
    m_HostRow = std::move(row);
    return true;
}

void MasterServerInterface::SendHostRow(bool withIdentifier)
{
    m_LastUpdateTime = Now();
    // The identifier tells the master server which row to update. Without one, 0 is sent along
    // with a flag that says it has no meaning.
    m_RegistrationClient.UpdateRow(m_GameType, "", 1, withIdentifier, withIdentifier ? uint32_t(m_Identifier) : 0,
                                   m_HostRow, m_MasterServerAddress);
    m_Registered = true;
}

void MasterServerInterface::SendHostUpdate()
{
    // The connection is tested first: RebuildHostRow stores the new row, so rebuilding while
    // disconnected would use up the difference, and the change would not be sent after
    // reconnecting.
    if (!ConnectionExists() || !RebuildHostRow())
        return;
    if (m_Identifier == -1)
    {
        if (GetDebugLevel() >= 1)
            LogString("Sent new host update to master server");
        SendHostRow(false);
    }
    else
    {
        if (GetDebugLevel() >= 1)
            LogStringMsg("Sent host update to master server with identifier %d", m_Identifier);
        SendHostRow(true);
    }
}

void MasterServerInterface::ResendHostInfo()
{
    // The master server has no row of this host (a new server, or the old
    // one dropped it): registering again makes one, once connected.
    m_Identifier = -1;
    m_HostRow.clear();
    // RegisterHost returns at once while m_Connecting is set or the last update is under two
    // seconds old, so both have to be reset before the call below.
    m_LastUpdateTime = 0;
    m_Connecting = false;
    m_Registered = false;
    RegisterHost(m_GameType, m_GameName, m_Comment);
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Recorded before any early return, so that each call, even one that finds a query pending,
    // postpones the idle shutdown in NetworkUpdate.
    m_LastQueryTime = Now();
    // A query is already waiting for its connection. The game type of this later call is dropped,
    // and the first one is sent.
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveAddress())
        return;

    // Reached by the repeated call after acceptance and by later queries on a live connection;
    // m_QueryClient was attached when that connection was begun.
    if (m_Peer != nullptr && m_Peer->IsActive() && m_Peer->IsConnected(m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(m_GameType, "", m_MasterServerAddress);
        return;
    }
    if (m_Peer == nullptr || !m_Peer->Startup(1, 30))
    {
        SendToScripts(kFailedToConnectToMasterServer, -2);
        return;
    }
    m_QueryClient.Attach(m_Peer);
    if (!m_Peer->Connect(m_MasterServerAddress, "", kConnectAttempts, kConnectIntervalMilliseconds))
    {
        // Scripts are told of the failure only if the peer still had a free connection slot; when
        // the slots are used up, the error is just logged.
        if (m_Peer->GetConnectionCount() < m_Peer->GetMaximumConnections())
        {
            ErrorString("Internal error while attempting to connect to master server.");
            SendToScripts(kFailedToConnectToMasterServer, -3);
        }
        else
            ErrorString("Internal error while connecting to master server. Too many connected peers.");
        return;
    }
    // Set last, so that none of the failures above leaves it set and blocks later queries.
    m_QueryPending = true;
}

void MasterServerInterface::NetworkUpdate()
{
    // A rate of 0 or less turns periodic updates off. With a rate of 60 and the last update at
    // second 1000, the next check that passes is at 1061. An unchanged row leaves m_LastUpdateTime
    // as it is, so the row is then compared on each call until something differs.
    if (m_UpdateRate > 0 && m_Registered && Now() - m_LastUpdateTime > m_UpdateRate && m_GameName.size() >= 2 &&
        !m_Connecting)
        SendHostUpdate();

    if (m_Peer == nullptr || !m_Peer->IsActive())
        return;
    // Closes an idle query connection: no host is registered or connecting, and the last query is
    // more than 20 seconds old. The next QueryHostList starts the peer again.
    if (!m_Registered && !m_Connecting && Now() - m_LastQueryTime > 20)
    {
        m_Peer->Shutdown(50);
        return;
    }
    NetworkPacket packet;
    // The peer's state is tested again for each packet because handling one can shut the peer
    // down, as a redirect does.
    while (m_Peer->IsActive() && m_Peer->Receive(packet))
        ProcessPacket(packet);
}

void MasterServerInterface::ProcessPacket(const NetworkPacket& packet)
{
    // Anyone can send datagrams: only the master server this client talks
    // to is listened to, redirects included.
    if (packet.sender != m_MasterServerAddress || packet.data.empty())
        return;
    const std::string sender = packet.sender.ToString();
    const int identifier = packet.data[0];
    switch (identifier)
    {
    case kNetworkConnectionAccepted:
        if (GetDebugLevel() >= 1)
            LogStringMsg("Connected to master server at %s", sender.c_str());
        // The flag is cleared first, since RegisterHost would otherwise return at once. The call
        // now finds the connection and sends the row.
        if (m_Connecting)
        {
            m_Connecting = false;
            RegisterHost(m_GameType, m_GameName, m_Comment);
        }
        // Works the same way for a waiting query, whose game type was kept in m_GameType.
        if (m_QueryPending)
        {
            m_QueryPending = false;
            QueryHostList(m_GameType);
        }
        if (m_UpdatePending)
        {
            m_UpdatePending = false;
            SendHostUpdate();
        }
        break;
    case kNetworkConnectionAttemptFailed:
        ErrorStringMsg("Failed to connect to master server at %s", sender.c_str());
        SendToScripts(kFailedToConnectToMasterServer, 15);
        m_Connecting = false;
        m_UpdatePending = false;
        m_Registered = false;
        // Else every later query would wait for this attempt forever.
        m_QueryPending = false;
        break;
    case kNetworkAlreadyConnected:
        ErrorString("Already connected to the master server, the server probably hasn't cleaned up because of an "
                    "abrupt disconnection.");
        SendToScripts(kFailedToConnectToMasterServer, 16);
        m_QueryPending = false;
        break;
    case kNetworkDisconnectionNotification:
        if (GetDebugLevel() >= 1)
            LogString("Disconnected from master server");
        SendToScripts(kDisconnectedFromMasterServer, 19);
        m_QueryPending = false;
        break;
    case kNetworkConnectionLost:
        // A host registers again by itself, while other instances only report the loss to scripts.
        if (IsServer())
        {
            if (GetDebugLevel() >= 1)
                LogString("Lost connection to master server, reconnecting and resending host info");
            m_UpdatePending = false;
            ResendHostInfo();
        }
        else
        {
            ErrorString("Connection with master server lost");
            SendToScripts(kDisconnectedFromMasterServer, 20);
            m_QueryPending = false;
        }
        break;
    case kNetworkConnectionBanned:
        ErrorString("Temporarily banned from the master server");
        SendToScripts(kFailedToConnectToMasterServer, 22);
        break;
    case kDatabaseQueryResult:
        if (GetDebugLevel() >= 1)
            LogString("Incoming host list query response from master server.");
        // The list is replaced before event 4 goes out, so a script that reacts to the event finds
        // the new hosts. The event is also sent when the list was malformed or empty.
        ReadHostList(packet.data);
        SendEvent(4);
        break;
    case kDatabaseUnknownTable:
        ErrorString("Unkown game type");
        break;
    case kDatabaseIncorrectPassword:
        ErrorString("Incorrect master server password");
        break;
    case kMasterServerIdentifier:
    {
        NetworkBitReader reader(packet.data);
        uint32_t received;
        if (!reader.Skip(1) || !reader.ReadU32(received))
        {
            ErrorString("Received malformed identifier from master server");
            break;
        }
        if (GetDebugLevel() >= 1)
            LogStringMsg("Received identifier %u from master server", received);
        SendEvent(3);
        // Stored as signed because -1 stands for no identifier. SendHostRow casts it back to
        // unsigned, which restores the received bits even for values above the signed range.
        m_Identifier = int32_t(received);
        break;
    }
    case kMasterServerRedirect:
        ReadRedirect(packet.data);
        break;
    case kMasterServerText:
        ReadServerText(packet.data);
        break;
    default:
        ErrorStringMsg("Unknown message from master server (%s) %d", sender.c_str(), identifier);
    }
}

void MasterServerInterface::ReadHostList(const std::vector<uint8_t>& data)
{
    // The old list goes before parsing, so results of different queries never mix.
    m_HostList.clear();
    NetworkBitReader reader(data);
    DatabaseTable table;
    // An error here does not end the method: the rows that were read completely before it are
    // still turned into hosts below.
    if (!reader.Skip(1) || !ReadDatabaseTable(reader, table))
        ErrorString("Received malformed data in the host list from the master server\n");
    for (const DatabaseRow& row : table.rows)
    {
        const size_t c = kFirstHostCell;
        const DatabaseCell* nat = CellOfType(row, c + 0, kDatabaseCellNumeric);
        const DatabaseCell* name = CellOfType(row, c + 1, kDatabaseCellText);
        const DatabaseCell* players = CellOfType(row, c + 2, kDatabaseCellNumeric);
        const DatabaseCell* limit = CellOfType(row, c + 3, kDatabaseCellNumeric);
        const DatabaseCell* password = CellOfType(row, c + 4, kDatabaseCellNumeric);
        const DatabaseCell* addresses = CellOfType(row, c + 5, kDatabaseCellBinary);
        const DatabaseCell* port = CellOfType(row, c + 6, kDatabaseCellNumeric);
        const DatabaseCell* comment = CellOfType(row, c + 7, kDatabaseCellText);
        const DatabaseCell* guid = CellOfType(row, c + 8, kDatabaseCellText);
        // Name, addresses, port and GUID are required, and a row without them is skipped while the
        // others are kept. The remaining cells fall back to 0, false or empty text.
        if (name == nullptr || addresses == nullptr || addresses->bytes.empty() || port == nullptr ||
            port->numeric == 0 || guid == nullptr)
        {
            ErrorString("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNat = nat != nullptr ? int32_t(nat->numeric) : 0;
        host.gameType = m_GameType;
        host.gameName = name->GetText();
        host.connectedPlayers = players != nullptr ? int32_t(players->numeric) : 0;
        host.playerLimit = limit != nullptr ? int32_t(limit->numeric) : 0;
        host.IP = ReadAddresses(addresses->bytes);
        host.port = int32_t(port->numeric);
        host.passwordProtected = password != nullptr && password->numeric != 0;
        host.comment = comment != nullptr ? comment->GetText() : std::string();
        host.guid = guid->GetText();
        m_HostList.push_back(std::move(host));
    }
    // Cells are found by position, not by column name: indices 4 to 12 hold the nine host cells
    // after the four leading ones.
    static_assert(kFirstHostCell + kHostCellCount == 13, "a host row has 13 cells");
}

void MasterServerInterface::ReadRedirect(const std::vector<uint8_t>& data)
{
    NetworkBitReader reader(data);
    uint32_t masterIP, facilitatorIP;
    uint16_t masterPort, facilitatorPort;
    // All fields are read before anything is changed, so a truncated packet leaves the current
    // addresses and flags in place.
    if (!reader.Skip(1) || !reader.ReadU32(masterIP) || !reader.ReadU16(masterPort) ||
        !reader.ReadU32(facilitatorIP) || !reader.ReadU16(facilitatorPort))
    {
        ErrorString("Received malformed redirect from master server");
        return;
    }
    // The addresses travel complemented.
    const NetworkAddress master = NetworkAddress::Make(~masterIP, masterPort);
    const NetworkAddress facilitator = NetworkAddress::Make(~facilitatorIP, facilitatorPort);
    // A failure here is only logged, and the move to the new master server goes on.
    if (m_Network != nullptr && !m_Network->SetFacilitatorAddress(facilitator))
        ErrorString("Internal problem connecting to new facilitator address");
    // Kept because the host branch has to close the connection to the previous address after the
    // member has been overwritten.
    const NetworkAddress old = m_MasterServerAddress;
    m_MasterServerAddress = master;
    // These flags describe attempts and rows at the old server. A leftover m_QueryPending would
    // make the QueryHostList call below return without connecting.
    m_Connecting = false;
    m_QueryPending = false;
    m_UpdatePending = false;
    m_Registered = false;

    if (IsServer())
    {
        if (NetworkPeerRunning())
            m_Network->GetPeer()->CloseConnection(old);
        if (GetDebugLevel() >= 1)
        {
            LogStringMsg("Redirecting master server host updates to %s", master.ToString().c_str());
            LogStringMsg("Changing facilitator location to %s", facilitator.ToString().c_str());
        }
        // Connects to the new address, as EnsureConnection reads m_MasterServerAddress, and
        // registers once that connection is accepted.
        ResendHostInfo();
    }
    else
    {
        if (GetDebugLevel() >= 1)
        {
            LogStringMsg("Redirecting master server host list queries to %s", master.ToString().c_str());
            LogStringMsg("Changing facilitator location to %s", facilitator.ToString().c_str());
        }
        // Stopping the peer drops the old connection, so the query below starts it afresh,
        // attaches the client again and connects to the new address.
        if (m_Peer != nullptr)
            m_Peer->Shutdown(200);
        m_QueryClient.Detach();
        QueryHostList(m_GameType);
    }
}

void MasterServerInterface::ReadServerText(const std::vector<uint8_t>& data)
{
    NetworkBitReader reader(data);
    std::string text;
    if (!reader.Skip(1) || !reader.ReadText(text))
    {
        ErrorStringMsg("Received a malformed message from master server (%u bytes)", unsigned(data.size()));
        return;
    }
    LogStringMsg("Message from master server: %s", text.c_str());
}

// Returns the session state to its defaults. The peer is shut down but not destroyed, so a later
// query can start it again; the destructor releases it.
void MasterServerInterface::NetworkShutdown()
{
    if (m_Peer != nullptr)
        m_Peer->Shutdown(100);
    m_HostList.clear();
    m_MasterServerAddress.port = kDefaultPort;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Connecting = false;
    m_QueryPending = false;
    m_UpdatePending = false;
    m_Registered = false;
    // Without this, the first update of a later session could name the row of the previous one.
    m_Identifier = -1;
    m_UpdateRate = kDefaultUpdateRate;
    m_DedicatedServer = false;
}

IMPLEMENT_OBJECT_CLASS(MasterServerInterface)
