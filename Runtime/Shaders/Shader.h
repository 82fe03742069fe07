#pragma once

// A shader asset: Quorvane source text (its "m_Script") and the runtime form
// built from it when it loads. A shader that cannot run here draws with the
// error shader ("Internal-ErrorShader.shader") instead, so nothing ever stops
// drawing for a broken shader.

#include <string>
#include <vector>

#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/PPtr.h"

namespace Quorvane
{
class RuntimeShader;
class Pass;
class PropertySheet;
} // namespace Quorvane
class ChannelBindings;

class Shader : public TextAsset
{
    DECLARE_OBJECT_CLASS(Shader, TextAsset)

public:
    typedef std::vector<PPtr<Shader>> Dependencies;

    Shader(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    bool ReleaseNativeResources() override;
    void OnLoaded(int mode) override;
    // A shader read on the loading thread that still draws with the error
    // shader is parsed again on first use.
    void ThreadAwake() override;
    // The name in the source's Shader block.
    const char* GetName() const override { return m_ParsedName.c_str(); }
    // Stores and parses the text; false when the shader ends up drawing with
    // the error shader.
    bool SetScript(const std::string& text) override;

    // Builds the runtime form from the text (see the class comment).
    bool Parse(const std::string& text);
    void ParseIfNeeded();
    void FindShadowPasses();

    Quorvane::RuntimeShader* GetRuntimeShader() const { return m_Shader; }
    // Whether the runtime form is this shader's own (not the error shader's).
    bool OwnsRuntimeShader() const;
    bool IsSupported() const;
    int FindSubShaderWithTag(int tag, int value) const;
    int GetActiveSubShaderIndex() const;
    const ChannelBindings* ApplyPass(int subShader, int pass, uint32_t stateHash,
                                     const Quorvane::PropertySheet& sheet);
    Quorvane::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    Quorvane::Pass* GetShadowCollectorPass() const { return m_ShadowCollectorPass; }
    Quorvane::Pass* GetShadowCasterPass(int subShader) const;
    Quorvane::Pass* GetShadowCollectorPass(int subShader) const;
    Shader* GetDependency(const std::string& name);

    Dependencies& GetDependencies() { return m_Dependencies; }
    bool GetShaderIsBaked() const { return m_ShaderIsBaked; }
    void SetShaderIsBaked(bool baked) { m_ShaderIsBaked = baked; }
    bool GetNeedsParsing() const { return m_NeedsParsing; }

    // The built-in error shader, found once; null when the resources lack it.
    static Shader* GetErrorShader();
    static Quorvane::RuntimeShader* GetErrorShaderRuntime();
    // Forgets the error shader and frees its runtime form; the runtime's
    // tables (the global properties among them) stay.
    static void ReleaseErrorShader();
    // The shader of a dependency name: from the list alone when baked, else
    // through the ScriptMapper (and then appended to the list).
    static Shader* FindShaderForDependency(const std::string& name, Dependencies& list, bool baked);
    // Shaders whose passes could not run are replaced by the error shader at
    // the end of the frame.
    static void QueueForUnload(Shader* shader);
    static void UnloadPendingShaders();
    static void UnloadAllShaders();
    static void ReparseAllShaders();
    static void ReloadAllShaders();
    // The number of shaders waiting in the unload queue.
    static size_t GetPendingUnloadCount();

protected:
    ~Shader() override;

private:
    // Parses the error shader again into a new form and moves every shader
    // drawing with the old one over to it.
    static void RebuildErrorShader();

    void DestroyOwnedRuntimeShader();

    Quorvane::RuntimeShader* m_Shader = nullptr;
    Quorvane::Pass* m_ShadowCasterPass = nullptr;
    Quorvane::Pass* m_ShadowCollectorPass = nullptr;
    std::string m_ParsedName;
    Dependencies m_Dependencies;
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;
};

// The shader of an instance ID, or null when nothing of class Shader lives
// or loads under it.
Shader* ResolveShaderID(int instanceID);
