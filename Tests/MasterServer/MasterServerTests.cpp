/*
 * Plays a master server inside the test process and runs a MasterServerInterface against it over
 * loopback UDP. A test sets up what the server will answer, calls the client, then pumps server,
 * game peer and client in turn until a condition holds. Results are read from what the server
 * recorded, from the client's own state, and from the script messages and captured log. The script
 * message list is shared by the whole program, so the fixture empties it before each test. The
 * network kit is global too and has to be installed before the client is created.
 */
#include "Platform/NetKit/UdpNetworkKit.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Serialize/MasterServerInterface.h"
#include "Runtime/Serialize/NetworkBitStream.h"
#include "Tests/MasterServer/MasterServerTestSupport.h"
#include "Tests/Support/CapturedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

using namespace MasterServerTests;

namespace
{
typedef std::vector<std::string> Strings;

// Gives each test a fresh server, game peer and client, with the client already pointed at the
// loopback server. Tests that need a second server or another client make their own and have to
// pump or delete it themselves.
class MasterServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The kit goes in before the client is created and comes out after it is deleted, so it is
        // there for the client's whole life.
        SetNetworkKit(&GetUdpNetworkKit());
        ScriptMessages().clear();
        listener = CreateGameObject("Listener", "Transform", nullptr);
        client = static_cast<MasterServerInterface*>(Object::CreateObjectByClassID(
            ClassID::MasterServerInterface, 0, kMemBaseObject, kCreateObjectDefault));
        client->Reset();
        client->SetMasterServerAddress(server.GetAddress());
    }

    void TearDown() override
    {
        // The client goes first, while the kit is still installed and the game peer it may have
        // been given by SetNetwork is still alive.
        DeleteObject(client);
        DestroyObjectImmediate(listener);
        SetNetworkKit(nullptr);
    }

    void Pump()
    {
        // One round lets the server answer what has arrived, passes the game peer's packets to the
        // client, then runs the client's own update. A handshake followed by a request and its
        // answer takes several rounds, which is why tests wait on a condition instead of counting
        // rounds.
        server.Pump();
        game.Pump(*client);
        client->NetworkUpdate();
    }

    bool PumpUntil(const std::function<bool()>& condition)
    {
        // The namespace has to be spelled out: inside the class the plain name finds this
        // one-argument member and hides the two-argument function.
        return MasterServerTests::PumpUntil([this] { Pump(); }, condition);
    }

    // Long enough for a datagram to cross the loopback and be answered.
    void PumpBriefly()
    {
        // The deadline is the whole condition, so this runs for the full 200 ms, well under the 10
        // second limit. Use it before checking that something did not happen, where there is no
        // event to wait for.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        MasterServerTests::PumpUntil([this] { Pump(); }, [end] { return std::chrono::steady_clock::now() >= end; });
    }

    bool Received(const std::string& message)
    {
        // The whole text must match, code included. Messages stay in the list until it is cleared,
        // so waiting a second time for the same message succeeds at once; a repeated query needs a
        // clear first or another condition.
        for (const std::string& received : ScriptMessages())
            if (received == message)
                return true;
        return false;
    }

    void Register()
    {
        // The network has to be set before RegisterHost, which otherwise refuses with event 2. An
        // identifier of -1 means not registered, so leaving -1 shows that the server's answer has
        // come back.
        client->SetNetwork(&game);
        client->RegisterHost("ardyn-soccer", "Match one", "friendly");
        ASSERT_TRUE(PumpUntil([this] { return client->GetIdentifier() != -1; }));
    }

    LoopbackMasterServer server;
    GameServerPeer game;
    Ardyn::GameObject* listener = nullptr;
    MasterServerInterface* client = nullptr;
};

