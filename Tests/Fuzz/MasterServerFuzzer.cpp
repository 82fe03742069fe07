// Fuzzes the master-server client with the packets it reads from the
// network: host lists, redirects, texts, identifiers and the connection
// notices, in any order and of any length. The input is a sequence of
// packets, each a two-byte length and its bytes, all from the master server
// the client talks to. Every packet is taken or refused with a message.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Platform/NetKit/UdpNetworkKit.h"
#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Serialize/MasterServerInterface.h"
#include "Tests/Fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Thread::SetMainThreadID();
    InitializeThreadMemory();
    RunInitCallbacks();
    RegisterObjectModelClasses();
    MasterServerInterface::RegisterKeptClass();
    RunClassRegistration();
    InitializeManagerContext();
    RunClassInitialization();
    CreateMessageHandlerTable();
    GetMessageHandlerTable()->BuildHandlers();
    SetNetworkKit(&GetUdpNetworkKit());
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MasterServerInterface* client = static_cast<MasterServerInterface*>(Object::CreateObjectByClassID(
        ClassID::MasterServerInterface, 0, kMemBaseObject, kCreateObjectDefault));
    client->Reset();
    // A loopback port nothing listens on: what the client sends goes nowhere.
    const NetworkAddress master = NetworkAddress::Make(0x7f000001, 9);
    client->SetMasterServerAddress(master);
    for (size_t offset = 0; offset + 2 <= size;)
    {
        const size_t length = size_t(data[offset]) | size_t(data[offset + 1]) << 8;
        offset += 2;
        NetworkPacket packet;
        packet.sender = master;
        packet.data.assign(data + offset, data + offset + (length < size - offset ? length : size - offset));
        offset += packet.data.size();
        client->ProcessPacket(packet);
    }
    DeleteObject(client);
    return 0;
}
