#include "Runtime/Camera/OpaqueCover.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PassRenderState.h"
#include "Runtime/Shaders/RuntimeShader.h"

namespace
{
// A world rectangle's pixels under the camera's axis-aligned projection:
// those whose centres it may reach (reach true) or surely contains, with a
// margin for the rounding of the GPU's own transform. Clamped to the view.
ViewPixelRect PixelsOf(const Matrix4x4f& worldToClip, float width, float height, float x0, float y0, float x1, float y1,
               bool reach)
{
    const float margin = reach ? 1e-3f : -1e-3f;
    auto columns = [&](float a, float b, float scale, float offset, int size, int& from, int& to) {
        float p = ((scale * a + offset) + 1.0f) * 0.5f * float(size);
        float q = ((scale * b + offset) + 1.0f) * 0.5f * float(size);
        if (p > q)
            std::swap(p, q);
        if (!std::isfinite(p) || !std::isfinite(q))
        {
            // Bounds beyond any number: all of the view may be reached,
            // nothing is surely covered.
            from = 0;
            to = reach ? size : 0;
            return;
        }
        // Centres at i + 0.5 from p - margin to q + margin.
        from = int(std::clamp(std::ceil(p - 0.5f - margin), 0.0f, float(size)));
        to = int(std::clamp(std::floor(q - 0.5f + margin) + 1.0f, 0.0f, float(size)));
    };
    ViewPixelRect r;
    columns(x0, x1, worldToClip.Get(0, 0), worldToClip.Get(0, 3), int(width), r.xMin, r.xMax);
    columns(y0, y1, worldToClip.Get(1, 1), worldToClip.Get(1, 3), int(height), r.yMin, r.yMax);
    return r;
}

bool Literal(const Quorvane::StateValue& value, float expected)
{
    return value.ref == -1 && value.val == expected;
}

bool LiteralIn(const Quorvane::StateValue& value, float a, float b)
{
    return value.ref == -1 && (value.val == a || value.val == b);
}

// No depth or stencil written: what the draw leaves is colour only.
bool LeavesOnlyColour(const Quorvane::PassRenderState& state)
{
    return Literal(state.zWrite, 0.0f) && state.stencilBoth.IsUnset() && state.stencilFront.IsUnset() &&
           state.stencilBack.IsUnset();
}

// Every pixel the draw covers gets the draw's colour whatever was there:
// no blending (one, zero), all four channels written, no alpha test, no
// depth or stencil test, and no fragment program (slot 2) that could
// discard.
bool OverwritesEveryPixel(const Quorvane::PassRenderState& state)
{
    return LeavesOnlyColour(state) && Literal(state.srcBlend, float(kBlendOne)) &&
           Literal(state.dstBlend, float(kBlendZero)) && Literal(state.srcBlendAlpha, float(kBlendOne)) &&
           Literal(state.dstBlendAlpha, float(kBlendZero)) && Literal(state.colorMask, 15.0f) &&
           LiteralIn(state.alphaTest, float(kFuncDisabled), float(kFuncAlways)) &&
           LiteralIn(state.zTest, float(kFuncDisabled), float(kFuncAlways)) && Literal(state.alphaToMask, 0.0f) &&
           state.GetProgram(2) == nullptr;
}

const Quorvane::Pass* AnyPassOf(const RenderObjectData& object, const ForwardPassList& list,
                                const RenderPassData& entry)
{
    const Quorvane::RuntimeShader* form = object.shaderForm;
    const int subShader = list.objects[size_t(entry.roIndex)].subShaderIndex;
    if (form == nullptr || subShader < 0 || subShader >= form->GetSubShaderCount())
        return nullptr;
    const Quorvane::SubShader& sub = form->GetSubShader(subShader);
    const int pass = int(entry.data & kPassIndexMask);
    return pass < sub.GetPassCount() ? sub.GetPass(pass) : nullptr;
}

const Quorvane::Pass* PassOf(const RenderObjectData& object, const ForwardPassList& list, const RenderPassData& entry)
{
    const Quorvane::Pass* pass = AnyPassOf(object, list, entry);
    return pass != nullptr && pass->GetKind() == Quorvane::kPassKindNormal ? pass : nullptr;
}

// A grab pass copies what is drawn so far: covers after it do not hide
// what was drawn before it.
bool ReadsTheTarget(const RenderObjectData& object, const ForwardPassList& list, const RenderPassData& entry)
{
    const Quorvane::Pass* pass = AnyPassOf(object, list, entry);
    return pass != nullptr && pass->GetKind() == Quorvane::kPassKindGrab;
}

// x and y of the matrix depend on x and y alone, without turning.
bool AxisAligned(const Matrix4x4f& m)
{
    return m.Get(0, 1) == 0.0f && m.Get(1, 0) == 0.0f && m.Get(0, 2) == 0.0f && m.Get(1, 2) == 0.0f;
}

// The world rectangle an object's submesh fills: a quad of four vertices at
// the corners of their rectangle, in one plane, two triangles that leave out
// opposite corners, under a transform that does not turn it.
bool CoveredRectangle(const RenderObjectData& object, Vector3f& low, Vector3f& high)
{
    const VisibleNode& node = *object.visibleNode;
    // Other renderers of the mesh kind (stand-ins) draw themselves.
    MeshRenderer* renderer =
        node.renderer->GetRendererType() == kRendererMesh ? dynamic_cast<MeshRenderer*>(node.renderer) : nullptr;
    if (renderer == nullptr || !AxisAligned(node.worldMatrix))
        return false;
    Mesh* mesh = renderer->GetMeshUsedForRendering();
    if (mesh == nullptr || mesh->GetVertexCount() != 4 || object.subsetIndex >= mesh->GetSubMeshCount())
        return false;
    const SubMesh& sub = mesh->GetSubMesh(object.subsetIndex);
    IndexBufferData indices;
    mesh->GetIndexBufferData(indices);
    if (sub.topology != kPrimitiveTriangles || sub.indexCount != 6 || indices.indices == nullptr ||
        sub.firstByte + 12 > indices.count * 2)
        return false;
    Vector3f v[4];
    mesh->GetVertices(v);
    const float xMin = std::min({v[0].x, v[1].x, v[2].x, v[3].x}), xMax = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
    const float yMin = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), yMax = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
    int corners = 0;
    for (const Vector3f& p : v)
    {
        if ((p.x != xMin && p.x != xMax) || (p.y != yMin && p.y != yMax) || p.z != v[0].z)
            return false;
        corners |= 1 << ((p.x == xMax ? 1 : 0) | (p.y == yMax ? 2 : 0));
    }
    if (corners != 15)
        return false;
    // Each triangle leaves out one corner; opposite ones leave no gap.
    const uint16_t* index = indices.indices + sub.firstByte / 2;
    int leftOut[2];
    for (int t = 0; t < 2; ++t)
    {
        int used = 0;
        for (int k = 0; k < 3; ++k)
        {
            if (index[t * 3 + k] >= 4)
                return false;
            used |= 1 << index[t * 3 + k];
        }
        if (__builtin_popcount(used) != 3)
            return false;
        const int missing = __builtin_ctz(15 & ~used);
        leftOut[t] = (v[missing].x == xMax ? 1 : 0) | (v[missing].y == yMax ? 2 : 0);
    }
    if ((leftOut[0] ^ leftOut[1]) != 3)
        return false;
    low = node.worldMatrix.MultiplyPoint3(Vector3f(xMin, yMin, v[0].z));
    high = node.worldMatrix.MultiplyPoint3(Vector3f(xMax, yMax, v[0].z));
    return true;
}

