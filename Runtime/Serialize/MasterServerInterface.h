#pragma once

// The engine's client of a master server: a directory where game hosts
// register under a game type and from which clients fetch the hosts of a
// game type. Queries go through a peer of its own; registrations go through
// the game's server peer (the network manager, which this engine does not
// have: whoever provides one installs it with SetNetwork and hands on the
// packets its peer receives from the master server). Results reach scripts
// as "OnMasterServerEvent", "OnFailedToConnectToMasterServer" and
// "OnDisconnectedFromMasterServer" sent to every active game object. Only
// packets from the master server the client talks to are taken.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/LightweightDatabaseClient.h"
#include "Runtime/Serialize/NetworkKit.h"

struct HostData
{
    int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> IP;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// What registration needs of the game's own server peer.
class MasterServerNetwork
{
public:
    virtual ~MasterServerNetwork() = default;
    // Null, or not active, while the game's server does not run.
    virtual NetworkPeer* GetPeer() = 0;
    virtual bool GetUseNAT() = 0;
    virtual int GetConnectionCount() = 0;
    virtual int GetMaxConnections() = 0;
    virtual bool HasIncomingPassword() = 0;
    virtual bool IsServer() = 0;
    virtual int GetDebugLevel() = 0;
    // Closes the connection to the old facilitator and connects to the new
    // one; false when the connect call fails.
    virtual bool SetFacilitatorAddress(const NetworkAddress& address) = 0;
};

enum MasterServerMessageID : uint8_t
{
    kMasterServerIdentifier = 200,
    kMasterServerRedirect = 201,
    kMasterServerText = 202,
};

class MasterServerInterface : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(MasterServerInterface, GlobalGameManager)

public:
    enum
    {
        kDefaultPort = 23466,
        kDefaultUpdateRate = 10,
    };
    // No master server is deployed for this engine yet: a deployment sets
    // its own host here, or the address directly.
    static const char* const kDefaultHostName;

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void QueryHostList(const std::string& gameType);
    void SendHostUpdate();
    void NetworkUpdate() override;
    void NetworkShutdown() override;
    // A packet the game's server peer received.
    void ProcessPacket(const NetworkPacket& packet);

    void SetNetwork(MasterServerNetwork* network) { m_Network = network; }
    void SetMasterServerAddress(const NetworkAddress& address) { m_MasterServerAddress = address; }
    const NetworkAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetHostName(const std::string& name) { m_HostName = name; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }

    const std::vector<HostData>& GetHostList() const { return m_HostList; }
    int GetIdentifier() const { return m_Identifier; }
    bool IsRegistered() const { return m_Registered; }
    const std::vector<DatabaseCell>& GetHostRow() const { return m_HostRow; }
    NetworkPeer* GetQueryPeer() const { return m_Peer; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~MasterServerInterface() override;

private:
    bool ResolveAddress();
    bool NetworkPeerRunning() const;
    bool ConnectionExists() const;
    void EnsureConnection();
    // False when the row is what was sent last.
    bool RebuildHostRow();
    void SendHostRow(bool withIdentifier);
    void ResendHostInfo();
    void ReadHostList(const std::vector<uint8_t>& data);
    void ReadRedirect(const std::vector<uint8_t>& data);
    void ReadServerText(const std::vector<uint8_t>& data);
    int GetDebugLevel() const;
    bool IsServer() const;

    // The kit that made the peer takes it back.
    NetworkKit* m_Kit;
    NetworkPeer* m_Peer = nullptr;
    LightweightDatabaseClient m_QueryClient;
    LightweightDatabaseClient m_RegistrationClient;
    MasterServerNetwork* m_Network = nullptr;
    bool m_Connecting = false;
    bool m_QueryPending = false;
    bool m_UpdatePending = false;
    std::string m_GameType, m_GameName, m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_Identifier = -1;
    bool m_Registered = false;
    int32_t m_LastUpdateTime = 0;
    std::string m_HostName;
    NetworkAddress m_MasterServerAddress;
    int32_t m_UpdateRate = kDefaultUpdateRate;
    std::vector<DatabaseCell> m_HostRow;
    bool m_DedicatedServer = false;
    int32_t m_LastQueryTime = 0;
};

inline MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetManagerPtrByIndex(kMasterServerInterfaceSlot));
}