TEST_F(MasterServerTest, RegistrationSendsTheHostRowAndKeepsTheIdentifierTheServerGives)
{
    CapturedLog log;
    Register();

    ASSERT_EQ(1u, server.updates.size());
    // This reference is good only until the server records another update, since the vector may
    // then move its elements. The checks after the second update index the vector again.
    const ReceivedUpdate& update = server.updates[0];
    // The registration leaves from the game's own peer, not from the client's query peer, so the
    // master server sees the port that players will connect to.
    EXPECT_EQ(game.GetPeer()->GetLocalPort(), update.from.port);
    EXPECT_EQ("ardyn-soccer", update.table);
    EXPECT_EQ(1, update.updateMode);
    EXPECT_FALSE(update.hasRowID);
    // Only the address this host reaches the master server from is listed.
    const std::vector<DatabaseCell> expected = {
        DatabaseCell::Numeric("NAT", 0),
        DatabaseCell::Text("Game name", "Match one"),
        DatabaseCell::Numeric("Connected players", 4),
        DatabaseCell::Numeric("Player limit", 9),
        DatabaseCell::Numeric("Password protected", 1),
        DatabaseCell::Binary("IP address", AddressCell({"127.0.0.1"})),
        DatabaseCell::Numeric("Port", game.GetPeer()->GetLocalPort()),
        DatabaseCell::Text("Comment", "friendly"),
    };
    // The game peer reports 3 connections and a maximum of 8. The host counts itself as a player,
    // so 3 + 1 = 4 and 8 + 1 = 9 go out. The order of the cells is compared too.
    EXPECT_EQ(expected, update.cells);
    EXPECT_EQ(7001, client->GetIdentifier());
    EXPECT_TRUE(client->IsRegistered());
    // Comparing the whole list also shows that no other event was sent along the way.
    EXPECT_EQ(Strings{"OnMasterServerEvent 3"}, ScriptMessages());
    EXPECT_EQ(1, log.Count("Sent host registration to master server, registering a non-NAT assisted game as\n"
                           " \"Match one\", 4, 9, password protected, \"friendly\""));
    EXPECT_EQ(1, log.Count("Received identifier 7001 from master server"));

    // A change goes out as an update of the row the server numbered.
    game.connections = 4;
    client->SendHostUpdate();
    ASSERT_TRUE(PumpUntil([this] { return server.updates.size() == 2; }));
    // With a row identifier the server can change the existing row; the first registration had
    // none because 7001 was not yet known.
    EXPECT_TRUE(server.updates[1].hasRowID);
    EXPECT_EQ(7001u, server.updates[1].rowID);
    // Cell 2 is the number of connected players: 4 connections plus the host itself make 5.
    EXPECT_EQ(5, server.updates[1].cells[2].numeric);
    EXPECT_EQ(1, log.Count("Sent host update to master server with identifier 7001"));
    // Nothing changed: nothing is sent.
    client->SendHostUpdate();
    // An unwanted update would need time to arrive, so the count is checked only after a short
    // stretch of pumping.
    PumpBriefly();
    EXPECT_EQ(2u, server.updates.size());
}

TEST_F(MasterServerTest, ADedicatedServerDoesNotCountItself)
{
    // Set before registering, because the first host row already carries the player counts.
    client->SetDedicatedServer(true);
    Register();
    ASSERT_EQ(1u, server.updates.size());
    // The same 3 connections and maximum of 8 as in the test above go out unchanged here, without
    // the one added for the host.
    EXPECT_EQ(3, server.updates[0].cells[2].numeric);
    EXPECT_EQ(8, server.updates[0].cells[3].numeric);
}

struct RegistrationErrorCase
{
    const char* gameType;
    const char* gameName;
    // False leaves the client without a network, which is the condition the last case reports.
    bool network;
    const char* error;
    const char* message;
};

class MasterServerRegistrationError : public MasterServerTest,
                                      public ::testing::WithParamInterface<RegistrationErrorCase>
{
};

