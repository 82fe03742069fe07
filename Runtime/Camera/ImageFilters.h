#pragma once

// A camera's image filters: script image effects that each take a source
// and a destination render texture. Filters marked to run after the opaque
// objects form the opaque chain, the others the final chain; each chain
// runs as a ping-pong sequence through the camera's two filter textures and
// intermediates. Blits draw a texture into a render target through a
// material as a full-screen quad.

#include <vector>

class Behaviour;
class Camera;
class Material;
class RenderTexture;
class Texture;
struct RenderLoop;

typedef void ImageFilterCallback(Behaviour* behaviour, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    Behaviour* behaviour = nullptr;
    ImageFilterCallback* callback = nullptr;
    bool transformsToLDR = false;
    bool afterOpaque = false;
};

class ImageFilters
{
public:
    ImageFilters() = default;
    ~ImageFilters();
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Into its chain after the last entry whose behaviour does not come
    // later in its game object's components.
    void Add(const ImageFilter& filter);
    // Every entry with that behaviour and callback, from both chains.
    void Remove(Behaviour* behaviour, ImageFilterCallback* callback);

    bool HasOpaqueFilters() const { return !m_Opaque.empty(); }
    bool HasFilters() const { return !m_Opaque.empty() || !m_Final.empty(); }
    const std::vector<ImageFilter>& GetOpaqueChain() const { return m_Opaque; }
    const std::vector<ImageFilter>& GetFinalChain() const { return m_Final; }

    // Takes the frame's first texture (with depth) and second texture, or
    // logs once that filters cannot run here.
    void Prepare(bool needsTarget, bool usingHDR, int antiAliasing);
    // The first (or second) filter texture by instance ID; 0 none.
    int GetTargetTextureID(bool second) const { return second ? m_SecondID : m_FirstID; }
    RenderTexture* GetFirstTexture() const;
    RenderTexture* GetSecondTexture() const;
    // Runs the opaque chain (afterOpaque) or the final chain into the target
    // (null: the back buffer).
    void Apply(RenderTexture* target, bool needsTarget, bool afterOpaque, bool drawsBackBufferDirectly,
               bool usingHDR);
    // The texture a chain starts from.
    RenderTexture* GetChainSource(bool afterOpaque, bool needsTarget, bool drawsBackBufferDirectly) const;
    // A temporary texture of the current camera's size (half width or height
    // on request).
    static RenderTexture* GetFilterTexture(bool depth, bool hdr, bool linear, int antiAliasing,
                                           bool halfWidth = false, bool halfHeight = false);
    // Releases the texture in the first (0) or second (1) slot.
    void ReleaseTexture(int slot);

    // Whether the running program has refused image filters already.
    static bool HasRefusedFilters();

private:
    RenderTexture* ConvertToLDR(RenderTexture* texture, bool linear);

    std::vector<ImageFilter> m_Opaque;
    std::vector<ImageFilter> m_Final;
    int m_FirstID = 0;
    int m_SecondID = 0;
    RenderTexture* m_SavedTarget = nullptr;
};

// Runs a chain of the camera's filters: the back buffer is grabbed first
// when the camera drew into it, and after the opaque chain the camera draws
// on into the chain's destination.
void ApplyImageFilters(RenderLoop& loop, RenderTexture* target, bool afterOpaque);
// The camera's own target texture (null: it draws to the screen).
RenderTexture* TargetTextureOf(const Camera& camera);

// Draws the source into the destination through the material's pass (-1:
// every pass). setTarget makes the destination the active target.
void BlitWithMaterial(Texture* source, RenderTexture* destination, Material* material, int pass,
                      bool setTarget);
// A plain copy through the built-in copy shader.
void BlitCopy(Texture* source, RenderTexture* destination);
// The unit quad at z 0.1 with colour white; v mirrored when flipped.
void DrawFullScreenQuad(bool flipped);
