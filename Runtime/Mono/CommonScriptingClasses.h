#pragma once

// The managed classes and methods native code needs by identity, looked up
// once per assembly load and read by slot afterwards. A null entry means "not
// available" (an optional class the engine assembly lacks, or a required one
// whose absence was logged when the table was filled).

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingMethod;

enum CommonScriptingSlot
{
    kCommonMonoBehaviour = 0,
    kCommonComponent,
    kCommonScriptableObject,
    kCommonVector2,
    kCommonVector3,
    kCommonVector4,
    kCommonRect,
    kCommonRectOffset,
    kCommonQuaternion,
    kCommonMatrix4x4,
    kCommonBounds,
    kCommonResolution,
    kCommonParticle,
    kCommonColor,
    kCommonColor32,
    kCommonRaycastHit = 15,
    kCommonRaycastHit2D,
    kCommonAnimationState,
    kCommonCollider,
    kCommonCamera,
    kCommonRenderTexture,
    kCommonLayerMask,
    kCommonSerializeField,
    kCommonSystemEnum = 23,
    kCommonIEnumerator = 24,
    kCommonSystemObject,
    kCommonIntPtr,
    kCommonUInt16,
    kCommonUInt32,
    kCommonInt16,
    kCommonMulticastDelegate,
    kCommonByte,
    kCommonInt32,
    kCommonString,
    kCommonSingle,
    kCommonDouble,
    kCommonWaitForSeconds = 36,
    kCommonWaitForFixedUpdate,
    kCommonWaitForEndOfFrame,
    kCommonCharacterInfo,
    kCommonFontInvokeTextureRebuildCallback,
    kCommonAssetBundleCreateRequest,
    kCommonWWW,
    kCommonMesh,
    kCommonCoroutine,
    kCommonCollision,
    kCommonContactPoint,
    kCommonControllerColliderHit,
    kCommonCollision2D,
    kCommonContactPoint2D,
    kCommonEvent = 50,
    kCommonObject,
    kCommonHideInInspector,
    kCommonSerializePrivateVariables,
    kCommonISerializationCallbackReceiver,
    kCommonOnBeforeSerialize,
    kCommonOnAfterDeserialize,
    kCommonRPC = 57,
    kCommonHostData,
    kCommonBitStream,
    kCommonNetworkPlayer,
    kCommonNetworkViewID,
    kCommonNetworkMessageInfo,
    kCommonGUIStyle,
    kCommonTextGenerator,
    kCommonAnimationCurve,
    kCommonKeyframe,
    kCommonBoneWeight,
    kCommonSetupCoroutineInvokeMember = 68,
    kCommonSetupCoroutineInvokeStatic,
    kCommonCheckIsEditorScript,
    kCommonExtractStackTrace,
    kCommonExtractStringFromExceptionInternal,
    kCommonPostprocessStacktrace,
    kCommonIEnumeratorMoveNext,
    kCommonCallLogCallback,
    kCommonIEnumeratorCurrent,
    kCommonIDisposableDispose,
    kCommonGetRequiredComponents,
    kCommonGetParentTypeDisallowingMultipleInclusion,
    kCommonBeginGUI,
    kCommonEndGUI,
    kCommonCallWindowDelegate,
    kCommonTerrain = 83,
    kCommonDetailPrototype,
    kCommonTreePrototype,
    kCommonTreeInstance,
    kCommonSplatPrototype,
    kCommonAnimationEvent,
    kCommonAssetBundleRequest,
    kCommonAsyncOperation,
    kCommonCacheIndex,
    kCommonCachedFile,
    kCommonEventSecond,
    kCommonImageEffectOpaque,
    kCommonImageEffectTransformsToLDR,
    kCommonMakeMasterEventCurrent = 96,
    kCommonDoSendMouseEvents,
    kCommonSetProjectFolder,
    kCommonUnused99 = 99,
    kCommonUnused100 = 100,
    kCommonGradient = 101,
    kCommonGradientColorKey,
    kCommonGradientAlphaKey,
    kCommonProceduralPropertyDescription,
    kCommonAnimatorStateInfo,
    kCommonAnimatorTransitionInfo,
    kCommonAnimationInfo,
    kCommonSingleArray,
    kCommonSkeletonBone,
    kCommonHumanBone,
    kCommonUIVertex,
    kCommonUICharInfo,
    kCommonUILineInfo,
    kCommonGameCenterPlatform = 114,
    kCommonGcScoreData,
    kCommonGcAchievementData,
    kCommonGcAchievementDescriptionData,
    kCommonGcUserProfileData,
    kCommonWebCamDevice = 119,
    kCommonDisplay,
    kCommonDisplayRecreateDisplayList,
    kCommonDisplayFireDisplaysUpdated,
    kCommonADBannerView,
    kCommonADInterstitialAd,
    kCommonFireBannerWasClicked,
    kCommonFireBannerWasLoaded,
    kCommonFireInterstitialWasLoaded,
    kCommonScriptingSlotCount = 128
};

// How a slot is filled.
enum CommonScriptingLookup
{
    // Class through the type registry; a miss is logged.
    kCommonLookupRequiredClass,
    // Class through the type registry; silently absent.
    kCommonLookupOptionalClass,
    // Method through the method registry; a miss is logged.
    kCommonLookupRequiredMethod,
    // Method through the method registry; silently absent.
    kCommonLookupOptionalMethod,
    // Class of the engine assembly (its own "couldn't be found" error).
    kCommonLookupEngineClass,
    // Class in the social-platform namespace of any loaded image.
    kCommonLookupGameCenterClass,
    // Filled from the runtime directly (System.Enum, float[]), or unused.
    kCommonLookupSpecial
};

struct CommonScriptingEntry
{
    int slot;
    CommonScriptingLookup lookup;
    const char* assemblyName;
    const char* nameSpace;
    const char* className;
    // For method slots.
    const char* methodName;
};

// The slots' descriptions, in slot order.
const CommonScriptingEntry* GetCommonScriptingEntries();

class CommonScriptingClasses
{
public:
    CommonScriptingClasses() { Clear(); }
    void Clear();

    MonoClass* GetClass(int slot) const { return static_cast<MonoClass*>(m_Entries[slot]); }
    ScriptingMethod* GetMethod(int slot) const { return static_cast<ScriptingMethod*>(m_Entries[slot]); }
    void Set(int slot, void* handle) { m_Entries[slot] = handle; }
    bool IsMethodSlot(int slot) const;

private:
    void* m_Entries[kCommonScriptingSlotCount];
};
