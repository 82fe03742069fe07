#include "Tests/Shaders/ShaderAssetSupport.h"

#include <cstring>
#include <string>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Support/StandInHostServices.h"

namespace ShaderAssetTests
{
namespace
{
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
        ASSERT_TRUE(InitializeEngineGraphics());
        // The global managers (the ScriptMapper among them) from code.
        std::string error;
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        // Each test serves its own error shader and takes the runtime down.
        Shader::ReleaseErrorShader();
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

int ErrorShaderResourceID()
{
    for (const BuiltinResources::Entry& entry : GetBuiltinResources().GetEntries())
        if (std::strcmp(entry.name, "Internal-ErrorShader.shader") == 0)
            return entry.instanceID;
    return 0;
}
} // namespace

const char kFixedErrorShader[] =
    "Shader \"Hidden/Internal-ErrorShader\" { SubShader { Pass { Color (1, 0, 1, 1) } } Fallback Off }";

CombinerSetup* AcceptingDevice::CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages)
{
    return reinterpret_cast<CombinerSetup*>(&m_Setup);
}

void ShaderAssetFixture::Start(const std::string& errorShaderText)
{
    InitQuorvane();
    const int resourceID = ErrorShaderResourceID();
    ASSERT_NE(0, resourceID);
    // The built-in resource, already in memory under its file's ID.
    Object* object = Object::CreateObjectByClassID(ClassID::Shader, resourceID, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    object->Reset();
    m_ErrorShader = static_cast<Shader*>(object);
    m_ErrorShader->SetScript(errorShaderText);
    ASSERT_EQ(m_ErrorShader, Shader::GetErrorShader());
    ASSERT_NE(nullptr, Shader::GetErrorShaderRuntime());
}

void ShaderAssetFixture::Stop()
{
    // Materials first: their sheets belong to the shaders' forms.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
        if (Object* object = FindObjectForInstanceID(*it); object != nullptr && IsDerivedFrom<Material>(object))
            DestroyObjectImmediate(object);
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        if (Object* object = FindObjectForInstanceID(*it))
        {
            if (ScriptMapper* mapper = GetScriptMapperPtr())
                mapper->RemoveShader(*it);
            DestroyObjectImmediate(object);
        }
    }
    m_Created.clear();
    if (m_ErrorShader != nullptr)
        DestroyObjectImmediate(m_ErrorShader);
    m_ErrorShader = nullptr;
    Shader::ReleaseErrorShader();
}

Shader& ShaderAssetFixture::MakeShader(const std::string& text, bool registerName)
{
    Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Shader& shader = *static_cast<Shader*>(object);
    m_Created.push_back(shader.GetInstanceID());
    shader.SetScript(text);
    if (registerName)
        GetScriptMapperPtr()->AddShader(shader);
    return shader;
}

Material& ShaderAssetFixture::MakeMaterial(Shader* shader)
{
    Material* material = Material::CreateMaterial(shader, 0);
    m_Created.push_back(material->GetInstanceID());
    return *material;
}

void ShaderAssetFixture::Forget(Object& object)
{
    m_Created.erase(std::remove(m_Created.begin(), m_Created.end(), object.GetInstanceID()), m_Created.end());
}

std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    transfer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ReadObject(const std::vector<uint8_t>& blob, Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(blob.begin(), blob.end());
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    object.TransferRead(transfer);
}
} // namespace ShaderAssetTests
