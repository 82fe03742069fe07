/*
 * Draws a sky cube centred on the camera by overriding the device's world matrix, and its
 * projection too outside stereo, around the draws. The shared vertex table feeds two routes: one
 * textured quad per pass through the dynamic vertex buffer, or the whole cube per pass in
 * immediate mode. The material comes from the caller, and the component lookup can supply it from
 * the camera's own game object. Both matrices are put back before the draw returns.
 */
#include "Runtime/Camera/Skybox.h"

#include <cstring>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/RuntimeShader.h"

const float kSkyboxFaces[kSkyboxFaceCount][kSkyboxVerticesPerFace][5] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
};

namespace
{
Matrix4x4f UniformScaleAt(float scale, const Vector3f& position)
{
    // Elements 12 to 14 hold the translation, so the cube's corners at plus and minus 1 end up
    // around the given position.
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(scale, scale, scale));
    matrix[12] = position.x;
    matrix[13] = position.y;
    matrix[14] = position.z;
    return matrix;
}

void DrawFace(const float (&face)[kSkyboxVerticesPerFace][5], const ChannelBindings& channels)
{
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    const uint32_t mask = 1u << kShaderChannelVertex | 1u << kShaderChannelTexCoord0;
    void* vertices = nullptr;
    void* indices = nullptr;
    // With no room in the buffer the face is left out, and nothing is released or drawn.
    if (!vbo.GetChunk(mask, kSkyboxVerticesPerFace, 0, kDrawQuads, &vertices, &indices) || vertices == nullptr)
        return;
    // The parameter is a reference to an array, so sizeof gives all 4 * 5 floats, 80 bytes. Their
    // order, position then texture coordinate, has to match the two channels in the mask.
    std::memcpy(vertices, face, sizeof(face));
    vbo.ReleaseChunk(kSkyboxVerticesPerFace, 0);
    vbo.DrawChunk(channels);
}

void DrawCube()
{
    GfxDevice& device = GetGfxDevice();
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& face : kSkyboxFaces)
        for (const float* v : face)
        {
            // The unscaled corner serves as the lookup direction, since the world matrix scales
            // only the position. It is set before the vertex that uses it.
            device.ImmediateTexCoordAll(v[0], v[1], v[2]);
            device.ImmediateVertex(v[0], v[1], v[2]);
        }
    device.ImmediateEnd();
}
} // namespace

bool FindSkyboxComponentMaterial(Camera& camera, LoopMaterial& out)
{
    Ardyn::GameObject* gameObject = camera.GetGameObject();
    Skybox* skybox = gameObject != nullptr ? gameObject->QueryComponent<Skybox>() : nullptr;
    if (skybox == nullptr || !skybox->GetEnabled())
        return false;
    const int materialID = skybox->GetMaterial().GetInstanceID();
    // An ID of 0 means no material is assigned, and the lookup is then skipped.
    return materialID != 0 && GetLoopMaterials().FindMaterial(materialID, out);
}

Skybox::Skybox(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

Skybox::~Skybox() {}

void Skybox::Reset()
{
    Super::Reset();
    m_CustomSkybox = MaterialReference();
}

template <class TransferFunction> void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox");
}

IMPLEMENT_OBJECT_CLASS(Skybox, nullptr, nullptr, nullptr)

void SkyboxDraw(const LoopMaterial& material, Camera& camera)
{
    // Leaving here comes before the matrices are saved, so there is nothing to restore.
    if (material.material == nullptr || material.shader.form == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    SavedDeviceMatrices saved;
    SaveDeviceMatrices(saved);

    const Vector3f position = camera.GetPosition();
    const float farPlane = camera.GetFar();
    if (device.GetStereoMode() != 0)
    {
        // Inside the far plane of both eyes' own projections.
        device.SetWorldMatrix(UniformScaleAt(farPlane * 0.99f * 0.57735026f, position));
    }
    else
    {
        const float nearPlane = camera.GetNear() * 0.01f;
        Matrix4x4f projection;
        if (camera.GetOrthographic())
            projection.SetIdentity();
        else
            projection = camera.ProjectionForNear(nearPlane);
        // Depth row forced to the far end of the range.
        const uint32_t depthBits = 0xbf7fffefu;
        std::memcpy(&projection[10], &depthBits, sizeof(float));
        // This puts the negated view-space z into w, so the divide brings depth closer to the far
        // end as distance grows. That lets the cube be scaled to ten times the far plane.
        projection[11] = -1.0f;
        projection[14] = -1.999999f * nearPlane;
        device.SetWorldMatrix(UniformScaleAt(farPlane * 10.0f, position));
        device.SetProjectionMatrix(projection);
    }

    const Quorvane::RuntimeShader& form = *material.shader.form;
    const int subShader = form.GetFirstSubShaderWithinLOD();
    // An index out of range gives no passes, so nothing is drawn but the matrices are still
    // restored.
    const int passCount =
        subShader >= 0 && subShader < form.GetSubShaderCount() ? form.GetSubShader(subShader).GetPassCount() : 0;
    LoopMaterials& materials = GetLoopMaterials();
    if (passCount == kSkyboxFaceCount)
    {
        // The face number is also the pass number, so pass 0 textures the z = 1 face. A pass that
        // cannot be set loses only its own face.
        for (int face = 0; face < kSkyboxFaceCount; ++face)
            if (const ChannelBindings* channels =
                    materials.SetPassWithShader(*material.material, face, material.shader.shader, subShader))
                DrawFace(kSkyboxFaces[face], *channels);
    }
    else
    {
        for (int pass = 0; pass < passCount; ++pass)
            if (materials.SetPassWithShader(*material.material, pass, material.shader.shader, subShader) != nullptr)
                DrawCube();
    }
    RestoreDeviceMatrices(saved);
}
