/*
 * Runs a camera's image filters in two chains, one after the opaque geometry and one at the end of
 * the frame, and provides the blits that copy or filter a texture. Prepare takes two temporary
 * textures before rendering. The opaque chain reads the first and may write the second, and the
 * final chain reads whichever holds the picture and then gives both back. ApplyImageFilters drives
 * a chain for a render loop and first copies the screen when the camera drew straight to the back
 * buffer. While a chain runs, g_Blit tells SetFilterSurfaces which textures are its ends.
 */
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtilities.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTextures.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Kept across nested blits: whether a filter callback runs, and the running
// chain's source and destination.
struct BlitState
{
    bool inFilter = false;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
BlitState g_Blit;
// Set at the first refused Prepare and not cleared here, so the error is logged once rather than
// for each camera and frame.
bool g_RefusedFilters = false;
int g_BlitCopyMaterialID = 0;

void ReleaseTemporary(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseTemporary(texture);
}

bool FiltersCanRun()
{
    return RenderTexture::IsEnabled() && GetGpuCaps().npotRenderTextureSupport != 0;
}

// Gives -1 for a null behaviour or one without a game object, which sorts such filters to the
// front of the chain.
int ComponentIndex(Behaviour* behaviour)
{
    Ardyn::GameObject* gameObject = behaviour != nullptr ? behaviour->GetGameObject() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(behaviour) : -1;
}

// Makes the filter's destination current: the back buffer for none; the
// chain destination of the chain source's size keeps the source's depth.
void SetFilterSurfaces(RenderTexture* destination)
{
    if (destination == nullptr)
    {
        RenderTexture::SetActive(nullptr);
        return;
    }
    RenderTexture* source = g_Blit.source;
    // Colour and depth are bound together, so the two textures must have the same size. The match
    // with the chain's destination limits this to a filter that writes the end result;
    // intermediate textures take the plain path below.
    if (destination == g_Blit.destination && source != nullptr && source != destination &&
        source->GetWidth() == destination->GetWidth() && source->GetHeight() == destination->GetHeight() &&
        source->GetDepthFormat() != 0)
    {
        // Both textures must exist before their surface handles are read.
        if (!destination->IsCreated())
            destination->Create();
        if (!source->IsCreated())
            source->Create();
        const RenderSurfaceHandle color = destination->GetColorSurfaceHandle();
        RenderTexture::SetActiveTargets(1, &color, source->GetDepthSurfaceHandle(), destination, 0, -1, 0);
        return;
    }
    RenderTexture::SetActive(destination);
}

} // namespace

ImageFilters::~ImageFilters()
{
    ReleaseTexture(0);
    ReleaseTexture(1);
}

// Keeps each chain in the order of the components on their game object. The search runs from the
// back and inserts after the last filter whose index is not higher, so equal ones stay in order of
// arrival: adding index 2 to 0, 2, 2, 5 puts it at position 3, before the 5. With no such filter
// it goes to the front. Indices are compared at this moment, and the chain is not sorted again
// later.
void ImageFilters::Add(const ImageFilter& filter)
{
    std::vector<ImageFilter>& chain = filter.afterOpaque ? m_Opaque : m_Final;
    const int index = ComponentIndex(filter.behaviour);
    size_t position = 0;
    for (size_t i = chain.size(); i > 0; --i)
    {
        if (ComponentIndex(chain[i - 1].behaviour) <= index)
        {
            position = i;
            break;
        }
    }
    chain.insert(chain.begin() + std::ptrdiff_t(position), filter);
}

// Behaviour and callback must both match, so one behaviour can have several filters and lose just
// one of them. Both chains are searched.
void ImageFilters::Remove(Behaviour* behaviour, ImageFilterCallback* callback)
{
    auto matches = [&](const ImageFilter& f) { return f.behaviour == behaviour && f.callback == callback; };
    m_Opaque.erase(std::remove_if(m_Opaque.begin(), m_Opaque.end(), matches), m_Opaque.end());
    m_Final.erase(std::remove_if(m_Final.begin(), m_Final.end(), matches), m_Final.end());
}

RenderTexture* ImageFilters::GetFirstTexture() const
{
    return FindRenderTexture(m_FirstID);
}

RenderTexture* ImageFilters::GetSecondTexture() const
{
    return FindRenderTexture(m_SecondID);
}

bool ImageFilters::HasRefusedFilters()
{
    return g_RefusedFilters;
}

