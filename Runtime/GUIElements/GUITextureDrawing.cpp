/*
 * Draws a textured rectangle in screen space straight away, as one quad or as a nine-slice grid
 * when a border is given. The free DrawGUITexture functions fill in defaults and forward to the
 * installed GUITextureDrawing, which is the device's own unless another has been set. That drawing
 * snaps the rectangle to whole pixels, fills a chunk of the dynamic vertex buffer, releases it,
 * binds the texture to the material and draws the same chunk once per pass. The installed drawing
 * and the GUI material's instance ID are kept between calls.
 */
#include "Runtime/GUIElements/GUITextureDrawing.h"

#include <algorithm>

#include <cmath>
#include <cstdint>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
GUITextureDrawing gDeviceDrawing;
// Not owned: whoever installs a drawing keeps it alive until another, or null, replaces it.
GUITextureDrawing* gDrawing = nullptr;

const int kGUIHideFlags = 13;

// Position, colour and the first texture coordinate: 24 bytes a vertex.
const uint32_t kGUIVertexChannels =
    1u << kShaderChannelVertex | 1u << kShaderChannelColor | 1u << kShaderChannelTexCoord0;

// Written straight into the mapped vertex chunk, so the order and size of the fields must agree
// with kGUIVertexChannels: 12 bytes of position, 4 of colour, 8 of texture coordinates.
struct GUIVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUIVertex) == 24, "the dynamic buffer's layout for channels 0, 2 and 3");

const int kQuadVertices = 4, kQuadIndices = 6;
// Four by four corners make nine cells, and nine cells of two triangles take 9 * 6 = 54 indices.
const int kSliceVertices = 16, kSliceIndices = 54;

// Vertices 0 and 1 lie on the lower edge (y1, va), 2 and 3 on the upper (y0, vb). The triangles
// 0-2-1 and 1-2-3 share the diagonal from 1 to 2 and wind the same way.
void FillQuad(GUIVertex* vertices, uint16_t* indices, float x0, float x1, float y0, float y1, float ua,
              float ub, float va, float vb, ColorRGBA32 color)
{
    vertices[0] = GUIVertex{x0, y1, 0, color, ua, va};
    vertices[1] = GUIVertex{x1, y1, 0, color, ub, va};
    vertices[2] = GUIVertex{x0, y0, 0, color, ua, vb};
    vertices[3] = GUIVertex{x1, y0, 0, color, ub, vb};
    const uint16_t quad[kQuadIndices] = {0, 2, 1, 1, 2, 3};
    for (int i = 0; i < kQuadIndices; ++i)
        indices[i] = quad[i];
}

// Rows run from the lower edge (y1, va) to the upper (y0, vb): the GUI's y
// grows downwards while texture rows grow upwards.
void FillNineSlice(GUIVertex* vertices, uint16_t* indices, const float xs[4], const float us[4],
                   const float ys[4], const float vs[4], ColorRGBA32 color)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            vertices[4 * row + column] = GUIVertex{xs[column], ys[row], 0, color, us[column], vs[row]};
    int at = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // The cell's first corner; a + 4 is the same column one row on. The middle cell (row
            // 1, column 1) has a = 5 and gives 5-9-6 and 6-9-10, the winding FillQuad uses.
            const uint16_t a = uint16_t(4 * row + column);
            const uint16_t cell[6] = {a, uint16_t(a + 4), uint16_t(a + 1), uint16_t(a + 1), uint16_t(a + 4),
                                      uint16_t(a + 5)};
            for (uint16_t index : cell)
                indices[at++] = index;
        }
}

bool IsPowerOfTwo(int value)
{
    // The test for a positive value is needed because 0 & -1 is 0 and would pass as a power of
    // two. For 96, 96 & 95 is 64, so it fails.
    return value > 0 && (value & (value - 1)) == 0;
}

// The part of the stored texture its data fills along one axis: 1 when the
// reduced stored size is below one texel.
float StoredFraction(int dataSize, int storedSize, int shift)
{
    // Both sizes are reduced by the same shift before dividing: 100 texels of data stored in 128
    // with a shift of 1 give 50 / 64 = 0.78125.
    const int stored = storedSize >> shift;
    return stored < 1 ? 1.0f : float(dataSize >> shift) / float(stored);
}

void BindMainTexture(Material& material, Texture& texture)
{
    static const FastPropertyName mainTex("_MainTex");
    material.SetTexture(mainTex, &texture);
    // A texture whose data is not a power of two and that the device keeps
    // at a padded size fills only part of what is stored: the coordinates
    // shrink to that part.
    // Such a texture's unscaled device copy holds its texels as they are
    // (padded), so the GUI draws from it, texel for texel.
    float scaleX = texture.GetUVScaleX(), scaleY = texture.GetUVScaleY();
    const int width = texture.GetDataWidth(), height = texture.GetDataHeight();
    // One odd axis is enough to take this path. For 100 by 64 stored as 128 by 64, the x scale
    // shrinks to 0.78125 while the y factor stays 1.
    if (texture.GetDimension() == kTexDim2D && (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) &&
        !texture.CanUseNonPowerOfTwoSize())
    {
        Quorvane::PropertySheet* sheet = material.GetPropertySheet();
        TexEnv* environment = sheet != nullptr ? sheet->FindTexEnv(mainTex) : nullptr;
        // With no environment to point at the unscaled copy, the shrunken scale would not fit what
        // is bound, so the function leaves before setting any scale.
        if (environment == nullptr)
            return;
        // Only a texture with mip levels is reduced by the global quality setting. The cap of 31
        // keeps the shift below the width of an int, beyond which the result is undefined.
        const int shift = texture.HasMipMap() ? std::min(Texture::GetGlobalTextureQuality(), 31) : 0;
        scaleX *= StoredFraction(width, texture.GetGLWidth(), shift);
        scaleY *= StoredFraction(height, texture.GetGLHeight(), shift);
        // The shader's scale of the coordinates is the environment's texel
        // scale times the property's scale: the factors go in once.
        environment->SetTextureID(texture.GetUnscaledTextureID(), 1.0f, 1.0f);
    }
    material.SetTextureScale(mainTex, Vector2f(scaleX, scaleY));
}
} // namespace

