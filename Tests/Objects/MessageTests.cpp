/*
 * Checks how messages are numbered, how registered handlers become a lookup by class and message,
 * and how a send reaches its receivers. Table tests mostly build a private MessageHandlerTable in
 * a fixed order: Initialize, RegisterClassMessage, BuildHandlers, and then queries. Sending tests
 * go through game objects and read the calls, in order, from the Events log, which they clear
 * after set-up so that only the sends are compared. The message identifiers are global objects
 * used with the private tables and the shared one alike.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/SceneTestSupport.h"

using namespace SceneTests;

namespace
{
typedef std::vector<std::string> Strings;

// Serves where only the registration matters: no test sends a message through a table that holds
// it.
void IgnoreMessage(Object* receiver, int messageID, MessageData& data) {}
} // namespace

class MessageTest : public SceneTest
{
};

TEST_F(MessageTest, TheFiftyFiveRegisteredMessagesGetIDsInByteWiseNameOrder)
{
    struct Case
    {
        // A reference, because the test compares addresses: GetMessageForID must return this very
        // object and not an equal copy.
        const MessageIdentifier& message;
        int messageID;
    };
    // The rows are not in ID order. IDs follow the sorted names, where a name comes before a
    // longer one that begins with it: kCollisionEnter is 9 and kCollisionEnter2D is 10.
    const Case cases[] = {
        {kTriggerEnter, 45},
        {kTriggerExit, 47},
        {kTriggerStay, 49},
        {kCollisionEnter, 9},
        {kCollisionExit, 11},
        {kCollisionStay, 13},
        {kCollisionEnter2D, 10},
        {kCollisionExit2D, 12},
        {kCollisionStay2D, 14},
        {kTriggerEnter2D, 46},
        {kTriggerExit2D, 48},
        {kTriggerStay2D, 50},
        {kJointBreak, 30},
        {kTransformChanged, 44},
        {kParticleCollision, 34},
        {kDidModifyMeshValidity, 23},
        {kDidModifyMeshDelete, 22},
        {kDidModifyMeshBounds, 21},
        {kDidModifyMesh, 20},
        {kLayersChanged, 31},
        {kDestroyedComponent, -1},
        {kDidAddComponent, 17},
        {kBecameVisible, 8},
        {kBecameInvisible, 7},
        {kWillRenderObject, 51},
        {kPreCull, 38},
        {kPostRender, 37},
        {kPreRender, 39},
        {kControllerColliderHit, 16},
        {kAnimatorMove, 2},
        {kAnimatorMoveBuiltin, 3},
        {kAnimatorIK, 1},
        {kForceRecreateCollider, 0},
        {kRecreateRigidBodyDependencies2D, 52},
        {kServerInitialized, 42},
        {kPlayerConnected, 35},
        {kConnectedToServer, 15},
        {kPlayerDisconnected, 36},
        {kDisconnectedFromServer, 27},
        {kFailedToConnect, 28},
        {kFailedToConnectToMasterServer, 29},
        {kDisconnectedFromMasterServer, 26},
        {kMasterServerEvent, 33},
        {kLevelWasLoaded, 32},
        {kApplicationPause, 5},
        {kApplicationFocus, 4},
        {kApplicationQuit, 6},
        {kTerrainChanged, 43},
        {kSetLightmapIndex, 53},
        {kShiftLightmapIndex, 54},
        {kDidModifyAnimatorController, 18},
        {kDidModifyMotion, 24},
        {kDidVelocityChange, 25},
        {kDidModifyAvatar, 19},
        {kRectTransformRemoved, 41},
        {kRectTransformDimensionsChange, 40},
    };
    // There are 56 rows for 55 IDs, since kDestroyedComponent is listed with -1 and takes none.
    // The others share 0 to 54.
    EXPECT_EQ(std::size(cases), 56u);

    const MessageHandlerTable& table = *GetMessageHandlerTable();
    ASSERT_EQ(table.GetMessageCount(), 55);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.message.messageID, c.messageID) << c.message.messageName;
        EXPECT_EQ(table.MessageNameToID(c.message.messageName), c.messageID) << c.message.messageName;
        // An ID of -1 is no index into the table, so the lookup by ID is left out for that row.
        // The lookup by name above still has to give -1.
        if (c.messageID >= 0)
        {
            EXPECT_EQ(&table.GetMessageForID(c.messageID), &c.message);
        }
    }
    // The comparison is strict, so it rules out two messages with one name as well as a wrong
    // order. It starts at 1 because each name is compared with the one before it.
    for (int id = 1; id < table.GetMessageCount(); ++id)
        EXPECT_LT(std::strcmp(table.GetMessageName(id - 1), table.GetMessageName(id)), 0) << id;
    EXPECT_EQ(table.GetMessageParameterKind(kDidAddComponent.messageID), int(ClassID::Component));
    EXPECT_STREQ(kFailedToConnect.scriptParameterName, "NetworkConnectionError");
}

TEST_F(MessageTest, OnDestroyedComponentHasNoIDAndCannotBeHandled)
{
    EXPECT_EQ(kDestroyedComponent.messageID, -1);
    MessageHandlerTable table;
    table.Initialize();
    // The message has no ID to file the handler under, so this registration must leave no trace
    // once the handlers are built.
    table.RegisterClassMessage(ClassID::Renderer, kDestroyedComponent, IgnoreMessage, 0);
    table.BuildHandlers();
    // Every ID is checked, not just one, because a handler filed under -1 could otherwise show up
    // as another message's.
    for (int id = 0; id < table.GetMessageCount(); ++id)
        EXPECT_FALSE(table.HasHandler(ClassID::Renderer, id)) << id;
    EXPECT_EQ(table.MessageNameToID("OnDestroyedComponent"), -1);
}

TEST_F(MessageTest, AHandlerRegisteredWithTheWrongParameterKindIsReportedAndNeverCalled)
{
    MessageHandlerTable table;
    table.Initialize();
    // The message carries a Mesh, so Component is the wrong kind here, while the Canvas
    // registration of the same message below is right.
    table.RegisterClassMessage(ClassID::Rigidbody, kDidModifyMeshDelete, IgnoreMessage, ClassID::Component);
    table.RegisterClassMessage(ClassID::Rigidbody, kDidModifyMesh, IgnoreMessage, 0);
    table.RegisterClassMessage(ClassID::Canvas, kDidModifyMeshDelete, IgnoreMessage, ClassID::Mesh);

    EngineLogCapture capture;
    // The capture starts after the registrations, so the single entry counted below comes from
    // BuildHandlers.
    table.BuildHandlers();
    ASSERT_EQ(capture.EntryCount(), 1);
    // In this text 54 is the receiving class, 2 the kind it was registered with and 43 the kind
    // the message declares.
    EXPECT_EQ(capture.Count(
                  "The message: OnDidModifyMeshDelete in the class with classID: 54 uses a parameter type "
                  "that is different from the message's parameter type: 2 != 43."),
              1);
    EXPECT_EQ(capture.GetEntries()[0].mode, unsigned(kLogModeError));
    // Only the mismatched pair is dropped. The same class keeps its other message, and the other
    // class keeps its handler for the same message.
    EXPECT_FALSE(table.HasHandler(ClassID::Rigidbody, kDidModifyMeshDelete.messageID));
    EXPECT_TRUE(table.HasHandler(ClassID::Rigidbody, kDidModifyMesh.messageID));
    EXPECT_TRUE(table.HasHandler(ClassID::Canvas, kDidModifyMeshDelete.messageID));
}

TEST_F(MessageTest, WhetherAnyClassHandlesAMessageFollowsItsHandlersAndTheirSilencing)
{
    // The rows use IDs 0, 44 and 52 out of 0 to 54. ID 0 has no lower neighbour, so only its upper
    // one is checked.
    const struct
    {
        const MessageIdentifier& message;
        int classID;
    } cases[] = {{kForceRecreateCollider, ClassID::Rigidbody},
                 {kTransformChanged, ClassID::MeshRenderer},
                 {kRecreateRigidBodyDependencies2D, ClassID::Canvas}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message.messageName);
        MessageHandlerTable table;
        table.Initialize();
        table.RegisterClassMessage(c.classID, c.message, IgnoreMessage, 0);
        table.BuildHandlers();
        const int id = c.message.messageID;
        EXPECT_TRUE(table.HasAnyHandler(id));
        // The neighbouring runs of bits are not the message's.
        if (id > 0)
        {
            EXPECT_FALSE(table.HasAnyHandler(id - 1));
        }
        if (id + 1 < table.GetMessageCount())
        {
            EXPECT_FALSE(table.HasAnyHandler(id + 1));
        }
        // Clearing the only handler's bit must turn the answer to false, and setting it again to
        // true, so HasAnyHandler has to follow later changes and not just what BuildHandlers
        // found.
        table.SetHandlerBit(c.classID, id, false);
        EXPECT_FALSE(table.HasAnyHandler(id));
        table.SetHandlerBit(c.classID, id, true);
        EXPECT_TRUE(table.HasAnyHandler(id));
    }
}

TEST_F(MessageTest, ClassesInheritTheHandlersOfTheirBases)
{
    GameObject& gameObject = MakeActiveGameObject("Rendered");
    AddComponent<MeshRenderer>(gameObject);
    Events().clear();

    // SetLayer sends kLayersChanged itself, which accounts for the first of the two events
    // expected below.
    gameObject.SetLayer(4);
    MessageData data;
    data.SetInt(kPositionChanged);
    gameObject.SendMessage(kTransformChanged, data);
    EXPECT_EQ(Events(), (Strings{"MeshRenderer:Rendered:OnLayersChanged",
                                 "MeshRenderer:Rendered:OnTransformChanged 1"}));
    EXPECT_TRUE(gameObject.WillHandleMessage(kLayersChanged));
    EXPECT_FALSE(gameObject.WillHandleMessage(kApplicationQuit));
}

TEST_F(MessageTest, ScriptsReceiveOnlyTheMessagesOpenToScripts)
{
    const MessageHandlerTable& table = *GetMessageHandlerTable();
    EXPECT_TRUE(table.HasHandler(ClassID::MonoBehaviour, kApplicationQuit.messageID));
    EXPECT_TRUE(table.HasHandler(ClassID::MonoBehaviour, kPreRender.messageID));
    EXPECT_FALSE(table.HasHandler(ClassID::MonoBehaviour, kLayersChanged.messageID));

    GameObject& gameObject = MakeActiveGameObject("Scripted");
    AddComponent<Renderer>(gameObject);
    AddComponent<MonoBehaviour>(gameObject);
    Events().clear();
    MessageData none;
    gameObject.SendMessage(kApplicationQuit, none);
    gameObject.SendMessage(kLayersChanged, none);
    gameObject.SendMessage(kBecameVisible, none);
    // Both components sit on the same object, yet each send reaches just one of them: the script
    // gets the first and third, the renderer the second.
    EXPECT_EQ(Events(),
              (Strings{"MonoBehaviour:Scripted:OnApplicationQuit", "Renderer:Scripted:OnLayersChanged",
                       "MonoBehaviour:Scripted:OnBecameVisible"}));
    EXPECT_TRUE(gameObject.WillHandleMessage(kApplicationQuit));
}

TEST_F(MessageTest, SendingToAGameObjectWithoutReceiversCallsNothing)
{
    GameObject& gameObject = MakeActiveGameObject("Quiet");
    AddComponent<Rigidbody>(gameObject);
    Events().clear();
    MessageData none;
    gameObject.SendMessage(kLayersChanged, none);
    // This message's ID is -1, so the send must end quietly instead of using the ID as an index.
    gameObject.SendMessage(kDestroyedComponent, none);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(gameObject.WillHandleMessage(kLayersChanged));
}

TEST_F(MessageTest, SendMessageToObjectTestsTheObjectsOwnClass)
{
    GameObject& gameObject = MakeGameObject("Direct");
    Renderer* renderer = AddComponent<Renderer>(gameObject);
    Rigidbody* body = AddComponent<Rigidbody>(gameObject);
    Events().clear();
    MessageData none;
    SendMessageToObject(*renderer, kLayersChanged, none);
    // The body shares its game object with the renderer but handles no such message. A direct send
    // tests the class of the object passed and does not go on to its siblings.
    SendMessageToObject(*body, kLayersChanged, none);
    EXPECT_EQ(Events(), (Strings{"Renderer:Direct:OnLayersChanged"}));
}
