/*
 * Starts the engine once for the test program and provides meshes and mesh users to the tests. A
 * handler registered for the mesh collider class writes the messages it receives into one shared
 * map under the receiver's instance ID, and a RecordingUser reads back the entries of its own
 * component.
 */
#include "Tests/Graphics/MeshTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Tests/Support/StandInHostServices.h"

namespace MeshTests
{
namespace
{
std::map<int, std::vector<std::string>>& Records()
{
    static std::map<int, std::vector<std::string>> records;
    return records;
}

void Record(Object* receiver, int messageID, MessageData& data)
{
    // The suffix makes an entry differ from the bare message name, so Count with that name leaves
    // out messages that arrived without a mesh.
    const Mesh* mesh = data.GetPointer<Mesh>();
    std::string entry = GetMessageHandlerTable()->GetMessageName(messageID);
    if (mesh == nullptr || data.kind != ClassID::Mesh)
        entry += " without the mesh";
    Records()[receiver->GetInstanceID()].push_back(entry);
}

class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetIHost(&TestSupport::GetStandInHostServices());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        // A failed assertion leaves SetUp at once, so no handler is registered on an engine that
        // did not start.
        ASSERT_TRUE(InitializeEngine());
        for (const MessageIdentifier* message : {&kDidModifyMesh, &kDidModifyMeshBounds, &kDidModifyMeshDelete})
            RegisterClassMessage(ClassID::MeshCollider, *message, Record, 0);
        ASSERT_TRUE(InitializeEngineGraphics());
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

RecordingUser::RecordingUser()
    : m_Component(Object::CreateObjectByClassID(ClassID::MeshCollider, 0, kMemBaseObject, kCreateObjectDefault))
{
    m_Component->Reset();
    m_Component->OnLoaded(kOnLoadedCreatedOrCloned);
    // The node needs its owner before Use links it, since the list holds nodes and reaches the
    // component through them.
    m_Node.SetOwner(m_Component);
}

RecordingUser::~RecordingUser()
{
    // Unlinking comes first so that the mesh's list never holds a node of a deleted component. The
    // records go while the instance ID can still be read.
    m_Node.RemoveFromList();
    Records().erase(m_Component->GetInstanceID());
    DeleteObject(m_Component);
}

const std::vector<std::string>& RecordingUser::Heard() const
{
    // Indexing adds an empty list for a component that has heard nothing, so the reference is
    // valid either way, until the destructor erases the entry.
    return Records()[m_Component->GetInstanceID()];
}

void RecordingUser::Forget()
{
    Records()[m_Component->GetInstanceID()].clear();
}

int RecordingUser::Count(const std::string& message) const
{
    const std::vector<std::string>& heard = Heard();
    return int(std::count(heard.begin(), heard.end(), message));
}

// The caller owns the mesh and ends it with DeleteObject, as the fixture's TearDown does.
Mesh* CreateMesh()
{
    Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    object->OnLoaded(kOnLoadedCreatedOrCloned);
    return static_cast<Mesh*>(object);
}
} // namespace MeshTests
