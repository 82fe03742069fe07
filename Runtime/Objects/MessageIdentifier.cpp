#include "Runtime/Objects/MessageIdentifier.h"

#include "Runtime/Objects/ClassIDs.h"

namespace
{
// Constant-initialised, so identifiers constructed during static
// initialisation of any unit find the list ready. The records link
// themselves: static initialisation allocates nothing.
MessageIdentifier* gFirstMessage = nullptr;
MessageIdentifier* gLastMessage = nullptr;
} // namespace

MessageIdentifier::MessageIdentifier(const char* name, int inOptions, int inParameterKind,
                                     const char* inScriptParameterName)
    : messageName(name), scriptParameterName(inScriptParameterName), messageID(-1),
      parameterKind(inParameterKind), options(inOptions), m_Next(nullptr)
{
    if (gLastMessage != nullptr)
        gLastMessage->m_Next = this;
    else
        gFirstMessage = this;
    gLastMessage = this;
}

MessageIdentifier* MessageIdentifier::GetFirst()
{
    return gFirstMessage;
}

// All built-in messages, defined together in this order; the registry sorts
// them by name.
typedef MessageIdentifier M;
typedef MessageData D;
MessageIdentifier kTriggerEnter("OnTriggerEnter", M::kSendToScripts, ClassID::Collider);
MessageIdentifier kTriggerExit("OnTriggerExit", M::kSendToScripts, ClassID::Collider);
MessageIdentifier kTriggerStay("OnTriggerStay", M::kSendToScripts, ClassID::Collider);
MessageIdentifier kCollisionEnter("OnCollisionEnter", M::kSendToScripts, D::kMessageDataCollision);
MessageIdentifier kCollisionExit("OnCollisionExit", M::kSendToScripts, D::kMessageDataCollision);
MessageIdentifier kCollisionStay("OnCollisionStay", M::kSendToScripts, D::kMessageDataCollision);
MessageIdentifier kCollisionEnter2D("OnCollisionEnter2D", M::kSendToScripts, D::kMessageDataCollision2D);
MessageIdentifier kCollisionExit2D("OnCollisionExit2D", M::kSendToScripts, D::kMessageDataCollision2D);
MessageIdentifier kCollisionStay2D("OnCollisionStay2D", M::kSendToScripts, D::kMessageDataCollision2D);
MessageIdentifier kTriggerEnter2D("OnTriggerEnter2D", M::kSendToScripts, ClassID::Collider2D);
MessageIdentifier kTriggerExit2D("OnTriggerExit2D", M::kSendToScripts, ClassID::Collider2D);
MessageIdentifier kTriggerStay2D("OnTriggerStay2D", M::kSendToScripts, ClassID::Collider2D);
MessageIdentifier kJointBreak("OnJointBreak", M::kSendToScripts, D::kMessageDataFloat);
MessageIdentifier kTransformChanged("OnTransformChanged", M::kNoOptions, D::kMessageDataInt);
MessageIdentifier kParticleCollision("OnParticleCollision", M::kSendToScripts, ClassID::GameObject);
MessageIdentifier kDidModifyMeshValidity("OnDidModifyMeshValidity", M::kNoOptions);
MessageIdentifier kDidModifyMeshDelete("OnDidModifyMeshDelete", M::kNoOptions, ClassID::Mesh);
MessageIdentifier kDidModifyMeshBounds("OnDidModifyMeshBounds", M::kNoOptions);
MessageIdentifier kDidModifyMesh("OnDidModifyMesh", M::kNoOptions);
MessageIdentifier kLayersChanged("OnLayersChanged", M::kNoOptions);
MessageIdentifier kDestroyedComponent("OnDestroyedComponent", M::kExcludeFromRegistry);
MessageIdentifier kDidAddComponent("OnDidAddComponent", M::kNoOptions, ClassID::Component);
MessageIdentifier kBecameVisible("OnBecameVisible", M::kSendToScripts);
MessageIdentifier kBecameInvisible("OnBecameInvisible", M::kSendToScripts);
MessageIdentifier kWillRenderObject("OnWillRenderObject", M::kSendToScriptsNotDisabled);
MessageIdentifier kPreCull("OnPreCull", M::kSendToScriptsNotDisabled);
MessageIdentifier kPostRender("OnPostRender", M::kSendToScriptsNotDisabled);
MessageIdentifier kPreRender("OnPreRender", M::kSendToScriptsNotDisabled);
MessageIdentifier kControllerColliderHit("OnControllerColliderHit", M::kSendToScripts,
                                         D::kMessageDataManagedObject);