RenderTexture* ImageFilters::GetFilterTexture(bool depth, bool hdr, bool linear, int antiAliasing, bool halfWidth,
                                              bool halfHeight)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    const int kDefaultFormat = 7;
    const int kHDRFormat = 9;
    // sRGB conversion is asked for only when the colour space is linear and the texture is not
    // HDR.
    const int readWrite = (!hdr && linear) ? TemporaryRenderTexturePool::kReadWriteSRGB
                                           : TemporaryRenderTexturePool::kReadWriteLinear;
    RenderTexture* texture = pool->GetTemporary(halfWidth ? -2 : -1, halfHeight ? -2 : -1, depth ? 2 : 0,
                                                hdr ? kHDRFormat : kDefaultFormat, 0, readWrite, antiAliasing);
    if (texture != nullptr)
        texture->CorrectVerticalTexelSize(true);
    return texture;
}

void ImageFilters::ReleaseTexture(int slot)
{
    int& id = slot == 0 ? m_FirstID : m_SecondID;
    ReleaseTemporary(FindRenderTexture(id));
    // Cleared so that the same texture is not given back to the pool a second time.
    id = 0;
}

// Swaps a texture for a new non-HDR one without copying its contents, so it suits a texture about
// to be overwritten. The new one is taken before the old one is released, or the pool could hand
// the same texture out again. If the old one sat in a slot, the slot follows the replacement, and
// becomes 0 when none could be made.
RenderTexture* ImageFilters::ConvertToLDR(RenderTexture* texture, bool linear)
{
    RenderTexture* replacement = GetFilterTexture(false, false, linear, 1);
    const int id = texture != nullptr ? texture->GetInstanceID() : 0;
    if (id != 0 && id == m_FirstID)
        m_FirstID = replacement != nullptr ? replacement->GetInstanceID() : 0;
    else if (id != 0 && id == m_SecondID)
        m_SecondID = replacement != nullptr ? replacement->GetInstanceID() : 0;
    ReleaseTemporary(texture);
    return replacement;
}

void ImageFilters::Prepare(bool needsTarget, bool usingHDR, int antiAliasing)
{
    if (!HasFilters() && !needsTarget)
        return;
    if (!FiltersCanRun())
    {
        if (!g_RefusedFilters)
            LogMessage("can't use image filters (npot-RT are not supported or RT are disabled completely)", 0,
                       __FILE__, __LINE__, kLogModeError, 0, 0);
        g_RefusedFilters = true;
        return;
    }
    // Textures left from a frame whose final chain did not run go back to the pool first.
    ReleaseTexture(0);
    ReleaseTexture(1);
    const bool linear = GetActiveColorSpace() == 1;
    RenderTexture* first = GetFilterTexture(true, usingHDR, linear, antiAliasing);
    m_FirstID = first != nullptr ? first->GetInstanceID() : 0;
    // The second texture receives the opaque chain's result, so one opaque filter that turns the
    // picture to LDR is enough to make it non-HDR. It has no depth of its own; SetFilterSurfaces
    // lends it the first texture's.
    bool secondHDR = usingHDR;
    for (const ImageFilter& filter : m_Opaque)
        if (filter.transformsToLDR)
            secondHDR = false;
    RenderTexture* second = GetFilterTexture(false, secondHDR, linear, antiAliasing);
    m_SecondID = second != nullptr ? second->GetInstanceID() : 0;
}

RenderTexture* ImageFilters::GetChainSource(bool afterOpaque, bool needsTarget, bool drawsBackBufferDirectly) const
{
    if (afterOpaque)
        return GetFirstTexture();
    // True exactly when Apply sent the opaque chain's result to the second texture, provided there
    // was an opaque chain. The condition there and this one must change together.
    if (!m_Opaque.empty() && (!m_Final.empty() || needsTarget) && (needsTarget || !drawsBackBufferDirectly))
        return GetSecondTexture();
    return GetFirstTexture();
}

