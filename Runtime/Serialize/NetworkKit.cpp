#include "Runtime/Serialize/NetworkKit.h"

#include "Runtime/Core/StringUtilities.h"

namespace
{
NetworkKit gNullKit;
NetworkKit* gKit = &gNullKit;
} // namespace

NetworkAddress NetworkAddress::Make(uint32_t ip, uint16_t port)
{
    NetworkAddress address;
    address.ip = ip;
    address.port = port;
    address.assigned = true;
    return address;
}

std::string NetworkAddress::IPToString() const
{
    return FormatString("%u.%u.%u.%u", (ip >> 24) & 0xFF, (ip >> 16) & 0xFF, (ip >> 8) & 0xFF, ip & 0xFF);
}

std::string NetworkAddress::ToString() const
{
    if (!assigned)
        return "UNASSIGNED_SYSTEM_ADDRESS";
    return FormatString("%s:%u", IPToString().c_str(), unsigned(port));
}

NetworkKit& GetNetworkKit()
{
    return *gKit;
}

void SetNetworkKit(NetworkKit* kit)
{
    gKit = kit != nullptr ? kit : &gNullKit;
}