TEST_P(MasterServerRegistrationError, IsLoggedAndReportedToScripts)
{
    const RegistrationErrorCase& c = GetParam();
    CapturedLog log;
    if (c.network)
        client->SetNetwork(&game);
    client->RegisterHost(c.gameType, c.gameName, "");
    EXPECT_EQ(1, log.Count(c.error));
    // A refusal sends exactly one event. Comparing the whole list would catch a second one, such
    // as a later check running after the first has failed.
    EXPECT_EQ(Strings{c.message}, ScriptMessages());
    EXPECT_FALSE(client->IsRegistered());
    EXPECT_TRUE(server.updates.empty());
}

// Each case breaks one precondition and keeps the other two good, so event 0, 1 or 2 can come only
// from the check it is meant for.
INSTANTIATE_TEST_SUITE_P(
    Cases, MasterServerRegistrationError,
    ::testing::Values(
        RegistrationErrorCase{"", "Match", true, "Empty game type given during host registration, aborting",
                              "OnMasterServerEvent 0"},
        RegistrationErrorCase{"soccer", "", true, "Empty game name given during host registration, aborting",
                              "OnMasterServerEvent 1"},
        RegistrationErrorCase{"soccer", "Match", false, "It's not possible to register a host until it is running.",
                              "OnMasterServerEvent 2"}));

TEST_F(MasterServerTest, AQueryListsTheHostsOfTheGameType)
{
    CapturedLog log;
    ListedHost second;
    second.name = "Second";
    second.nat = 1;
    second.players = 2;
    second.limit = 4;
    second.password = 1;
    second.addresses = {"192.168.1.20", "10.1.2.3"};
    second.port = 25001;
    second.comment = "evening";
    second.guid = "guid-2";
    // The lambda runs later, while pumping, and holds the local host by reference, so that host
    // must live until the answer has been sent.
    server.queryAnswer = [&](const std::string& table) {
        return ResultTable(table, {ListedRow(ListedHost()), ListedRow(second)});
    };

    client->QueryHostList("ardyn-soccer");
    ASSERT_TRUE(PumpUntil([this] { return Received("OnMasterServerEvent 4"); }));
    EXPECT_EQ(Strings{"ardyn-soccer"}, server.queries);
    ASSERT_EQ(2u, client->GetHostList().size());
    const HostData& first = client->GetHostList()[0];
    EXPECT_EQ("Match", first.gameName);
    EXPECT_EQ("ardyn-soccer", first.gameType);
    EXPECT_EQ(Strings{"10.0.0.5"}, first.IP);
    EXPECT_EQ(25000, first.port);
    EXPECT_FALSE(first.passwordProtected);
    const HostData& host = client->GetHostList()[1];
    EXPECT_EQ(1, host.useNat);
    EXPECT_EQ("Second", host.gameName);
    EXPECT_EQ(2, host.connectedPlayers);
    EXPECT_EQ(4, host.playerLimit);
    // The extra parentheses keep the comma inside the braces from being taken as a separator
    // between macro arguments.
    EXPECT_EQ((Strings{"192.168.1.20", "10.1.2.3"}), host.IP);
    EXPECT_EQ(25001, host.port);
    EXPECT_TRUE(host.passwordProtected);
    EXPECT_EQ("evening", host.comment);
    EXPECT_EQ("guid-2", host.guid);
    EXPECT_EQ(0, log.Count("malformed"));

    // Connected already: the next query goes straight out.
    client->QueryHostList("ardyn-soccer");
    // Event 4 is still in the list from the first query, so this waits on the server's query count
    // instead. One entry in the connected list then shows that no second handshake took place.
    ASSERT_TRUE(PumpUntil([this] { return server.queries.size() == 2; }));
    EXPECT_EQ(1u, server.connected.size());
}

// Works on a copy and keeps the cell's name and type, so the row still matches its columns and
// only the value is missing.
DatabaseCell Absent(DatabaseCell cell)
{
    cell.present = false;
    cell.bytes.clear();
    return cell;
}

struct MalformedRowCase
{
    const char* what;
    // Index into a listed row: the server's own four cells come first, so host cell n sits at 4 +
    // n. The game name, host cell 1, is at 5, the addresses at 9, the port at 10, the comment at
    // 11 and the GUID at 12.
    size_t cell;
    // Receives the good cell and returns the one to put in its place, so a case can either alter
    // it or build a new one.
    std::function<DatabaseCell(const DatabaseCell&)> change;
};