// Runs one chain by swapping two textures. With filters A, B, C from S to D, A writes S to a new
// texture T, B writes T back into S, and C writes S to D. A longer chain needs no further texture
// unless it changes from HDR to LDR, and a single filter needs none. The source's contents are
// therefore lost once there are three filters.
void ImageFilters::Apply(RenderTexture* target, bool needsTarget, bool afterOpaque, bool drawsBackBufferDirectly,
                         bool usingHDR)
{
    if (!FiltersCanRun())
        return;
    // A callback may add or remove filters: the chain runs as it was.
    const std::vector<ImageFilter> chain = afterOpaque ? m_Opaque : m_Final;
    const bool linear = GetActiveColorSpace() == 1;
    RenderTexture* source = GetChainSource(afterOpaque, needsTarget, drawsBackBufferDirectly);
    RenderTexture* destination = target;
    // The opaque chain writes straight to the target when nothing has to read its result later. It
    // uses the second texture when a separate target is needed, or when final filters follow and
    // the camera does not draw directly to the back buffer.
    if (afterOpaque && !(!needsTarget && (m_Final.empty() || drawsBackBufferDirectly)))
        destination = GetSecondTexture();

    // If a callback leads back into Apply for another camera, that inner run overwrites the state;
    // each run puts back what it found.
    const BlitState saved = g_Blit;
    g_Blit = BlitState();
    g_Blit.source = source;
    g_Blit.destination = destination;
    m_SavedTarget = RenderTexture::GetActive();

    bool hdr = usingHDR;
    RenderTexture* intermediate = nullptr;
    std::vector<RenderTexture*> taken;
    const size_t n = chain.size();
    for (size_t k = 0; k < n; ++k)
    {
        const ImageFilter& entry = chain[k];
        RenderTexture* entryDestination = destination;
        if (k + 1 < n)
        {
            // From this filter on the chain needs no HDR textures. The last filter is left out
            // because its destination is already fixed.
            if (entry.transformsToLDR && hdr)
            {
                if (intermediate != nullptr)
                {
                    // ConvertToLDR releases the old texture, so it must leave the list or it would
                    // be released again at the end.
                    taken.erase(std::remove(taken.begin(), taken.end(), intermediate), taken.end());
                    intermediate = ConvertToLDR(intermediate, linear);
                    if (intermediate != nullptr)
                        taken.push_back(intermediate);
                }
                hdr = false;
            }
            if (intermediate == nullptr)
            {
                intermediate = GetFilterTexture(false, hdr, linear, 1);
                if (intermediate != nullptr)
                    taken.push_back(intermediate);
            }
            entryDestination = intermediate;
        }
        g_Blit.inFilter = true;
        SetFilterSurfaces(entryDestination);
        if (entry.callback != nullptr)
            entry.callback(entry.behaviour, source, entryDestination);
        g_Blit.inFilter = false;
        if (source != nullptr)
            source->CorrectVerticalTexelSize(true);
        // The texture just read becomes the next one to write, and the one just written is read
        // next.
        RenderTexture* used = source;
        source = entryDestination;
        intermediate = used;
    }

    // Without final filters the picture still has to reach a separate target, so it is copied
    // there. With no filters and no such target, the active texture is left alone.
    if (!afterOpaque && needsTarget && n == 0)
    {
        if (source != nullptr)
            BlitCopy(source, target);
        RenderTexture::SetActive(target);
    }
    else if (n != 0)
        RenderTexture::SetActive(destination);

    RenderTexture* first = GetFirstTexture();
    RenderTexture* second = GetSecondTexture();
    // A replacement made by ConvertToLDR can sit in a slot as well as in this list; those are
    // released through their slot. The target belongs to the caller and is not released here.
    for (RenderTexture* texture : taken)
        if (texture != first && texture != second && texture != target)
            ReleaseTemporary(texture);
    // After the opaque chain both textures stay, since the rest of the frame still uses them.
    if (!afterOpaque)
    {
        ReleaseTexture(0);
        ReleaseTexture(1);
    }
    GetGfxDevice().SetSRGBWrite(false);
    g_Blit = saved;
}

void ApplyImageFilters(RenderLoop& loop, RenderTexture* target, bool afterOpaque)
{
    Camera& camera = *loop.camera;
    ImageFilters& filters = loop.imageFilters;
    const bool needsTarget = camera.NeedsImageFilterTarget();
    const bool direct = camera.RendersToBackBufferDirectly(needsTarget);
    const std::vector<ImageFilter>& chain = afterOpaque ? filters.GetOpaqueChain() : filters.GetFinalChain();
    if (!chain.empty() && direct)
    {
        // The camera drew to the back buffer, so the chain's source holds no picture yet and the
        // camera's screen area is copied into it.
        if (RenderTexture* grab = filters.GetChainSource(afterOpaque, needsTarget, direct))
        {
            const RectInt pixels = RectfToRectInt(camera.GetPixelRect());
            // The copy must fit the texture: an area 1920 wide and a texture 1280 wide give 1280.
            const int width = std::min(pixels.width, grab->GetWidth());
            const int height = std::min(pixels.height, grab->GetHeight());
            grab->GrabScreenRegion(pixels.x, pixels.y, width, height);
        }
    }
    // Noted before the run, because chain refers to the live list, which a callback may change.
    const bool ran = !chain.empty();
    // Called for an empty chain too, as Apply also copies to a separate target and releases the
    // textures.
    filters.Apply(target, needsTarget, afterOpaque, direct, camera.GetUsingHDR());
    if (afterOpaque && !direct && ran)
    {
        // The rest of the frame draws on into what the chain wrote.
        camera.ApplyToDevice(Camera::kApplySetTargetAndViewport | Camera::kApplySecondFilterTexture);
    }
}

