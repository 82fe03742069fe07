#pragma once

// What the render loops ask of materials and their shaders: a material or
// shader by instance ID with the facts the loops sort and select passes by
// (instance IDs, custom queue, the shader's runtime form), the hidden
// internal material drawn for empty slots, and applying one pass of a
// subshader with the material's values.
//
// The engine's implementation answers from the Material and Shader assets;
// tests of the loops may install lighter materials of their own with
// SetLoopMaterials.

class ChannelBindings;
class Shader;
class Material;

namespace Quorvane
{
class RuntimeShader;
}

struct LoopShader
{
    Shader* shader = nullptr;
    int instanceID = 0;
    // The parsed form: subshaders, passes, tags and queues.
    Quorvane::RuntimeShader* form = nullptr;
};

struct LoopMaterial
{
    Material* material = nullptr;
    int instanceID = 0;
    // -1 keeps the shader's queue.
    int customRenderQueue = -1;
    LoopShader shader;
};

class LoopMaterials
{
public:
    virtual ~LoopMaterials() {}
    // False when the ID does not name a live material with a shader.
    virtual bool FindMaterial(int instanceID, LoopMaterial& out) = 0;
    // The material drawn for a renderer slot whose material does not
    // resolve; false when there is none.
    virtual bool GetHiddenInternalMaterial(LoopMaterial& out) = 0;
    virtual bool FindShader(int instanceID, LoopShader& out) = 0;
    // Applies pass `pass` of subshader `subShader` of `shader` (the
    // material's own shader when null) with the material's values; the
    // channel bindings to draw with, or null when the pass cannot be set.
    virtual const ChannelBindings* SetPassWithShader(Material& material, int pass, Shader* shader,
                                                     int subShader) = 0;
};

// The installed implementation, or the engine's; null puts the engine's
// back. The caller keeps ownership.
LoopMaterials& GetLoopMaterials();
void SetLoopMaterials(LoopMaterials* materials);
