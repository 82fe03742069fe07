// The master-server suite runs the client over real UDP sockets against a
// loopback master server of its own. Scripts are stood in for by a native
// handler on Transform that records the master-server messages every active
// game object receives.

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectClasses.h"
#include "Runtime/Serialize/MasterServerInterface.h"
#include "Tests/MasterServer/MasterServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{
void RecordMessage(Object* receiver, int messageID, MessageData& data)
{
    MasterServerTests::RecordScriptMessage(GetMessageHandlerTable()->GetMessageName(messageID), data.GetInt());
}
} // namespace

int main(int argc, char** argv)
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
    for (const MessageIdentifier* message : {&kMasterServerEvent, &kFailedToConnectToMasterServer,
                                             &kDisconnectedFromMasterServer})
        RegisterClassMessage(ClassID::Transform, *message, RecordMessage, MessageData::kMessageDataInt);
    GetMessageHandlerTable()->BuildHandlers();

    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();

    DestroyMessageHandlerTable();
    RunClassCleanup();
    RunCleanupCallbacks();
    CleanupThreadMemory();
    return result;
}
