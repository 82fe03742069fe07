/*
 * Lets a test feed the render loops shaders written as text. AddShader parses a text and keeps the
 * result, AddMaterial pairs a kept shader with a default sheet, and the loops then look both up by
 * integer ID and set passes through SetPassWithShader. The Material and Shader handles given out
 * are really addresses of the test structs, so they may only be cast back here and never used as
 * the engine's types. Shaders must be added before their materials, and the object must outlive
 * every handle taken from it.
 */
#pragma once

// Materials for tests of the render loops until the material class exists:
// each is a shader parsed from Quorvane text into its runtime form and a
// property sheet of that shader, and setting a pass applies the runtime
// pass with the sheet on the current device, as a material does. Installed
// as the loops' materials while alive. Header only; suites that use it
// link the rendering library.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/ParserRecords.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Quorvane.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConversion.h"
#include "Runtime/Shaders/ShaderParseErrors.h"

namespace TestSupport
{
class TestLoopMaterials : public LoopMaterials
{
public:
    struct TestShader
    {
        int id = 0;
        // Owned: the destructor deletes it under the kMemShader label.
        Quorvane::RuntimeShader* form = nullptr;
        // Filled in by BuildRuntimeShader and destroyed apart from the form, after it; may be
        // null.
        Quorvane::ParserShader* tree = nullptr;
    };
    struct TestMaterial
    {
        int id = 0;
        // Not owned. It stays valid as m_Shaders grows, because the vector moves only the
        // unique_ptrs and not the structs they point to.
        TestShader* shader = nullptr;
        Quorvane::PropertySheet* sheet = nullptr;
        int customQueue = -1;
    };

    TestLoopMaterials()
    {
        InitQuorvane();
        SetLoopMaterials(this);
    }
    // Uninstalls by setting null, not by restoring earlier materials, so two of these objects must
    // not overlap. The sheets are released before the shaders whose forms created them.
    ~TestLoopMaterials() override
    {
        SetLoopMaterials(nullptr);
        for (auto& material : m_Materials)
            if (material->sheet != nullptr)
                material->sheet->Release();
        for (auto& shader : m_Shaders)
        {
            if (shader->form != nullptr)
                ARDYN_DELETE(shader->form, kMemShader);
            if (shader->tree != nullptr)
                DestroyParserShader(shader->tree);
        }
    }

    // The shader's ID, or 0 when the text does not give a runnable shader
    // (the first parse message goes to lastError).
    int AddShader(const std::string& text)
    {
        auto shader = std::make_unique<TestShader>();
        ShaderParseErrors errors;
        shader->form = BuildRuntimeShader(text.data(), text.size(), Quorvane::ShaderLookup(), shader->tree, errors,
                                          GetGfxDevice().GetRenderer());
        // Set whenever there are parse messages, even if a form was built, and not cleared by a
        // later success; the returned ID tells whether the shader is usable.
        if (!errors.GetErrors().empty())
            lastError = errors.GetErrors().begin()->message;
        if (shader->form == nullptr)
            return 0;
        shader->form->SelectSubShaders();
        shader->id = NextID();
        m_Shaders.push_back(std::move(shader));
        return m_Shaders.back()->id;
    }

    // Gives 0 for an unknown shader ID. A failed AddShader also gives 0, which no shader has, so
    // its result can be passed straight on.
    int AddMaterial(int shaderID, int customQueue = -1)
    {
        TestShader* shader = FindTestShader(shaderID);
        if (shader == nullptr)
            return 0;
        auto material = std::make_unique<TestMaterial>();
        material->id = NextID();
        material->shader = shader;
        material->sheet = shader->form->CreateDefaultSheet();
        material->customQueue = customQueue;
        m_Materials.push_back(std::move(material));
        return m_Materials.back()->id;
    }

    // The ID must come from a successful AddMaterial: the lookup result is dereferenced without a
    // check.
    Quorvane::PropertySheet& Sheet(int materialID) { return *FindTestMaterial(materialID)->sheet; }
    void SetHiddenInternalMaterial(int materialID) { m_HiddenInternal = materialID; }

    bool FindMaterial(int instanceID, LoopMaterial& out) override
    {
        TestMaterial* material = FindTestMaterial(instanceID);
        if (material == nullptr)
            return false;
        out.material = reinterpret_cast<Material*>(material);
        out.instanceID = material->id;
        out.customRenderQueue = material->customQueue;
        Describe(*material->shader, out.shader);
        return true;
    }
    bool GetHiddenInternalMaterial(LoopMaterial& out) override
    {
        // An ID of 0 means that none was set.
        return m_HiddenInternal != 0 && FindMaterial(m_HiddenInternal, out);
    }
    bool FindShader(int instanceID, LoopShader& out) override
    {
        TestShader* shader = FindTestShader(instanceID);
        if (shader == nullptr)
            return false;
        Describe(*shader, out);
        return true;
    }
    const ChannelBindings* SetPassWithShader(Material& handle, int pass, Shader* shaderHandle, int subShader) override
    {
        TestMaterial& material = reinterpret_cast<TestMaterial&>(handle);
        // A shader handle replaces the material's own shader for this pass, while the values still
        // come from the material's sheet.
        TestShader* shader = shaderHandle != nullptr ? reinterpret_cast<TestShader*>(shaderHandle) : material.shader;
        // Logged before the checks below, so a pass that is refused with null appears too. Pass 1
        // of subshader 0 for material 90004 reads "90004 0/1".
        passLog.push_back(std::to_string(material.id) + " " + std::to_string(subShader) + "/" + std::to_string(pass));
        if (subShader < 0 || subShader >= shader->form->GetSubShaderCount())
            return nullptr;
        Quorvane::SubShader& sub = shader->form->GetSubShader(subShader);
        if (pass < 0 || pass >= sub.GetPassCount())
            return nullptr;
        Quorvane::Pass& runtimePass = *sub.GetPass(pass);
        if (!runtimePass.IsSupported(*material.sheet))
            return nullptr;
        return runtimePass.ApplyPass(0, *material.sheet);
    }

    // "<material id> <subshader>/<pass>" for every pass the loops set.
    std::vector<std::string> passLog;
    std::string lastError;

private:
    // Shaders and materials draw from one sequence, so no ID names both: a first shader gets 90002
    // and a material added next 90004.
    int NextID() { return m_NextID += 2; }
    static void Describe(TestShader& shader, LoopShader& out)
    {
        out.shader = reinterpret_cast<Shader*>(&shader);
        out.instanceID = shader.id;
        out.form = shader.form;
    }
    TestShader* FindTestShader(int id)
    {
        for (auto& shader : m_Shaders)
            if (shader->id == id)
                return shader.get();
        return nullptr;
    }
    TestMaterial* FindTestMaterial(int id)
    {
        for (auto& material : m_Materials)
            if (material->id == id)
                return material.get();
        return nullptr;
    }

    std::vector<std::unique_ptr<TestShader>> m_Shaders;
    std::vector<std::unique_ptr<TestMaterial>> m_Materials;
    int m_HiddenInternal = 0;
    int m_NextID = 90000;
};
} // namespace TestSupport