GUITextureDrawing& GetGUITextureDrawing()
{
    return gDrawing != nullptr ? *gDrawing : gDeviceDrawing;
}

void SetGUITextureDrawing(GUITextureDrawing* drawing)
{
    gDrawing = drawing;
}

// The instance ID is kept rather than the pointer, so a material that no longer resolves is
// replaced by a new one instead of being returned stale. If the shader is not found the ID stays 0
// and the next call tries again.
Material* GetGUITextureMaterial()
{
    static int instanceID = 0;
    if (instanceID != 0)
    {
        if (Material* material = PPtr<Material>::FromInstanceID(instanceID).Resolve())
            return material;
    }
    Shader* shader = static_cast<Shader*>(GetBuiltinResources().Get(ClassID::Shader, "Internal-GUITexture.shader"));
    Material* material = shader != nullptr ? Material::CreateMaterial(shader, kGUIHideFlags) : nullptr;
    instanceID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void GUITextureDrawing::DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect,
                                       int leftBorder, int rightBorder, int topBorder, int bottomBorder,
                                       ColorRGBA32 color, Material* material)
{
    Material* guiMaterial = GetGUITextureMaterial();
    if (texture == nullptr)
    {
        ErrorString("DrawGUITexture: texture is null");
        return;
    }
    if (material == nullptr)
        material = guiMaterial;
    // Without any material there is nothing to draw with; the chunk is not
    // taken.
    if (material == nullptr)
        return;

    // Whole pixels, rounded half up (floor, so -0.6 goes to -1).
    const float x0 = std::floor(screenRect.x + 0.5f);
    // The right edge is rounded by itself, not the width, so neighbours sharing an edge meet
    // without a gap. With x = 10.4 and width = 5.3 the edges are 10 and 16, and a rectangle
    // starting at 15.7 starts at 16 too.
    const float x1 = std::floor(screenRect.x + screenRect.width + 0.5f);
    const float y0 = std::floor(screenRect.y + 0.5f);
    const float y1 = std::floor(screenRect.y + screenRect.height + 0.5f);
    const float ua = sourceRect.x, ub = sourceRect.x + sourceRect.width;
    const float va = sourceRect.y, vb = sourceRect.y + sourceRect.height;

    // One border that is not zero selects the grid; the borders left at zero merely give cells of
    // no width or height.
    const bool sliced = leftBorder != 0 || rightBorder != 0 || topBorder != 0 || bottomBorder != 0;
    const int vertexCount = sliced ? kSliceVertices : kQuadVertices;
    const int indexCount = sliced ? kSliceIndices : kQuadIndices;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexData = nullptr;
    void* indexData = nullptr;
    if (!vbo.GetChunk(kGUIVertexChannels, vertexCount, indexCount, kDrawIndexedTriangles, &vertexData,
                      &indexData) ||
        vertexData == nullptr || indexData == nullptr)
        return;
    GUIVertex* vertices = static_cast<GUIVertex*>(vertexData);
    uint16_t* indices = static_cast<uint16_t*>(indexData);
    if (sliced)
    {
        const float width = float(texture->GetDataWidth()), height = float(texture->GetDataHeight());
        // Borders keep their size, one pixel to a texel, and the middle stretches. Edges 0 and 100
        // with borders 10 and 20 give 0, 10, 80, 100; on a texture 64 texels wide the matching u
        // values are 0, 0.15625, 0.6875, 1.
        const float xs[4] = {x0, x0 + leftBorder, x1 - rightBorder, x1};
        const float us[4] = {ua, ua + leftBorder / width, ub - rightBorder / width, ub};
        // Starts at the lower edge, so the bottom border comes first here and in vs; the two
        // arrays must keep the same order or the slices would swap.
        const float ys[4] = {y1, y1 - bottomBorder, y0 + topBorder, y0};
        const float vs[4] = {va, va + bottomBorder / height, vb - topBorder / height, vb};
        FillNineSlice(vertices, indices, xs, us, ys, vs, color);
    }
    else
        FillQuad(vertices, indices, x0, x1, y0, y1, ua, ub, va, vb, color);
    // The counts are those asked for in GetChunk, since both fill functions write every vertex and
    // index. Writing ends here, before the first DrawChunk.
    vbo.ReleaseChunk(vertexCount, indexCount);

    BindMainTexture(*material, *texture);
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        // A pass that yields no channel bindings is skipped, and the remaining passes are still
        // tried.
        if (const ChannelBindings* channels = material->SetPass(pass, 0))
            vbo.DrawChunk(*channels);
    }
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                    int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color, Material* material)
{
    GetGUITextureDrawing().DrawGUITexture(screenRect, texture, sourceRect, leftBorder, rightBorder, topBorder,
                                          bottomBorder, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), 0, 0, 0, 0, color, material);
}

void DrawGUITexture(const Rectf& screenRect, Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA32 color, Material* material)
{
    DrawGUITexture(screenRect, texture, Rectf(0, 0, 1, 1), leftBorder, rightBorder, topBorder, bottomBorder, color,
                   material);
}
