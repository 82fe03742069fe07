#pragma once

#include <cstdint>
#include <cstring>

class Object;

// What a message carries besides its identifier: a parameter kind (a class ID
// for an object, or one of the kinds below), one word (an int, a bool, a
// float's bits or a pointer) and, for kind kMessageDataManagedObject, the
// managed object.
struct MessageData
{
    int kind;
    uintptr_t value;
    void* managedValue;

    MessageData() : kind(0), value(0), managedValue(nullptr) {}

    void SetInt(int v)
    {
        kind = kMessageDataInt;
        value = uintptr_t(uint32_t(v));
    }
    void SetBool(bool v)
    {
        kind = kMessageDataBool;
        value = v ? 1 : 0;
    }
    void SetFloat(float v)
    {
        kind = kMessageDataFloat;
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof(bits));
        value = bits;
    }
    // An engine object (kind = its class ID) or a record such as a collision.
    void SetPointer(const void* pointer, int pointerKind)
    {
        kind = pointerKind;
        value = reinterpret_cast<uintptr_t>(pointer);
    }
    void SetManagedObject(void* object)
    {
        kind = kMessageDataManagedObject;
        managedValue = object;
    }

    int GetInt() const { return int(uint32_t(value)); }
    bool GetBool() const { return value != 0; }
    float GetFloat() const
    {
        const uint32_t bits = uint32_t(value);
        float v;
        std::memcpy(&v, &bits, sizeof(v));
        return v;
    }
    template <class T> T* GetPointer() const { return reinterpret_cast<T*>(value); }

    // Parameter kinds that are not class IDs.
    enum
    {
        kMessageDataNone = 0,
        kMessageDataInt = 100000,
        kMessageDataBool = 100001,
        kMessageDataFloat = 100002,
        kMessageDataManagedObject = 100003,
        kMessageDataCollision = 100004,
        kMessageDataVelocity = 100005,
        kMessageDataRootMotion = 100006,
        kMessageDataCollision2D = 100007
    };
};

// One engine message: a statically defined record whose name is also the
// name of the script method that receives it. Every record joins the global
// list of message identifiers when it is constructed; the message registry
// gives it its dense ID at engine initialisation.
class MessageIdentifier
{
public:
    enum Options
    {
        kNoOptions = 0,
        // Also delivered to script behaviours.
        kSendToScripts = 1,
        // Left out of the player's registry: never gets an ID.
        kExcludeFromRegistry = 2,
        // Script behaviours that are disabled do not receive it.
        kDontSendToDisabled = 4,
        kSendToScriptsNotDisabled = kSendToScripts | kDontSendToDisabled
    };

    MessageIdentifier(const char* name, int options, int parameterKind = MessageData::kMessageDataNone,
                      const char* scriptParameterName = nullptr);
    MessageIdentifier(const MessageIdentifier&) = delete;
    MessageIdentifier& operator=(const MessageIdentifier&) = delete;

    const char* messageName;
    // The script-side parameter type where it differs from the kind.
    const char* scriptParameterName;
    // -1 until the registry assigns it, and for excluded messages.
    int messageID;
    int parameterKind;
    int options;

    // The global list in definition order.
    static MessageIdentifier* GetFirst();
    MessageIdentifier* GetNext() const { return m_Next; }

private:
    MessageIdentifier* m_Next;
};

// The built-in messages, named after the message without its leading "On".
extern MessageIdentifier kTriggerEnter;
extern MessageIdentifier kTriggerExit;
extern MessageIdentifier kTriggerStay;
extern MessageIdentifier kCollisionEnter;
extern MessageIdentifier kCollisionExit;
extern MessageIdentifier kCollisionStay;
extern MessageIdentifier kCollisionEnter2D;
extern MessageIdentifier kCollisionExit2D;
extern MessageIdentifier kCollisionStay2D;
extern MessageIdentifier kTriggerEnter2D;
extern MessageIdentifier kTriggerExit2D;
extern MessageIdentifier kTriggerStay2D;
extern MessageIdentifier kJointBreak;
extern MessageIdentifier kTransformChanged;
extern MessageIdentifier kParticleCollision;
extern MessageIdentifier kDidModifyMeshValidity;
extern MessageIdentifier kDidModifyMeshDelete;
extern MessageIdentifier kDidModifyMeshBounds;
extern MessageIdentifier kDidModifyMesh;
extern MessageIdentifier kLayersChanged;
extern MessageIdentifier kDestroyedComponent;
extern MessageIdentifier kDidAddComponent;
extern MessageIdentifier kBecameVisible;
extern MessageIdentifier kBecameInvisible;
extern MessageIdentifier kWillRenderObject;
extern MessageIdentifier kPreCull;
extern MessageIdentifier kPostRender;
extern MessageIdentifier kPreRender;
extern MessageIdentifier kControllerColliderHit;
extern MessageIdentifier kAnimatorMove;
extern MessageIdentifier kAnimatorMoveBuiltin;
extern MessageIdentifier kAnimatorIK;
extern MessageIdentifier kForceRecreateCollider;
extern MessageIdentifier kRecreateRigidBodyDependencies2D;
extern MessageIdentifier kServerInitialized;
extern MessageIdentifier kPlayerConnected;
extern MessageIdentifier kConnectedToServer;
extern MessageIdentifier kPlayerDisconnected;
extern MessageIdentifier kDisconnectedFromServer;
extern MessageIdentifier kFailedToConnect;
extern MessageIdentifier kFailedToConnectToMasterServer;
extern MessageIdentifier kDisconnectedFromMasterServer;
extern MessageIdentifier kMasterServerEvent;
extern MessageIdentifier kLevelWasLoaded;
extern MessageIdentifier kApplicationPause;
extern MessageIdentifier kApplicationFocus;
extern MessageIdentifier kApplicationQuit;
extern MessageIdentifier kTerrainChanged;
extern MessageIdentifier kSetLightmapIndex;
extern MessageIdentifier kShiftLightmapIndex;
extern MessageIdentifier kDidModifyAnimatorController;
extern MessageIdentifier kDidModifyMotion;
extern MessageIdentifier kDidVelocityChange;
extern MessageIdentifier kDidModifyAvatar;
extern MessageIdentifier kRectTransformRemoved;
extern MessageIdentifier kRectTransformDimensionsChange;
