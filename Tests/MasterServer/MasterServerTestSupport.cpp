/*
 * Plays the master server's end of the conversation over loopback UDP and builds the table bytes
 * it can answer with. Nothing runs in the background: datagrams wait in a socket until a test
 * pumps, which drains them, records what arrived and sends the replies. PumpUntil repeats such a
 * step until a condition holds or time runs out. Script messages are collected in one list shared
 * by the whole process.
 */
#include "Tests/MasterServer/MasterServerTestSupport.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "Platform/NetKit/UdpNetworkKit.h"
#include "Runtime/Serialize/NetworkBitStream.h"

namespace MasterServerTests
{
std::vector<std::string>& ScriptMessages()
{
    // The list lives until the process ends, so entries of one test are still there in the next
    // unless they are cleared.
    static std::vector<std::string> messages;
    return messages;
}

void RecordScriptMessage(const char* name, int code)
{
    ScriptMessages().push_back(std::string(name) + " " + std::to_string(code));
}

LoopbackSocket::LoopbackSocket() : m_Socket(socket(AF_INET, SOCK_DGRAM, 0))
{
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at zero, so the system picks a free one.
    bind(m_Socket, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    // Non-blocking mode lets Receive return at once when nothing is waiting; without it the loop
    // in Pump would hang after the last datagram.
    fcntl(m_Socket, F_SETFL, fcntl(m_Socket, F_GETFL) | O_NONBLOCK);
    socklen_t size = sizeof(local);
    // Only after the bind can the chosen port be read back. NetworkAddress keeps address and port
    // in host byte order, hence the conversions here, in SendTo and in Receive.
    getsockname(m_Socket, reinterpret_cast<sockaddr*>(&local), &size);
    m_Address = NetworkAddress::Make(INADDR_LOOPBACK, ntohs(local.sin_port));
}

LoopbackSocket::~LoopbackSocket()
{
    close(m_Socket);
}

void LoopbackSocket::SendTo(const std::vector<uint8_t>& data, const NetworkAddress& to)
{
    sockaddr_in target = {};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(to.ip);
    target.sin_port = htons(to.port);
    sendto(m_Socket, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof(target));
}

bool LoopbackSocket::Receive(std::vector<uint8_t>& data, NetworkAddress& from)
{
    // Larger than any UDP payload over IPv4, so no datagram is cut short.
    uint8_t buffer[65536];
    sockaddr_in sender = {};
    socklen_t size = sizeof(sender);
    const ssize_t received =
        recvfrom(m_Socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&sender), &size);
    // Covers an empty queue, an error and an empty datagram alike; the output parameters keep
    // their old values.
    if (received <= 0)
        return false;
    data.assign(buffer, buffer + received);
    from = NetworkAddress::Make(ntohl(sender.sin_addr.s_addr), ntohs(sender.sin_port));
    return true;
}

void LoopbackMasterServer::Pump()
{
    std::vector<uint8_t> data;
    NetworkAddress from;
    while (m_Socket.Receive(data, from))
    {
        NetworkBitReader reader(data);
        uint8_t identifier = 0;
        // The first byte selects the handling; datagrams with any other identifier are dropped
        // without a reply.
        reader.ReadU8(identifier);
        if (identifier == kNetworkConnectionRequest)
        {
            // Requests are not deduplicated, so a client that asks twice is listed twice.
            connected.push_back(from);
            m_Socket.SendTo({kNetworkConnectionAccepted}, from);
        }
        else if (identifier == kDatabaseQueryTable)
        {
            std::string table;
            reader.ReadText(table);
            queries.push_back(table);
            // With no answer function set, the query is recorded but the client hears nothing
            // back.
            if (queryAnswer)
                m_Socket.SendTo(queryAnswer(table), from);
        }
        else if (identifier == kDatabaseUpdateRow)
        {
            ReceivedUpdate update;
            update.from = from;
            std::string password;
            uint8_t hasRowID = 0;
            uint16_t cellCount = 0;
            reader.ReadText(update.table);
            // The password is read only to move past it; the fields must be read in exactly the
            // order they were written.
            reader.ReadText(password);
            reader.ReadU8(update.updateMode);
            reader.ReadU8(hasRowID);
            reader.ReadU32(update.rowID);
            reader.ReadU16(cellCount);
            update.hasRowID = hasRowID != 0;
            // The failure check stops a cell count larger than the datagram, which could claim up
            // to 65535 cells, from filling the list with empty ones.
            for (uint16_t i = 0; i < cellCount && !reader.HasFailed(); ++i)
            {
                DatabaseCell cell;
                cell.present = true;
                reader.ReadText(cell.columnName);
                reader.ReadU8(cell.type);
                if (cell.type == kDatabaseCellNumeric)
                    reader.ReadDouble(cell.numeric);
                else
                    reader.ReadByteString(cell.bytes);
                update.cells.push_back(cell);
            }
            updates.push_back(update);
            NetworkBitWriter answer;
            answer.WriteU8(kMasterServerIdentifier);
            // The same identifier is sent for each update until the test changes nextIdentifier,
            // whether or not the update carried a row ID.
            answer.WriteU32(nextIdentifier);
            m_Socket.SendTo(answer.GetBytes(), from);
        }
    }
}

std::vector<uint8_t> AddressCell(const std::vector<std::string>& addresses)
{
    std::vector<uint8_t> bytes;
    for (const std::string& address : addresses)
    {
        std::vector<uint8_t> entry(16, 0);
        std::memcpy(entry.data(), address.data(), std::min<size_t>(address.size(), 16));
        bytes.insert(bytes.end(), entry.begin(), entry.end());
    }
    return bytes;
}

// The order of the cells matters, because ResultTable pairs them with its columns by position and
// not by name.
std::vector<DatabaseCell> ListedRow(const ListedHost& host)
{
    return {
        DatabaseCell::Numeric("System address", 1),
        DatabaseCell::Numeric("Created", 2),
        DatabaseCell::Numeric("Last ping", 3),
        DatabaseCell::Numeric("Row", 4),
        DatabaseCell::Numeric("NAT", host.nat),
        DatabaseCell::Text("Game name", host.name),
        DatabaseCell::Numeric("Connected players", host.players),
        DatabaseCell::Numeric("Player limit", host.limit),
        DatabaseCell::Numeric("Password protected", host.password),
        DatabaseCell::Binary("IP address", AddressCell(host.addresses)),
        DatabaseCell::Numeric("Port", host.port),
        DatabaseCell::Text("Comment", host.comment),
        DatabaseCell::Text("GUID", host.guid),
    };
}

std::vector<uint8_t> ResultTable(const std::string& table, const std::vector<std::vector<DatabaseCell>>& rows,
                                 const std::vector<DatabaseCell>& columns)
{
    NetworkBitWriter writer;
    writer.WriteU8(kDatabaseQueryResult);
    writer.WriteText(table);
    writer.WriteU16(uint16_t(columns.size()));
    for (const DatabaseCell& column : columns)
    {
        writer.WriteText(column.columnName);
        writer.WriteU8(column.type);
    }
    writer.WriteU32(uint32_t(rows.size()));
    // Rows are numbered from 1 in the order given.
    uint32_t rowID = 1;
    for (const std::vector<DatabaseCell>& row : rows)
    {
        writer.WriteU32(rowID++);
        for (size_t i = 0; i < columns.size(); ++i)
        {
            // A row shorter than the columns is padded with absent cells: 6 cells under 13 columns
            // end in 7 zero bytes with no values.
            const bool present = i < row.size() && row[i].present;
            writer.WriteU8(present ? 1 : 0);
            if (present)
                WriteDatabaseCellValue(writer, row[i]);
        }
    }
    return writer.GetBytes();
}

GameServerPeer::GameServerPeer() : m_Peer(GetUdpNetworkKit().CreatePeer())
{
    m_Peer->Startup(8, 0);
}

GameServerPeer::~GameServerPeer()
{
    // The peer belongs to the kit that created it, so it is shut down and then handed back there,
    // not deleted.
    m_Peer->Shutdown(0);
    GetUdpNetworkKit().DestroyPeer(m_Peer);
}

void GameServerPeer::Pump(MasterServerInterface& client)
{
    NetworkPacket packet;
    while (m_Peer->Receive(packet))
        client.ProcessPacket(packet);
}

// The condition is checked after each pump, so it sees the newest state. After ten seconds without
// success the result is false, which the caller has to check.
bool PumpUntil(const std::function<void()>& pump, const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline)
    {
        pump();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}
} // namespace MasterServerTests