// What is left of each piece outside the cover, appended to out.
void Subtract(const std::vector<ViewPixelRect>& pieces, const ViewPixelRect& cover, std::vector<ViewPixelRect>& out)
{
    out.clear();
    for (const ViewPixelRect& p : pieces)
    {
        const ViewPixelRect cut = {std::max(p.xMin, cover.xMin), std::max(p.yMin, cover.yMin), std::min(p.xMax, cover.xMax),
                           std::min(p.yMax, cover.yMax)};
        if (cut.Empty())
        {
            out.push_back(p);
            continue;
        }
        const ViewPixelRect parts[4] = {{p.xMin, p.yMin, p.xMax, cut.yMin},
                                {p.xMin, cut.yMax, p.xMax, p.yMax},
                                {p.xMin, cut.yMin, cut.xMin, cut.yMax},
                                {cut.xMax, cut.yMin, p.xMax, cut.yMax}};
        for (const ViewPixelRect& part : parts)
            if (!part.Empty())
                out.push_back(part);
    }
}

// The view's size in pixels when world x and y map to pixel columns and
// rows alone; false when they do not (or there is no view).
bool AxisAlignedView(const RenderLoop& loop, Matrix4x4f& worldToClip, float& width, float& height)
{
    Camera& camera = *loop.camera;
    if (!camera.GetOrthographic())
        return false;
    worldToClip = camera.GetWorldToClipMatrix();
    const Rectf target = camera.GetCurrentTargetRect();
    width = target.width;
    height = target.height;
    return AxisAligned(worldToClip) && worldToClip.Get(0, 0) != 0.0f && worldToClip.Get(1, 1) != 0.0f &&
           width >= 1.0f && height >= 1.0f;
}

// The pixels entry i surely paints over whatever was there; empty when it
// is no cover.
ViewPixelRect CoverOf(const RenderObjectData& object, const ForwardPassList& list, const RenderPassData& entry,
                      const Matrix4x4f& worldToClip, float width, float height)
{
    const Quorvane::Pass* pass = PassOf(object, list, entry);
    Vector3f low(0, 0, 0), high(0, 0, 0);
    if (pass == nullptr || object.material == nullptr || (entry.data & kForwardMultiPassFlag) != 0 ||
        !OverwritesEveryPixel(pass->GetState()) || !CoveredRectangle(object, low, high))
        return ViewPixelRect{0, 0, 0, 0};
    return PixelsOf(worldToClip, width, height, low.x, low.y, high.x, high.y, false);
}
} // namespace