RenderTexture* TargetTextureOf(const Camera& camera)
{
    return FindRenderTexture(camera.GetTargetTextureID());
}

// Draws the unit square, which fills the view under the projection BlitWithMaterial sets up; its
// depth of 0.1 lies within that projection's range. When flipped, v runs the other way: the corner
// (0, 1) reads v = 0.
void DrawFullScreenQuad(bool flipped)
{
    GfxDevice& device = GetGfxDevice();
    device.ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& c : corners)
    {
        device.ImmediateColor(1, 1, 1, 1);
        device.ImmediateTexCoordAll(c[0], flipped ? 1.0f - c[1] : c[1], 0.0f);
        device.ImmediateVertex(c[0], c[1], 0.1f);
    }
    device.ImmediateEnd();
}

void BlitWithMaterial(Texture* source, RenderTexture* destination, Material* material, int pass,
                      bool setTarget)
{
    RenderTexture* active = RenderTexture::GetActive();
    const bool activeMultisampled = active != nullptr && active->GetAntiAliasing() > 1;
    // Without setTarget the current target stays, unless it is multisampled; then destination is
    // made active all the same.
    if (activeMultisampled || setTarget)
        RenderTexture::SetActive(destination, 0, -1, activeMultisampled ? 2u : 0u);
    // The target has been switched by now, so a null material still changes it but draws nothing.
    if (material == nullptr)
        return;
    // Looked up at each blit: the property-name table can be rebuilt.
    const FastPropertyName mainTex("_MainTex");
    if (material->HasProperty(mainTex))
        material->SetTexture(mainTex, source);
    // A negative texel height marks a source stored upside down.
    const bool flipped = source != nullptr && source->GetTexelSizeY() < 0.0f;

    SavedDeviceMatrices saved;
    SaveDeviceMatrices(saved);
    SetUnitOrthoProjection(-1.0f, 100.0f, false);
    Matrix4x4f identity;
    identity.SetIdentity();
    GetGfxDevice().SetWorldMatrix(identity);
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int count = material->GetPassCount();
    // -1 draws all passes in order, each over the last. A pass that cannot be set is skipped
    // without a message, while an index out of range is logged and draws nothing.
    if (pass == -1)
    {
        for (int p = 0; p < count; ++p)
            if (material->SetPass(p, subShader) != nullptr)
                DrawFullScreenQuad(flipped);
    }
    else if (pass >= 0 && pass < count)
    {
        if (material->SetPass(pass, subShader) != nullptr)
            DrawFullScreenQuad(flipped);
    }
    else
        LogMessage("Invalid pass number for Graphics.Blit", 0, __FILE__, __LINE__, kLogModeError,
                   material->GetInstanceID(), 0);
    RestoreDeviceMatrices(saved);
}

// Copies with a material shared by all such blits and remembered by its ID, so that a destroyed
// one is noticed and made again.
void BlitCopy(Texture* source, RenderTexture* destination)
{
    Object* existing = g_BlitCopyMaterialID != 0 ? FindObjectForInstanceID(g_BlitCopyMaterialID) : nullptr;
    Material* material = existing != nullptr ? static_cast<Material*>(existing) : nullptr;
    // A material whose shader went away is made again.
    if (material != nullptr && FindObjectForInstanceID(material->GetShaderInstanceID()) == nullptr)
    {
        DestroyObjectImmediate(material);
        material = nullptr;
    }
    if (material == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapperPtr();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
        material = shader != nullptr ? Material::CreateMaterial(shader, 13) : nullptr;
        // Stays 0 when the shader is not found, so the next copy tries again; this one sets the
        // target and draws nothing.
        g_BlitCopyMaterialID = material != nullptr ? material->GetInstanceID() : 0;
    }
    BlitWithMaterial(source, destination, material, -1, true);
}
