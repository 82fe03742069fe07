#pragma once

// Distant trees drawn as billboards: one off-screen texture with a strip per
// tree prototype, rendered by a hidden orthographic camera from the viewing
// camera's pitch and yaw (again when the view turns by 0.1 degree or more),
// and the billboard meshes that place four vertices per tree.

#include <vector>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"

class Camera;
class Mesh;
class RenderTexture;
class TreeDatabase;
struct TreePartitionNode;

class ImposterRenderTexture
{
public:
    enum
    {
        kStripHeight = 256,
        kMaxWidth = 2048
    };

    explicit ImposterRenderTexture(TreeDatabase& database);
    ~ImposterRenderTexture();
    ImposterRenderTexture(const ImposterRenderTexture&) = delete;
    ImposterRenderTexture& operator=(const ImposterRenderTexture&) = delete;

    // The texture width for prototypes of these aspect ratios.
    static int ComputeTextureWidth(const std::vector<float>& aspectRatios);
    // The strips of those prototypes in a texture of that width.
    static void ComputeAreas(const std::vector<float>& aspectRatios, int width, std::vector<Rectf>& areas);
    // (pitch factor, squash factor) of a pitch in radians.
    static void ComputeBillboardParams(float pitch, float& pitchFactor, float& squashFactor);

    // Re-renders the strips when the viewing camera turned by 0.1 degree or
    // more (or the texture lost its surfaces); true when it rendered.
    bool UpdateImposters(Camera& viewingCamera);
    void GetBillboardParams(float& pitchFactor, float& squashFactor) const;

    bool IsSupported() const { return m_Supported; }
    RenderTexture* GetTexture() const { return m_Texture; }
    Camera* GetCamera() const { return m_Camera; }
    const std::vector<Rectf>& GetAreas() const { return m_Areas; }
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    float GetCameraAngleX() const { return m_CameraAngleX; }
    float GetCameraAngleY() const { return m_CameraAngleY; }
    // For tests: the pitch the billboard parameters see.
    void SetCameraAngleX(float radians) { m_CameraAngleX = radians; }

private:
    void RenderPrototype(const Rectf& area, int prototype);

    TreeDatabase* m_Database;
    std::vector<Rectf> m_Areas;
    Camera* m_Camera = nullptr;
    RenderTexture* m_Texture = nullptr;
    bool m_Supported = false;
    float m_CameraAngleX;
    float m_CameraAngleY;
    Matrix4x4f m_CameraToWorld;
};

// The most trees one billboard mesh holds (16-bit indices).
const int kMaxBillboardTrees = 16384;

// Four vertices per listed tree (position, colour, strip uv, corner offsets)
// and the bounds; with indices, six per tree in list order.
void BuildBillboardMesh(Mesh& mesh, const TreeDatabase& database, const std::vector<int>& trees,
                        const std::vector<Rectf>& areas, const Vector3f& terrainPosition, const Vector3f& terrainSize,
                        bool withIndices);

// The region (0..8) of the camera about a group's horizontal rectangle; 4
// inside it.
int TreeViewClass(const Vector3f& centre, const Vector3f& extent, const Vector3f& camera);
// The group's trees in drawing order for the view class: farthest from the
// camera's side first (node order for class 4).
void OrderTreesForViewClass(const TreeDatabase& database, int viewClass, std::vector<int>& trees);
// Six indices per tree of order, vertex base 4 x its place in the mesh's list.
void WriteBillboardIndices(Mesh& mesh, const std::vector<int>& meshTrees, const std::vector<int>& order);
