/*
 * Starts the engine once for the whole test program, then gives each test its own shader runtime,
 * error shader and tracked objects. The fixture's Start brings up the runtime and places the error
 * shader under its built-in ID; what is made after that is recorded by instance ID, so Stop can
 * look up and destroy whatever is still alive. The quad draws a material's first pass and reads
 * the screen back, and two helpers turn an object's fields into bytes and back. Start must come
 * before making shaders or materials, and Stop ends the runtime that Start began.
 */
#include "Tests/Shaders/ShaderAssetSupport.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Runtime/Audio/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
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
#include "Tests/GfxDevice/HeadlessGL.h"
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
        // As in the headless player: the sound mixes in step and plays nowhere,
        // so no audio device is probed.
        AudioManager::SetKitOutput(AudioKit::kOutputNoSoundInStep, "");
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        // The global managers (the ScriptMapper among them) from code.
        std::string error;
        // Failure comes back as text, so an empty string is the sign of success.
        LoadGlobalManagers(error, "mainData");
        ASSERT_EQ("", error);
        // Each test serves its own error shader and takes the runtime down.
        Shader::ReleaseErrorShader();
        // Start calls InitQuorvane again for each test, so the runtime begun by the engine is
        // taken down here first.
        CleanupQuorvane();
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// Finds the error shader's ID by file name in the built-in resource table; 0 means no entry has
// that name, which Start treats as a failure.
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

std::string ContentErrorShaderText()
{
    // A file that cannot be opened gives an empty string here, not an error.
    std::ifstream in(std::string(ARDYN_CONTENT_FOLDER) + "/Shaders/Internal-ErrorShader.shader", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

FullScreenQuad::~FullScreenQuad()
{
    // The mesh exists only once Draw has run, and it goes through the object model because that is
    // where it was made.
    if (m_Mesh != nullptr)
        DestroyObjectImmediate(m_Mesh);
}

std::vector<uint8_t> FullScreenQuad::Draw(GfxDevice& device, Material& material, int width, int height,
                                          const RendererPropertyBlock* properties)
{
    // Built on the first call and kept for later ones, so one quad can draw several materials.
    if (m_Mesh == nullptr)
    {
        Object* object = Object::CreateObjectByClassID(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        m_Mesh = static_cast<Mesh*>(object);
        const Vector3f positions[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        // Both windings: the error shader culls back faces, and which faces
        // are back depends on the target's flip.
        const uint32_t indices[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
        m_Mesh->SetVertices(positions, 4);
        EXPECT_TRUE(m_Mesh->SetIndices(indices, 12, 0, kPrimitiveTriangles));
    }
    const float black[4] = {0, 0, 0, 1};
    device.Clear(kGfxClearAll, black, 1.0f, 0);
    // The error shader goes through the model-view-projection matrix.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    device.SetWorldMatrix(identity);
    Shader* shader = material.GetShader();
    const ChannelBindings* channels = material.SetPass(0, shader->GetActiveSubShaderIndex());
    EXPECT_NE(nullptr, channels);
    if (channels == nullptr)
        return {};
    if (properties != nullptr)
        SetRendererProperties(device, *properties);
    // The buffer is fetched by the pass's channel map, so this has to follow SetPass.
    VBO* vbo = m_Mesh->GetSharedVBO(channels->GetSourceMap());
    EXPECT_NE(nullptr, vbo);
    if (vbo == nullptr)
        return {};
    // All 12 indices sit in submesh 0: two triangles for each winding.
    const SubMesh& sub = m_Mesh->GetSubMesh(0);
    vbo->DrawVBO(*channels, sub.firstByte, sub.indexCount, sub.topology, sub.firstVertex, sub.vertexCount);
    return ReadScreen(device, width, height);
}

CombinerSetup* AcceptingDevice::CreateCombinerSetup(int stageCount, const TextureStageCombiners* stages)
{
    // The address only serves as a non-null handle. Every setup shares it and nothing is
    // allocated, so deleting one merely clears the caller's pointer.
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
    // The lookup has to arrive at this very object, which shows that creating it under the
    // resource's ID was enough to serve it.
    ASSERT_EQ(m_ErrorShader, Shader::GetErrorShader());
    ASSERT_NE(nullptr, Shader::GetErrorShaderRuntime());
}

void ShaderAssetFixture::Stop()
{
    // Materials first: their sheets belong to the shaders' forms.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
        if (Object* object = FindObjectForInstanceID(*it); object != nullptr && IsDerivedFrom<Material>(object))
            DestroyObjectImmediate(object);
    // By now the materials are gone and their IDs find nothing, so this round meets the shaders
    // and skips the rest.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        if (Object* object = FindObjectForInstanceID(*it))
        {
            // The mapper entry goes first, while the shader it refers to still exists.
            if (ScriptMapper* mapper = GetScriptMapperPtr())
                mapper->RemoveShader(*it);
            DestroyObjectImmediate(object);
        }
    }
    m_Created.clear();
    // Last of the objects, since unusable shaders borrow the error shader's form.
    if (m_ErrorShader != nullptr)
        DestroyObjectImmediate(m_ErrorShader);
    m_ErrorShader = nullptr;
    Shader::ReleaseErrorShader();
    CleanupQuorvane();
}

Shader& ShaderAssetFixture::MakeShader(const std::string& text, bool registerName)
{
    Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    Shader& shader = *static_cast<Shader*>(object);
    // Recorded before parsing, so Stop also destroys a shader whose text fails to parse.
    m_Created.push_back(shader.GetInstanceID());
    shader.SetScript(text);
    // The name comes from the parsed text, so registering has to wait until SetScript is done.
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
    // Only drops the ID from the list. The object stays alive and the caller becomes responsible
    // for destroying it and for its mapper entry.
    m_Created.erase(std::remove(m_Created.begin(), m_Created.end(), object.GetInstanceID()), m_Created.end());
}

std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    // The bytes may be copied out only after the transfer has finished writing.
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
