/*
 * Holds a scene's occlusion data object and makes and destroys the renderer scene with its class.
 * Reading hands the stored bytes to SetOcclusionBytes, which replaces the old object; OnLoaded
 * then asks the scene to rebuild, and writing takes the bytes back out of the object.
 * ReleaseOcclusionData runs before an object is replaced and when the settings are destroyed.
 */
#include "Runtime/Camera/SceneSettings.h"

#include "Runtime/Camera/OcclusionKitInterface.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ImplementObjectClass.h"

SceneSettings::SceneSettings(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

SceneSettings::~SceneSettings()
{
    ReleaseOcclusionData();
}

void SceneSettings::InitializeClass()
{
    CreateScene();
}

void SceneSettings::CleanupClass()
{
    DestroyScene();
}

void SceneSettings::ReleaseOcclusionData()
{
    if (m_OcclusionData == nullptr)
        return;
    // The scene lets go of everything it built from the data first.
    Scene* scene = GetScenePtr();
    // A scene that has built nothing from this object is left alone.
    if (scene != nullptr && scene->GetOcclusionData() == m_OcclusionData)
        scene->RequestOcclusionRebuild();
    GetOcclusionKit()->ReleaseData(m_OcclusionData);
    m_OcclusionData = nullptr;
}

void SceneSettings::SetOcclusionBytes(const Array<uint8_t>& bytes)
{
    ReleaseOcclusionData();
    m_StoredBytes = bytes;
    IOcclusionKit* kit = GetOcclusionKit();
    // Without a kit the bytes stay in m_StoredBytes, so a later write does not lose them.
    if (bytes.empty() || kit == nullptr)
        return;
    OcclusionKit::CreateResult result = OcclusionKit::kDataCreated;
    m_OcclusionData = kit->CreateData(bytes.data(), bytes.size(), result);
    // The object now holds the bytes, so the second copy goes; Transfer picks its source by
    // whether the object exists.
    if (m_OcclusionData != nullptr)
        m_StoredBytes.clear();
    if (result == OcclusionKit::kDataDeprecated)
        LogMessage("Loading deprecated Occlusion Culling is not supported. Please rebake the occlusion culling data.",
                   0, __FILE__, __LINE__, kLogModeWarning, GetInstanceID(), 0);
    else if (result == OcclusionKit::kDataMalformed)
        ErrorStringWithContext("The occlusion culling data is malformed and is not used; cameras cull by frustum "
                               "only. Please rebake the occlusion culling data.",
                               GetInstanceID());
}

template <class TransferFunction> void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The bytes live in the kit's data object; a read goes through a
    // temporary array. Bytes that made no data object are written back as
    // they were read.
    Array<uint8_t> bytes;
    if constexpr (!TransferFunction::IsReading())
    {
        if (m_OcclusionData != nullptr)
        {
            const uint8_t* data = GetOcclusionKit()->GetDataBytes(*m_OcclusionData);
            bytes.assign(data, data + GetOcclusionKit()->GetDataSize(*m_OcclusionData));
        }
        else
            bytes = m_StoredBytes;
    }
    transfer.Transfer(bytes, "m_PVSData");
    // Reading and writing must both align here, or the fields after the byte array would be read
    // from the wrong place.
    transfer.Align();
    if constexpr (TransferFunction::IsReading())
        SetOcclusionBytes(bytes);
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

void SceneSettings::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    // Asked for only now, when the object and portal arrays have been read too.
    if (Scene* scene = GetScenePtr())
        scene->RequestOcclusionRebuild();
}

IMPLEMENT_OBJECT_CLASS(SceneSettings, &SceneSettings::InitializeClass, nullptr, &SceneSettings::CleanupClass)