MessageIdentifier kAnimatorMove("OnAnimatorMove", M::kSendToScriptsNotDisabled);
MessageIdentifier kAnimatorMoveBuiltin("OnAnimatorMoveBuiltin", M::kNoOptions, D::kMessageDataRootMotion);
MessageIdentifier kAnimatorIK("OnAnimatorIK", M::kSendToScriptsNotDisabled, D::kMessageDataInt);
MessageIdentifier kForceRecreateCollider("ForceRecreateCollider", M::kNoOptions);
MessageIdentifier kRecreateRigidBodyDependencies2D("RecreateRigidBodyDependencies2D", M::kNoOptions,
                                                   ClassID::Rigidbody2D);
MessageIdentifier kServerInitialized("OnServerInitialized", M::kSendToScripts, D::kMessageDataInt,
                                     "NetworkPlayer");
MessageIdentifier kPlayerConnected("OnPlayerConnected", M::kSendToScripts, D::kMessageDataInt,
                                   "NetworkPlayer");
MessageIdentifier kConnectedToServer("OnConnectedToServer", M::kSendToScripts);
MessageIdentifier kPlayerDisconnected("OnPlayerDisconnected", M::kSendToScripts, D::kMessageDataInt,
                                      "NetworkPlayer");
MessageIdentifier kDisconnectedFromServer("OnDisconnectedFromServer", M::kSendToScripts, D::kMessageDataInt,
                                          "NetworkDisconnection");
MessageIdentifier kFailedToConnect("OnFailedToConnect", M::kSendToScripts, D::kMessageDataInt,
                                   "NetworkConnectionError");
MessageIdentifier kFailedToConnectToMasterServer("OnFailedToConnectToMasterServer", M::kSendToScripts,
                                                 D::kMessageDataInt, "NetworkConnectionError");
MessageIdentifier kDisconnectedFromMasterServer("OnDisconnectedFromMasterServer", M::kSendToScripts,
                                                D::kMessageDataInt, "NetworkDisconnection");
MessageIdentifier kMasterServerEvent("OnMasterServerEvent", M::kSendToScripts, D::kMessageDataInt,
                                     "MasterServerEvent");
MessageIdentifier kLevelWasLoaded("OnLevelWasLoaded", M::kSendToScripts, D::kMessageDataInt);
MessageIdentifier kApplicationPause("OnApplicationPause", M::kSendToScripts, D::kMessageDataBool);
MessageIdentifier kApplicationFocus("OnApplicationFocus", M::kSendToScripts, D::kMessageDataBool);
MessageIdentifier kApplicationQuit("OnApplicationQuit", M::kSendToScripts);
MessageIdentifier kTerrainChanged("OnTerrainChanged", M::kSendToScripts, D::kMessageDataInt,
                                  "TerrainChangedFlags");
MessageIdentifier kSetLightmapIndex("SetLightmapIndex", M::kSendToScripts, D::kMessageDataInt);
MessageIdentifier kShiftLightmapIndex("ShiftLightmapIndex", M::kSendToScripts, D::kMessageDataInt);
MessageIdentifier kDidModifyAnimatorController("OnDidModifyAnimatorController", M::kNoOptions);
MessageIdentifier kDidModifyMotion("OnDidModifyMotion", M::kNoOptions);
MessageIdentifier kDidVelocityChange("OnDidVelocityChange", M::kDontSendToDisabled, D::kMessageDataVelocity);
MessageIdentifier kDidModifyAvatar("OnDidModifyAvatar", M::kNoOptions);
MessageIdentifier kRectTransformRemoved("OnRectTransformRemoved", M::kSendToScripts);
MessageIdentifier kRectTransformDimensionsChange("OnRectTransformDimensionsChange", M::kSendToScripts);
