#pragma once

// A renderer for tests of the render loops until mesh renderers draw: a
// unit quad (-0.5..0.5 in x and y at z 0) placed by a position and a
// uniform scale, with its own materials, sorting key, static batch index
// and lightmap index. It draws through the device's dynamic buffer with the
// world matrix the loop set, records its draws by name, and can join the
// renderer scene like any renderer. Header only.

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GfxDevice/ChannelBindings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"

namespace TestSupport
{
inline std::vector<std::string>& RecordedQuadDraws()
{
    static std::vector<std::string> draws;
    return draws;
}

class TestQuadRenderer : public BaseRenderer, public SceneRendererListener
{
public:
    explicit TestQuadRenderer(std::string name, int type = kRendererMesh) : BaseRenderer(type), m_Name(std::move(name))
    {
        Place(Vector3f(0, 0, 0), 1.0f);
    }
    ~TestQuadRenderer() override { LeaveScene(); }

    // A scale of 0 gives the infinite inverse scale of a flattened object.
    void Place(const Vector3f& position, float scale)
    {
        m_WorldMatrix.SetScale(Vector3f(scale, scale, 1.0f));
        m_WorldMatrix[12] = position.x;
        m_WorldMatrix[13] = position.y;
        m_WorldMatrix[14] = position.z;
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.0f));
        m_WorldAABB = AABB(position, Vector3f(0.5f * std::fabs(scale), 0.5f * std::fabs(scale), 0.0f));
        m_InverseScale = scale != 0.0f ? 1.0f / scale : std::numeric_limits<float>::infinity();
        m_TransformType = 0;
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    void SetMaterials(std::vector<int> ids) { m_Materials = std::move(ids); }
    void SetSorting(int16_t order, int layerValue) { SetSortingKey(order, layerValue); }
    void SetStaticBatchIndex(int index) { m_StaticBatchIndex = index; }
    void SetLayer(int layer) { m_Layer = layer; }

    void JoinScene(Scene& scene)
    {
        m_Scene = &scene;
        m_Handle = scene.AddRenderer(*this, *this);
    }
    void LeaveScene()
    {
        if (m_Scene != nullptr && m_Handle != kInvalidSceneHandle)
            m_Scene->RemoveRenderer(m_Handle);
        m_Scene = nullptr;
        m_Handle = kInvalidSceneHandle;
    }
    void SetSceneHandle(SceneHandle handle) override { m_Handle = handle; }

    void Render(int subsetIndex, const ChannelBindings& channels) override
    {
        RecordedQuadDraws().push_back("render " + m_Name + " " + std::to_string(subsetIndex));
        DrawQuad(channels);
    }
    void RefreshTransform() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    MaterialReference GetMaterial(int index) const override { return MaterialReference(m_Materials[size_t(index)]); }
    int GetStaticBatchIndex() const override { return m_StaticBatchIndex; }
    const std::string& GetName() const { return m_Name; }

    static void DrawQuad(const ChannelBindings& channels)
    {
        static const float kQuad[4][3] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        static const uint16_t kIndices[6] = {0, 1, 2, 0, 2, 3};
        DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
        void* vertices = nullptr;
        void* indices = nullptr;
        if (!vbo.GetChunk(1u << kShaderChannelVertex, 4, 6, kDrawIndexedTriangles, &vertices, &indices) ||
            vertices == nullptr || indices == nullptr)
            return;
        std::memcpy(vertices, kQuad, sizeof(kQuad));
        std::memcpy(indices, kIndices, sizeof(kIndices));
        vbo.ReleaseChunk(4, 6);
        vbo.DrawChunk(channels);
    }

private:
    std::string m_Name;
    std::vector<int> m_Materials;
    int m_StaticBatchIndex = 0;
    int m_Layer = 0;
    Scene* m_Scene = nullptr;
    SceneHandle m_Handle = kInvalidSceneHandle;
};
} // namespace TestSupport