TEST_F(MasterServerTest, MalformedRowsAreSkippedWithAMessage)
{
    const MalformedRowCase cases[] = {
        {"no game name", 5, Absent},
        {"no addresses", 9, Absent},
        {"an empty address cell", 9, [](const DatabaseCell& c) { return DatabaseCell::Binary("IP address", {}); }},
        {"port 0", 10, [](const DatabaseCell& c) { return DatabaseCell::Numeric("Port", 0); }},
        {"no port", 10, Absent},
        {"no GUID", 12, Absent},
    };
    for (const MalformedRowCase& c : cases)
    {
        // A new log for each round keeps the expected count at one per case.
        CapturedLog log;
        ListedHost good;
        good.name = "Good";
        std::vector<DatabaseCell> bad = ListedRow(ListedHost());
        bad[c.cell] = c.change(bad[c.cell]);
        // The bad row comes first, so finding the good one shows that reading goes on after a
        // skipped row. The lambda refers to this round's rows and is replaced in the next round
        // before anything is asked.
        server.queryAnswer = [&](const std::string& table) { return ResultTable(table, {bad, ListedRow(good)}); };
        // Without this, event 4 from the previous round would end the wait before the new answer
        // had arrived.
        ScriptMessages().clear();
        client->QueryHostList("ardyn-soccer");
        ASSERT_TRUE(PumpUntil([this] { return Received("OnMasterServerEvent 4"); })) << c.what;
        ASSERT_EQ(1u, client->GetHostList().size()) << c.what;
        EXPECT_EQ("Good", client->GetHostList()[0].gameName) << c.what;
        EXPECT_EQ(1, log.Count("Received malformed data in the host list from the master server\n")) << c.what;
    }
}

TEST_F(MasterServerTest, OptionalCellsAndOddAddressCellsAreReadAsFarAsTheyGo)
{
    CapturedLog log;
    std::vector<DatabaseCell> noComment = ListedRow(ListedHost());
    // The comment is optional: without it the host is still listed, with an empty comment, unlike
    // the required cells in the test above.
    noComment[11] = Absent(noComment[11]);
    std::vector<DatabaseCell> oddAddresses = ListedRow(ListedHost());
    // 20 bytes are not a whole number of 16-byte entries. The host stays in the list but has no
    // addresses, and the log names the size.
    oddAddresses[9].bytes.resize(20);
    // A full 16-byte entry without a zero still ends after its 16 bytes;
    // an empty entry ends the list.
    std::vector<DatabaseCell> longAddress = ListedRow(ListedHost());
    // The first text is exactly 16 characters long and so leaves no room for a zero. The address
    // after the empty entry must not show up in the result.
    longAddress[9].bytes = AddressCell({"1234567890123456", "", "10.0.0.9"});
    server.queryAnswer = [&](const std::string& table) {
        return ResultTable(table, {noComment, oddAddresses, longAddress});
    };
    client->QueryHostList("ardyn-soccer");
    ASSERT_TRUE(PumpUntil([this] { return Received("OnMasterServerEvent 4"); }));
    ASSERT_EQ(3u, client->GetHostList().size());
    EXPECT_EQ("", client->GetHostList()[0].comment);
    EXPECT_EQ(Strings{}, client->GetHostList()[1].IP);
    EXPECT_EQ(1, log.Count("Malformed data inside IP information packet. Size was 20.000000"));
    EXPECT_EQ(Strings{"1234567890123456"}, client->GetHostList()[2].IP);
}

