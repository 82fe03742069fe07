#pragma once

// The network kit over UDP sockets. A peer has one non-blocking socket and
// makes outgoing connections only: a connection request is sent once per
// interval until the remote system answers (accepted, already connected or
// banned) or the attempts run out (attempt failed). Connected systems hear a
// keep-alive after a second of silence; a system silent for ten seconds is
// reported lost. Datagrams from systems the peer is not connected to are
// dropped. All work happens inside the peer's calls on the calling thread.

#include "Runtime/Serialize/NetworkKit.h"

class UdpNetworkKit : public NetworkKit
{
public:
    NetworkPeer* CreatePeer() override;
    void DestroyPeer(NetworkPeer* peer) override;
    bool ResolveHostName(const std::string& name, uint32_t& ip) override;
    bool GetLocalAddressTowards(const NetworkAddress& address, uint32_t& ip) override;
};

UdpNetworkKit& GetUdpNetworkKit();
