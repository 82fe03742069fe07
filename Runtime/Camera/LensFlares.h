#pragma once

// Lens flares: screen-facing sprites along the line from a light (or a
// direction) towards the screen centre. Lights add and update their flares
// in the flare manager; a camera draws them after its scene when its game
// object has an enabled flare layer. Each camera keeps its own fading
// visibility per flare, tested with a ray cast.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Behaviour.h"

class Camera;
class Material;

// What a flare draws: elements along the flare line, cut from one texture
// by its layout. Flare assets are not stored classes here; code hands their
// data to the manager under the referencing instance ID.
struct FlareElement
{
    int imageIndex = 0;
    // 0 at the light, 1 at the screen centre.
    float position = 0.0f;
    float size = 0.0f;
    ColorRGBAf color = ColorRGBAf(1, 1, 1, 1);
    bool useLightColor = false;
    bool rotate = false;
    bool zoom = false;
    bool fade = false;
};

struct FlareAsset
{
    std::vector<FlareElement> elements;
    int textureID = 0;
    int textureLayout = 0;
    bool useFog = false;
    // Half a texel of the texture, computed on first use (-1 until then, 0
    // without a texture).
    float halfTexelU = -1.0f;
    float halfTexelV = -1.0f;
};

struct FlareRecord
{
    ColorRGBAf color = ColorRGBAf(0, 0, 0, 0);
    Vector3f position = Vector3f(0, 0, 0);
    int flareID = 0;
    uint32_t layerMask = 0xFFFFFFFFu;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

// The texture rectangle of element image i in layout, inset by the half
// texel: (u min, v min, u max, v max).
void FlareImageRect(int layout, int imageIndex, float halfTexelU, float halfTexelV, float out[4]);

class FlareManager
{
public:
    FlareManager();
    ~FlareManager();

    // A free slot is reused with visibility 0 for every camera.
    int AddFlare();
    void UpdateFlare(int handle, int flareID, const Vector3f& positionOrDirection, bool directional, float brightness,
                     const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask, uint32_t ignoreLayers);
    void RemoveFlare(int handle);
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);

    // The data drawn for flares that reference the instance ID; null forgets.
    void SetFlareAsset(int instanceID, const FlareAsset* asset);

    // The camera's visibility fades towards what its ray casts see, at the
    // fade speed over the time step in and half of it out.
    void UpdateVisibility(Camera& camera, float deltaTime);
    void RenderFlares();

    const FlareRecord& GetRecord(int handle) const { return m_Flares[size_t(handle)]; }
    int GetRecordCount() const { return int(m_Flares.size()); }
    // -1 for a camera the manager does not know.
    float GetVisibility(const Camera& camera, int handle) const;

private:
    void DrawFlare(FlareAsset& asset, const Vector3f& cameraPosition, float brightness, const ColorRGBAf& light);

    std::vector<FlareRecord> m_Flares;
    std::map<int, std::vector<float>> m_Visibility;
    std::map<int, FlareAsset> m_Assets;
    int m_MaterialID = 0;
};

// The one flare manager, made on first use; destroyed at the rendering
// library's clean-up.
FlareManager& GetFlareManager();
void DestroyFlareManager();

// Makes its camera draw flares while enabled.
class FlareLayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(FlareLayer, Behaviour)

public:
    FlareLayer(MemoryLabel label, ObjectCreationMode mode);
    // Destroys the flare manager.
    static void CleanupClass();
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Enlist() override;
    void Delist() override;

protected:
    ~FlareLayer() override;

private:
    int m_CameraID = 0;
};

// The flares of a camera whose game object has an enabled flare layer.
void RenderCameraFlares(Camera& camera);