TEST_F(MasterServerTest, ColumnsOfTheWrongTypeMakeTheirRowsMalformed)
{
    CapturedLog log;
    std::vector<DatabaseCell> columns = ListedRow(ListedHost());
    std::vector<DatabaseCell> row = columns;
    // The game name arrives as a number, the GUID as bytes.
    columns[5] = row[5] = DatabaseCell::Numeric("Game name", 12);
    // Column and row change together because cells are written as their own type says. The packet
    // stays well formed, and the only thing wrong is that the types are not those the client
    // expects.
    columns[12] = row[12] = DatabaseCell::Binary("GUID", {'g'});
    server.queryAnswer = [&](const std::string& table) { return ResultTable(table, {row}, columns); };
    client->QueryHostList("ardyn-soccer");
    ASSERT_TRUE(PumpUntil([this] { return Received("OnMasterServerEvent 4"); }));
    EXPECT_TRUE(client->GetHostList().empty());
    // Two cells are wrong, but the message is logged once for the row.
    EXPECT_EQ(1, log.Count("Received malformed data in the host list from the master server\n"));
}

TEST_F(MasterServerTest, LengthsPastThePacketEndTheReadWithAMessage)
{
    CapturedLog log;
    // A good row, then a row whose game name claims a million bytes.
    server.queryAnswer = [&](const std::string& table) {
        // Both rows are identical, so the name's bytes occur in each, and the search below keeps
        // the last match to hit the second row.
        std::vector<uint8_t> bytes = ResultTable(table, {ListedRow(ListedHost()), ListedRow(ListedHost())});
        // How the name lies in the packet: a four-byte length of 5, high byte first, then the five
        // letters.
        const uint8_t name[] = {0, 0, 0, 5, 'M', 'a', 't', 'c', 'h'};
        size_t last = 0;
        for (size_t i = 0; i + sizeof(name) <= bytes.size(); ++i)
            if (std::equal(name, name + sizeof(name), bytes.begin() + i))
                last = i;
        NetworkBitWriter lie;
        lie.WriteU32(1000000);
        // Overwrites just the four length bytes. The packet keeps its real size, and the claimed
        // 1000000 bytes reach far beyond its end.
        std::copy(lie.GetBytes().begin(), lie.GetBytes().end(), bytes.begin() + last);
        return bytes;
    };
    client->QueryHostList("ardyn-soccer");
    ASSERT_TRUE(PumpUntil([this] { return Received("OnMasterServerEvent 4"); }));
    // The row read before the damage is kept, and the rest of the table is dropped.
    ASSERT_EQ(1u, client->GetHostList().size());
    EXPECT_EQ(1, log.Count("Received malformed data in the host list from the master server\n"));

    // A text message whose length reaches past its packet is refused.
    NetworkBitWriter text;
    text.WriteU8(kMasterServerText);
    // Claims 64 bytes where 5 follow. The packet is 1 + 4 + 5 = 10 bytes long, the size the log
    // message reports.
    text.WriteU32(64);
    text.WriteBytes("short", 5);
    NetworkPacket packet;
    // The sender has to be the current master server, or the packet would be ignored for that
    // reason and its length never tested.
    packet.sender = server.GetAddress();
    packet.data = text.GetBytes();
    client->ProcessPacket(packet);
    EXPECT_EQ(1, log.Count("Received a malformed message from master server (10 bytes)"));
    EXPECT_EQ(0, log.Count("Message from master server: "));

    // The same kind of message with a fitting length is logged, which shows that the refusal above
    // was about the length.
    NetworkBitWriter hello;
    hello.WriteU8(kMasterServerText);
    hello.WriteText("maintenance at noon");
    packet.data = hello.GetBytes();
    client->ProcessPacket(packet);
    EXPECT_EQ(1, log.Count("Message from master server: maintenance at noon"));
}

std::vector<uint8_t> Redirect(const NetworkAddress& master, const NetworkAddress& facilitator)
{
    NetworkBitWriter writer;
    writer.WriteU8(kMasterServerRedirect);
    writer.WriteU32(~master.ip);
    writer.WriteU16(master.port);
    writer.WriteU32(~facilitator.ip);
    writer.WriteU16(facilitator.port);
    return writer.GetBytes();
}

