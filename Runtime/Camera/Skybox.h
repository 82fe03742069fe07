#pragma once

// The sky drawn around a camera between its opaque and transparent objects
// when it clears with the skybox: six separately textured faces for a
// subshader of exactly six passes, else one cube per pass with the
// positions as cube-map coordinates. Its depth sits at the far end of the
// depth range, so the far plane never clips it.

#include "Runtime/Camera/StoredReference.h"
#include "Runtime/Objects/Behaviour.h"

class Camera;
struct LoopMaterial;

enum
{
    kSkyboxFaceCount = 6,
    kSkyboxVerticesPerFace = 4
};

// Face i's vertices as (x, y, z, u, v), drawn as one quad.
extern const float kSkyboxFaces[kSkyboxFaceCount][kSkyboxVerticesPerFace][5];

void SkyboxDraw(const LoopMaterial& material, Camera& camera);
// The material of the enabled skybox component of the camera's game object,
// when it names one that resolves; false otherwise.
bool FindSkyboxComponentMaterial(Camera& camera, LoopMaterial& out);

// A camera's own sky, in place of the render settings' one.
class Skybox : public Behaviour
{
    DECLARE_OBJECT_CLASS(Skybox, Behaviour)

public:
    Skybox(MemoryLabel label, ObjectCreationMode mode);
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    void Reset() override;
    // Looked up from its camera when drawn; it keeps no list.
    void Enlist() override {}
    void Delist() override {}

    const MaterialReference& GetMaterial() const { return m_CustomSkybox; }
    void SetMaterial(const MaterialReference& material) { m_CustomSkybox = material; }

protected:
    ~Skybox() override;

private:
    MaterialReference m_CustomSkybox;
};
