#pragma once

// The sky drawn around a camera between its opaque and transparent objects
// when it clears with the skybox: six separately textured faces for a
// subshader of exactly six passes, else one cube per pass with the
// positions as cube-map coordinates. Its depth sits at the far end of the
// depth range, so the far plane never clips it.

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
// The enabled skybox component of the game object with a material; none
// here, since the skybox component class has no registry entry.
bool FindSkyboxComponentMaterial(Camera& camera, LoopMaterial& out);