TEST_F(MasterServerTest, OnlyTheMasterServerItTalksToIsHeard)
{
    CapturedLog log;
    // With the network attached, a changed facilitator shows up in the game peer. It does not act
    // as a server here, as this test is about queries and not about a registration.
    client->SetNetwork(&game);
    game.server = false;
    server.queryAnswer = [&](const std::string& table) { return ResultTable(table, {ListedRow(ListedHost())}); };
    client->QueryHostList("ardyn-soccer");
    ASSERT_TRUE(PumpUntil([this] { return Received("OnMasterServerEvent 4"); }));

    // Another system on the network: its datagrams and forwarded packets,
    // a redirect among them, change nothing.
    LoopbackSocket stranger;
    LoopbackMasterServer elsewhere;
    // The stranger aims at the port of the client's own query peer, so its datagrams do reach the
    // client's socket.
    const uint16_t queryPort = client->GetQueryPeer()->GetLocalPort();
    stranger.SendTo(Redirect(elsewhere.GetAddress(), elsewhere.GetAddress()),
                    NetworkAddress::Make(0x7F000001, queryPort));
    // An empty table would clear the host list if it were accepted; the list still holding one
    // host shows that it was not.
    stranger.SendTo(ResultTable("ardyn-soccer", {}), NetworkAddress::Make(0x7F000001, queryPort));
    // The second way in: packets handed over by the game's network code, which carry the sender's
    // address with them.
    NetworkPacket forged;
    forged.sender = stranger.GetAddress();
    forged.data = Redirect(elsewhere.GetAddress(), elsewhere.GetAddress());
    client->ProcessPacket(forged);
    forged.data = {kNetworkConnectionLost};
    client->ProcessPacket(forged);
    PumpBriefly();
    EXPECT_EQ(server.GetAddress(), client->GetMasterServerAddress());
    EXPECT_EQ(1u, client->GetHostList().size());
    EXPECT_EQ(NetworkAddress(), game.facilitator);
    EXPECT_EQ(0, log.Count("Connection with master server lost"));

    // The master server's own redirect moves the queries to the new one.
    elsewhere.queryAnswer = [&](const std::string& table) { return ResultTable(table, {}); };
    // Differs from the new master server's address, so mixing up the two halves of the redirect
    // would show.
    const NetworkAddress facilitator = NetworkAddress::Make(0x0A000001, 50005);
    // The first address recorded by the server is that of the client's query peer, which made the
    // only connection so far.
    server.Send(Redirect(elsewhere.GetAddress(), facilitator), server.connected.at(0));
    ASSERT_TRUE(PumpUntil([&] {
        // The fixture's pump does not know this second server, so the condition pumps it. The test
        // makes no new query call: the client has to repeat the query itself, and the empty answer
        // then replaces the one listed host.
        elsewhere.Pump();
        return !elsewhere.queries.empty() && client->GetHostList().empty();
    }));
    EXPECT_EQ(elsewhere.GetAddress(), client->GetMasterServerAddress());
    EXPECT_EQ(facilitator, game.facilitator);
    EXPECT_EQ(1, log.Count("Redirecting master server host list queries to " + elsewhere.GetAddress().ToString()));
    EXPECT_EQ(1, log.Count("Changing facilitator location to 10.0.0.1:50005"));
}

TEST_F(MasterServerTest, ARedirectedHostRegistersAgainWithTheNewMasterServer)
{
    CapturedLog log;
    Register();
    LoopbackMasterServer elsewhere;
    // Differs from the first server's 7001, so the wait below cannot be met by the old
    // registration.
    elsewhere.nextIdentifier = 9002;
    // Goes to the address the registration came from, the game's peer, and reaches the client
    // through the game peer's pump.
    server.Send(Redirect(elsewhere.GetAddress(), elsewhere.GetAddress()), server.updates.at(0).from);
    ASSERT_TRUE(PumpUntil([&] {
        elsewhere.Pump();
        return client->GetIdentifier() == 9002;
    }));
    ASSERT_EQ(1u, elsewhere.updates.size());
    // Identifier 7001 means nothing to the new server, so the host registers as a new row instead
    // of updating one.
    EXPECT_FALSE(elsewhere.updates[0].hasRowID);
    EXPECT_EQ("ardyn-soccer", elsewhere.updates[0].table);
    EXPECT_EQ(DatabaseCell::Text("Game name", "Match one"), elsewhere.updates[0].cells[1]);
    EXPECT_FALSE(game.GetPeer()->IsConnected(server.GetAddress()));
    EXPECT_EQ(1, log.Count("Redirecting master server host updates to " + elsewhere.GetAddress().ToString()));
}