void FindOpaqueQuadCovers(RenderLoop& loop, const RenderObjectDataContainer& objects, const ForwardPassList& list,
                          std::vector<ViewPixelRect>& covers)
{
    covers.clear();
    Matrix4x4f worldToClip;
    float width = 0, height = 0;
    if (!AxisAlignedView(loop, worldToClip, width, height))
        return;
    for (const RenderPassData& entry : list.passes)
    {
        const RenderObjectData& object = objects[size_t(entry.roIndex)];
        if (ReadsTheTarget(object, list, entry))
            return;
        const ViewPixelRect cover = CoverOf(object, list, entry, worldToClip, width, height);
        if (!cover.Empty())
            covers.push_back(cover);
    }
}

void FindDrawsUnderLaterOpaqueQuads(RenderLoop& loop, const RenderObjectDataContainer& objects,
                                    const ForwardPassList& list, const std::vector<ViewPixelRect>& coversAfter,
                                    CoveredDraws& out)
{
    const size_t count = list.passes.size();
    out.fate.assign(count, CoveredDraws::kDrawnWhole);
    out.first.assign(count, 0);
    out.end.assign(count, 0);
    out.rects.clear();
    Matrix4x4f worldToClip;
    float width = 0, height = 0;
    if (count == 0 || !AxisAlignedView(loop, worldToClip, width, height))
        return;

    std::vector<ViewPixelRect> covers(count, ViewPixelRect{0, 0, 0, 0});
    std::vector<bool> reads(count, false);
    bool any = !coversAfter.empty();
    for (size_t i = 0; i < count; ++i)
    {
        const RenderPassData& entry = list.passes[i];
        const RenderObjectData& object = objects[size_t(entry.roIndex)];
        reads[i] = ReadsTheTarget(object, list, entry);
        covers[i] = CoverOf(object, list, entry, worldToClip, width, height);
        any = any || !covers[i].Empty();
    }
    if (!any)
        return;
    std::vector<ViewPixelRect> pieces, rest;
    for (size_t i = 0; i < count; ++i)
    {
        const RenderPassData& entry = list.passes[i];
        const RenderObjectData& object = objects[size_t(entry.roIndex)];
        const Quorvane::Pass* pass = PassOf(object, list, entry);
        if (pass == nullptr || (entry.data & kForwardMultiPassFlag) != 0 || !LeavesOnlyColour(pass->GetState()))
            continue;
        const AABB& bounds = object.visibleNode->worldAABB;
        const ViewPixelRect seen =
            PixelsOf(worldToClip, width, height, bounds.m_Center.x - bounds.m_Extent.x,
                     bounds.m_Center.y - bounds.m_Extent.y, bounds.m_Center.x + bounds.m_Extent.x,
                     bounds.m_Center.y + bounds.m_Extent.y, true);
        if (seen.Empty())
            continue;
        pieces.assign(1, seen);
        bool read = false;
        for (size_t j = i + 1; j < count && !pieces.empty() && !read; ++j)
        {
            read = reads[j];
            if (!read && !covers[j].Empty())
            {
                Subtract(pieces, covers[j], rest);
                pieces.swap(rest);
            }
        }
        for (size_t j = 0; j < coversAfter.size() && !pieces.empty() && !read; ++j)
        {
            Subtract(pieces, coversAfter[j], rest);
            pieces.swap(rest);
        }
        if (pieces.empty())
        {
            out.fate[i] = CoveredDraws::kHidden;
            continue;
        }
        if (pieces.size() == 1 && pieces[0].xMin == seen.xMin && pieces[0].yMin == seen.yMin &&
            pieces[0].xMax == seen.xMax && pieces[0].yMax == seen.yMax)
            continue;
        // The draw is made once within each rectangle of what shows (they
        // do not overlap); when those are many, once within their bounds.
        ViewPixelRect keep = pieces[0];
        for (const ViewPixelRect& p : pieces)
            keep = {std::min(keep.xMin, p.xMin), std::min(keep.yMin, p.yMin), std::max(keep.xMax, p.xMax),
                    std::max(keep.yMax, p.yMax)};
        const bool bounded = pieces.size() > CoveredDraws::kMostRects;
        if (bounded && keep.xMin == seen.xMin && keep.yMin == seen.yMin && keep.xMax == seen.xMax &&
            keep.yMax == seen.yMax)
            continue;
        out.fate[i] = CoveredDraws::kTrimmed;
        out.first[i] = uint32_t(out.rects.size());
        if (bounded)
            out.rects.push_back(keep);
        else
            out.rects.insert(out.rects.end(), pieces.begin(), pieces.end());
        out.end[i] = uint32_t(out.rects.size());
    }
}
