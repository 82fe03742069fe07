/*
 * Starts the engine once for the whole test program and gives tests the means to build assets,
 * load them and see which messages they send. A test writes a record with one of the record
 * functions, feeds it to LoadFromRecord on an object from NewAsset, and reads what linked users
 * heard from MessageLog. The handler that fills that log is registered during engine start, so a
 * RecordingUser hears nothing before the environment's SetUp has run. The record functions emit
 * fields in a fixed order that the asset's own reading has to match.
 */
#include "Tests/Animator/AnimatorAssetSupport.h"

#include <gtest/gtest.h>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Tests/Support/StandInHostServices.h"

namespace AnimatorTests
{
namespace
{
// The users are data-only components: a class with no behaviour of its own
// whose handlers here only record.
const int kUserClass = ClassID::Rigidbody;

void Record(Object* receiver, int messageID, MessageData&)
{
    MessageLog().emplace_back(receiver->GetInstanceID(), GetMessageHandlerTable()->GetMessageName(messageID));
}

// Registered from a global initialised before main; googletest owns the object and calls SetUp
// before the first test.
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetIHost(&TestSupport::GetStandInHostServices());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        ASSERT_TRUE(InitializeEngine());
        // One handler serves all three messages, since Record looks the name up from the ID. A
        // registration made after InitializeEngineGraphics would miss the table.
        for (const MessageIdentifier* message : {&kDidModifyAvatar, &kDidModifyAnimatorController, &kDidModifyMotion})
            RegisterClassMessage(kUserClass, *message, Record, 0);
        // Builds the message table from the registrations.
        ASSERT_TRUE(InitializeEngineGraphics());
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

// One log for the whole process, created on first use. Nothing here empties it, so entries from an
// earlier test stay until a caller clears them through the reference.
std::vector<std::pair<int, std::string>>& MessageLog()
{
    static std::vector<std::pair<int, std::string>> log;
    return log;
}

RecordingUser::RecordingUser()
    : m_Object(Object::CreateObjectByClassID(kUserClass, 0, kMemBaseObject, kCreateObjectDefault)),
      m_Links(new ObjectLinkList(m_Object))
{
    m_Object->Reset();
}

RecordingUser::~RecordingUser()
{
    // Links go first, while their owner is still alive; the object is destroyed last.
    m_Links->UnlinkAll();
    delete m_Links;
    DestroyObjectImmediate(m_Object);
}

Object* NewAsset(int classID, const char* name)
{
    Object* object = Object::CreateObjectByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->SetName(name);
    return object;
}

void LoadFromRecord(Object& object, const dynamic_array<unsigned char>& record)
{
    ReadObjectFromMemory(object, record, 0);
    object.CheckConsistency();
    object.OnLoaded(kOnLoadedReadFromFile);
}

dynamic_array<unsigned char> AvatarRecord(const char* name, movanta::animation::AvatarConstant& constant,
                                          movanta::memory::Allocator& allocator, const movanta::TOSVector& table)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    std::string stored = name;
    transfer.Transfer(stored, "m_Name");
    uint32_t size = 0;
    transfer.Transfer(size, "m_AvatarSize");
    // The zero above fills the size field's place without measuring anything. The allocator has to
    // be set before the constant is transferred.
    transfer.SetAllocator(&allocator);
    transfer.Transfer(constant, "m_Avatar");
    movanta::TOSVector copy = table;
    transfer.Transfer(copy, "m_TOS");
    transfer.CompleteWriting();
    return bytes;
}

namespace
{
void WriteReference(BinaryWriteTransfer& transfer, int instanceID)
{
    // ID 0 means no object and is written as a zero word, without going through FromInstanceID.
    uintptr_t word = instanceID != 0 ? PPtrWord::FromInstanceID(instanceID) : 0;
    transfer.TransferPPtr(word);
}
} // namespace

dynamic_array<unsigned char> ControllerRecord(const char* name, movanta::animation::ControllerConstant& constant,
                                              movanta::memory::Allocator& allocator, const movanta::TOSVector& table,
                                              const std::vector<int>& clips)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    std::string stored = name;
    transfer.Transfer(stored, "m_Name");
    uint32_t size = 0;
    transfer.Transfer(size, "m_ControllerSize");
    transfer.SetAllocator(&allocator);
    transfer.Transfer(constant, "m_Controller");
    movanta::TOSVector copy = table;
    transfer.Transfer(copy, "m_TOS");
    // The clips follow as a count and then one reference each, in the given order: {5, 0} gives 2,
    // a reference to object 5 and a null.
    uint32_t count = uint32_t(clips.size());
    transfer.Transfer(count, "size");
    for (int clip : clips)
        WriteReference(transfer, clip);
    transfer.Align();
    transfer.CompleteWriting();
    return bytes;
}

dynamic_array<unsigned char> OverrideRecord(const char* name, int baseController,
                                            const std::vector<std::pair<int, int>>& overrides)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    std::string stored = name;
    transfer.Transfer(stored, "m_Name");
    WriteReference(transfer, baseController);
    uint32_t count = uint32_t(overrides.size());
    transfer.Transfer(count, "size");
    // Each pair is flattened into two references, so the count is of pairs: two pairs give 2 and
    // then four references.
    for (const std::pair<int, int>& entry : overrides)
    {
        WriteReference(transfer, entry.first);
        WriteReference(transfer, entry.second);
    }
    transfer.CompleteWriting();
    return bytes;
}
} // namespace AnimatorTests