TEST_F(MasterServerTest, AnUnansweredConnectionFailsAndLaterQueriesStillGoOut)
{
    CapturedLog log;
    // A socket that never answers.
    LoopbackSocket silent;
    client->SetMasterServerAddress(silent.GetAddress());
    client->QueryHostList("ardyn-soccer");
    // The connection attempt has to give up within the 10 seconds that the pump allows.
    ASSERT_TRUE(PumpUntil([this] { return Received("OnFailedToConnectToMasterServer 15"); }));
    EXPECT_EQ(1, log.Count("Failed to connect to master server at " + silent.GetAddress().ToString()));

    // A failed attempt must not leave the client stuck: with a reachable address the next query
    // connects and is answered as usual.
    client->SetMasterServerAddress(server.GetAddress());
    server.queryAnswer = [&](const std::string& table) { return ResultTable(table, {ListedRow(ListedHost())}); };
    client->QueryHostList("ardyn-soccer");
    ASSERT_TRUE(PumpUntil([this] { return Received("OnMasterServerEvent 4"); }));
    EXPECT_EQ(1u, client->GetHostList().size());
}

TEST_F(MasterServerTest, WithoutAPeerOrAnAddressNothingIsSent)
{
    CapturedLog log;
    SetNetworkKit(nullptr);
    MasterServerInterface* offline = static_cast<MasterServerInterface*>(Object::CreateObjectByClassID(
        ClassID::MasterServerInterface, 0, kMemBaseObject, kCreateObjectDefault));
    offline->SetMasterServerAddress(server.GetAddress());
    offline->QueryHostList("ardyn-soccer");
    // Nothing has been pumped, so the failure is reported from within the query call itself.
    EXPECT_EQ(Strings{"OnFailedToConnectToMasterServer -2"}, ScriptMessages());
    DeleteObject(offline);

    // A master server whose name does not resolve.
    SetNetworkKit(&GetUdpNetworkKit());
    MasterServerInterface* unresolved = static_cast<MasterServerInterface*>(Object::CreateObjectByClassID(
        ClassID::MasterServerInterface, 0, kMemBaseObject, kCreateObjectDefault));
    unresolved->SetHostName("");
    unresolved->QueryHostList("ardyn-soccer");
    EXPECT_EQ(1, log.Count("Cannot resolve master server address, you must be connected to the internet before "
                           "using it or set the address to something accessible to you."));
    // The address is looked up before the query peer is started, so a failed lookup leaves the
    // peer inactive.
    EXPECT_FALSE(unresolved->GetQueryPeer()->IsActive());
    EXPECT_EQ(MasterServerInterface::kDefaultPort, unresolved->GetMasterServerAddress().port);
    DeleteObject(unresolved);
}

TEST_F(MasterServerTest, ShutdownForgetsTheHostsAndTheRegistration)
{
    Register();
    client->SetUpdateRate(3);
    client->NetworkShutdown();
    // Checked without pumping: the shutdown call itself puts the identifier back to -1, the value
    // for a host that is not registered.
    EXPECT_EQ(-1, client->GetIdentifier());
    EXPECT_FALSE(client->IsRegistered());
    EXPECT_TRUE(client->GetHostList().empty());
    EXPECT_FALSE(client->GetQueryPeer()->IsActive());
}
} // namespace
