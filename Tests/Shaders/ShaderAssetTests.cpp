/*
 * Follows shader assets through their life: parsing, lookup by name, fallbacks and dependencies,
 * the stored bytes, unloading, reloading and parsing on demand. Each test begins with a fresh
 * shader runtime and the magenta error shader, and makes its shaders and materials through the
 * fixture, which destroys them afterwards. A test that creates an object by hand passes it to
 * Adopt, and one that destroys an object by hand calls Forget first. Shaders that others refer to
 * by name are made first, except where the test is about a name that is not there yet.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Shaders/ShaderAssetSupport.h"
#include "Tests/Support/EngineLogCapture.h"

using namespace ShaderAssetTests;

namespace
{
class ShaderAssets : public testing::Test
{
protected:
    void SetUp() override { m_Assets.Start(kFixedErrorShader); }
    void TearDown() override { m_Assets.Stop(); }

    // As a member it exists before SetUp and outlives TearDown, so there is a device during both
    // Start and Stop.
    AcceptingDevice m_Device;
    ShaderAssetFixture m_Assets;
};

const char kPlain[] = "Shader \"Plain\" { SubShader { Pass { Color (0, 1, 0, 1) } } }";
} // namespace

TEST_F(ShaderAssets, AParsedShaderTakesItsNameAndOwnsItsForm)
{
    Shader& shader = m_Assets.MakeShader(kPlain);
    EXPECT_STREQ("Plain", shader.GetName());
    EXPECT_TRUE(shader.IsSupported());
    EXPECT_TRUE(shader.OwnsRuntimeShader());
    EXPECT_NE(Shader::GetErrorShaderRuntime(), shader.GetRuntimeShader());
    // The error shader uses the shared form that GetErrorShaderRuntime returns and does not count
    // as its owner, unlike an ordinary parsed shader.
    EXPECT_FALSE(m_Assets.ErrorShader()->OwnsRuntimeShader());
    EXPECT_STREQ("Hidden/Internal-ErrorShader", m_Assets.ErrorShader()->GetName());
}

TEST_F(ShaderAssets, UnusableShadersReportAndDrawWithTheErrorShader)
{
    // Each console string must turn up exactly once; a null logged means that no message about
    // valid subshaders may appear.
    struct Case
    {
        const char* text;
        std::vector<std::string> console;
        const char* logged;
    };
    const Case cases[] = {
        // Does not parse, and the log says why.
        {"Shader \"Broken\" { SubShader { Pass { ZTest Sideways } } }",
         {"WARNING: Shader ", "Unsupported: 'Broken' - Setting to default shader.\n"},
         "Shader error in 'Broken': "},
        // No subshader survives: the shader is not built.
        {"Shader \"Lonely\" { SubShader { UsePass \"Missing/PASS\" } }",
         {"WARNING: Shader ", "Unsupported: 'Lonely' - Setting to default shader.\n"},
         nullptr},
        // ... and with fallback off it comes back empty.
        {"Shader \"Empty\" { SubShader { UsePass \"Missing/PASS\" } Fallback Off }",
         {"ERROR: Shader ", "Empty - Has No SubShaders - Setting to default shader.\n"},
         "No valid subshaders in 'Empty'.shader"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so messages from the case before are not counted.
        EngineLogCapture log;
        Shader& shader = m_Assets.MakeShader(c.text);
        EXPECT_FALSE(shader.IsSupported()) << c.text;
        EXPECT_EQ(Shader::GetErrorShaderRuntime(), shader.GetRuntimeShader()) << c.text;
        for (const std::string& line : c.console)
            EXPECT_EQ(1, log.ConsoleCount(line)) << c.text << " lacks " << line;
        if (c.logged != nullptr)
        {
            ASSERT_EQ(1, log.Count(c.logged)) << c.text;
            for (const EngineLogCapture::Entry& entry : log.GetEntries())
            {
                if (entry.message == c.logged)
                {
                    EXPECT_EQ(shader.GetInstanceID(), entry.contextInstanceID);
                }
            }
        }
        else
        {
            EXPECT_EQ(0, log.Count("No valid subshaders")) << c.text;
        }


        // Its material draws with the error shader's pass.
        Material& material = m_Assets.MakeMaterial(&shader);
        // One pass, because the error shader's text has a single subshader with a single pass.
        EXPECT_EQ(1, material.GetPassCount());
        EXPECT_NE(nullptr, material.GetPropertySheet());
    }
}

TEST_F(ShaderAssets, TheScriptMapperAnswersNamesAliasesAndTheLaterOfTwo)
{
    ScriptMapper& mapper = *GetScriptMapperPtr();
    Shader& transparent = m_Assets.MakeShader("Shader \"Transparent/Diffuse\" { SubShader { Pass { } } }");
    Shader& diffuse = m_Assets.MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    // No shader has this name yet, so the old name leads to its newer counterpart,
    // Transparent/Diffuse.
    EXPECT_EQ(&transparent, mapper.FindShader("Alpha/Diffuse"));
    // A leading space is forgiven, but the next two lookups show that a trailing space and a
    // different case are not.
    EXPECT_EQ(&diffuse, mapper.FindShader(" Diffuse"));
    EXPECT_EQ(nullptr, mapper.FindShader("Diffuse "));
    EXPECT_EQ(nullptr, mapper.FindShader("diffuse"));

    // Registered under exactly that name, the old name is the shader's own.
    Shader& oldAlpha = m_Assets.MakeShader("Shader \"Alpha/Diffuse\" { SubShader { Pass { } } }");
    // An exact match beats the alias: the same lookup gave the transparent shader before this one
    // was registered.
    EXPECT_EQ(&oldAlpha, mapper.FindShader("Alpha/Diffuse"));
    Shader& trailing = m_Assets.MakeShader("Shader \"Diffuse \" { SubShader { Pass { } } }");
    EXPECT_EQ(&trailing, mapper.FindShader("Diffuse "));

    // Two of one name: the later in map order, unless it is hidden and not
    // saved (hide flags 13).
    Shader& second = m_Assets.MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    EXPECT_EQ(&second, mapper.FindShader("Diffuse"));
    second.SetHideFlags(13);
    EXPECT_EQ(&diffuse, mapper.FindShader("Diffuse"));
    // 13 is 8 + 4 + 1 and 5 is 4 + 1, so without the 8 the shader wins again: the two lower bits
    // alone do not make the mapper pass it over.
    second.SetHideFlags(5);
    EXPECT_EQ(&second, mapper.FindShader("Diffuse"));

    // A registered shader that is gone is skipped.
    const int gone = second.GetInstanceID();
    // Comes before the destruction because Forget reads the ID from the live object. The mapper is
    // left alone on purpose, so that the next lookup meets a stale entry.
    m_Assets.Forget(second);
    DestroyObjectImmediate(&second);
    EXPECT_EQ(&diffuse, mapper.FindShader("Diffuse"));
    // Stop no longer knows this ID, so its mapper entry has to be removed here.
    mapper.RemoveShader(gone);
}

TEST_F(ShaderAssets, TheScriptMapperRebuildsItsNamesFromItsStoredMap)
{
    ScriptMapper& mapper = *GetScriptMapperPtr();
    Shader& a = m_Assets.MakeShader("Shader \"Stored/A\" { SubShader { Pass { } } }");
    Shader& b = m_Assets.MakeShader("Shader \"Stored/B\" { SubShader { Pass { } } }");
    // Written while both shaders are registered; the removals that follow empty the live mapper of
    // them but not the blob.
    const std::vector<uint8_t> blob = WriteObject(mapper);
    mapper.RemoveShader(a.GetInstanceID());
    mapper.RemoveShader(b.GetInstanceID());
    EXPECT_EQ(nullptr, mapper.FindShader("Stored/A"));
    // Only the registrations were removed, not the shaders, so the IDs in the blob still lead to
    // live objects.
    ReadObject(blob, mapper);
    EXPECT_EQ(&a, mapper.FindShader("Stored/A"));
    EXPECT_EQ(&b, mapper.FindShader("Stored/B"));
    EXPECT_TRUE(mapper.IsReferenceLeaf());
}

TEST_F(ShaderAssets, FallbacksAndDependenciesAreFoundAndRemembered)
{
    // Has to be registered before the next shader is parsed, which looks it up by name.
    Shader& base = m_Assets.MakeShader("Shader \"Base\" { SubShader { Pass { Name \"MAIN\" } } }");
    Shader& user = m_Assets.MakeShader("Shader \"User\" { Dependency \"Extra\" = \"Base\" SubShader { UsePass "
                                       "\"Base/MAIN\" } Fallback \"Base\" }");
    ASSERT_TRUE(user.IsSupported());
    // The used pass and the fallback's subshader.
    EXPECT_EQ(2, user.GetRuntimeShader()->GetSubShaderCount());
    // Base is named three times, as dependency, used pass and fallback, yet it is listed once.
    ASSERT_EQ(1u, user.GetDependencies().size());
    EXPECT_EQ(base.GetInstanceID(), user.GetDependencies()[0].GetInstanceID());
    EXPECT_EQ(&base, user.GetDependency("Extra"));
    EXPECT_EQ(nullptr, user.GetDependency("Nothing"));

    // Baked: answered from the list alone, aliases included.
    Shader::Dependencies list = user.GetDependencies();
    EXPECT_EQ(&base, Shader::FindShaderForDependency("Base", list, true));
    EXPECT_EQ(nullptr, Shader::FindShaderForDependency("Plain", list, true));
    Shader::Dependencies empty;
    // Base is registered in the mapper, so a null here shows that a baked lookup does not turn to
    // it.
    EXPECT_EQ(nullptr, Shader::FindShaderForDependency("Base", empty, true));
    // Left unregistered, so only the list can lead to it.
    Shader& transparent = m_Assets.MakeShader("Shader \"Transparent/VertexLit\" { SubShader { Pass { } } }", false);
    list.push_back(PPtr<Shader>::FromInstanceID(transparent.GetInstanceID()));
    EXPECT_EQ(&transparent, Shader::FindShaderForDependency("Alpha/VertexLit", list, true));
    // Not registered anywhere, so the mapper does not know it.
    EXPECT_EQ(nullptr, Shader::FindShaderForDependency("Transparent/VertexLit", empty, false));
}

TEST_F(ShaderAssets, TheStoredFormAndTheClone)
{
    // Registered first, so that the fallback below resolves and becomes the one dependency.
    Shader& base = m_Assets.MakeShader(kPlain);
    Shader& shader = m_Assets.MakeShader("Shader \"S\" { SubShader { Pass { } } Fallback \"Plain\" }");
    ASSERT_EQ(1u, shader.GetDependencies().size());
    EXPECT_FALSE(shader.GetShaderIsBaked());

    // Made from the field list: name, script, path, one dependency, and
    // the baked flag written as true.
    std::vector<uint8_t> expected;
    // Lowest byte first: word(1) appends 1, 0, 0, 0.
    auto word = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(uint8_t(value >> (8 * i)));
    };
    // A length word, the characters, then zeros up to a multiple of four. Five characters take 4 +
    // 5 + 3 = 12 bytes and an empty string takes 4. Padding by the total size works because each
    // field starts on such a boundary.
    auto text = [&](const std::string& value) {
        word(uint32_t(value.size()));
        expected.insert(expected.end(), value.begin(), value.end());
        while (expected.size() % 4 != 0)
            expected.push_back(0);
    };
    // The name is stored empty even though GetName gives S, so the clone must get its name from
    // the script.
    text("");
    text(shader.GetScript());
    text("");
    word(1);
    // A reference takes two words, the instance ID and then a zero.
    word(uint32_t(base.GetInstanceID()));
    word(0);
    // One byte for the flag and three of padding. It is 1 although the shader in memory is not
    // baked.
    expected.insert(expected.end(), {1, 0, 0, 0});
    const std::vector<uint8_t> blob = WriteObject(shader);
    EXPECT_EQ(expected, blob);

    Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
    Shader& clone = *static_cast<Shader*>(object);
    // Made without the fixture, so its ID is handed over for Stop to destroy it.
    m_Assets.Adopt(clone);
    ReadObject(blob, clone);
    // ReadObject brings in the stored fields; the parsed name and the runtime form are checked
    // only after this call.
    clone.OnLoaded(0);
    EXPECT_TRUE(clone.GetShaderIsBaked());
    EXPECT_STREQ("S", clone.GetName());
    ASSERT_EQ(1u, clone.GetDependencies().size());
    EXPECT_EQ(base.GetInstanceID(), clone.GetDependencies()[0].GetInstanceID());
    // Its own subshader plus the one from Plain.
    EXPECT_EQ(2, clone.GetRuntimeShader()->GetSubShaderCount());
}

TEST_F(ShaderAssets, PendingShadersAreReplacedAndMaterialsDropTheirCaches)
{
    struct CountedObject : ThreadSharedObject
    {
        void DeleteThis() override { delete this; }
    };
    Shader& shader = m_Assets.MakeShader(kPlain);
    Material& material = m_Assets.MakeMaterial(&shader);
    CountedObject* cached = new CountedObject;
    // Two references from here on: one passes to the material's cache, the other stays with the
    // test so that the count can still be read after the cache lets go.
    cached->AddRef();
    material.AddPerPassCacheEntry(cached);

    // Nothing queued: nothing changes.
    ASSERT_EQ(0u, Shader::GetPendingUnloadCount());
    Shader::UnloadPendingShaders();
    EXPECT_EQ(1u, material.GetPerPassCacheSize());
    EXPECT_EQ(2, cached->GetRefCount());
    EXPECT_TRUE(shader.IsSupported());

    Shader::QueueForUnload(&shader);
    Shader::QueueForUnload(m_Assets.ErrorShader());
    EXPECT_EQ(2u, Shader::GetPendingUnloadCount());
    Shader::UnloadPendingShaders();
    EXPECT_EQ(0u, Shader::GetPendingUnloadCount());
    EXPECT_FALSE(shader.IsSupported());
    // This pass belonged to the form that was replaced, so it must not be kept.
    EXPECT_EQ(nullptr, shader.GetShadowCasterPass());
    EXPECT_EQ(0u, material.GetPerPassCacheSize());
    // The cache gave up its reference and only the test's own is left.
    EXPECT_EQ(1, cached->GetRefCount());
    // The error shader keeps the form everyone falls back to.
    EXPECT_NE(nullptr, Shader::GetErrorShaderRuntime());
    EXPECT_EQ(Shader::GetErrorShaderRuntime(), m_Assets.ErrorShader()->GetRuntimeShader());
    // The last reference, so the object deletes itself here.
    cached->Release();
}

TEST_F(ShaderAssets, AReloadReparsesEveryShaderThroughAFallbackCycle)
{
    // A falls back to B and B to A: A is parsed before B exists.
    Shader& a = m_Assets.MakeShader("Shader \"Cycle/A\" { SubShader { Pass { Color (1, 0, 0, 1) } } Fallback "
                                    "\"Cycle/B\" }");
    Shader& b = m_Assets.MakeShader("Shader \"Cycle/B\" { SubShader { Pass { Color (0, 0, 1, 1) } } Fallback "
                                    "\"Cycle/A\" }");
    Shader& plain = m_Assets.MakeShader(kPlain);
    Material& material = m_Assets.MakeMaterial(&a);
    // B was unknown when A was parsed, so A has only its own subshader. B found A and has two.
    EXPECT_EQ(1, a.GetRuntimeShader()->GetSubShaderCount());
    EXPECT_EQ(2, b.GetRuntimeShader()->GetSubShaderCount());

    // Starts after the shaders are made, so only messages from the reload are counted.
    EngineLogCapture log;
    Shader::ReloadAllShaders();
    EXPECT_GE(log.Count("fallback cycle ends with the error shader"), 1);
    for (Shader* shader : {&a, &b, &plain})
    {
        EXPECT_TRUE(shader->IsSupported()) << shader->GetName();
        EXPECT_FALSE(shader->GetNeedsParsing()) << shader->GetName();
    }
    // Each now has the other's subshaders after its own.
    EXPECT_GE(a.GetRuntimeShader()->GetSubShaderCount(), 2);
    EXPECT_GE(b.GetRuntimeShader()->GetSubShaderCount(), 2);
    EXPECT_EQ(Shader::GetErrorShaderRuntime(), m_Assets.ErrorShader()->GetRuntimeShader());
    // The reload replaced the form this material was made with, and it must still be able to
    // supply a sheet.
    EXPECT_NE(nullptr, material.GetPropertySheet());
}

TEST_F(ShaderAssets, AShaderMarkedOnTheLoadingThreadParsesOnDemand)
{
    Shader& broken = m_Assets.MakeShader("Shader \"Later\" { SubShader { Pass { ZTest Sideways } } }");
    // The text failed to parse, so the shader has no form of its own and gets marked: it gives up
    // the error form and waits for parsing.
    broken.ThreadAwake();
    EXPECT_EQ(nullptr, broken.GetRuntimeShader());
    EXPECT_TRUE(broken.GetNeedsParsing());
    broken.SetScriptTextDirect("Shader \"Later\" { SubShader { Pass { } } }");
    // Parses the text set just above. The old text could not have made the shader supported.
    broken.ParseIfNeeded();
    EXPECT_FALSE(broken.GetNeedsParsing());
    EXPECT_TRUE(broken.IsSupported());
    // A shader with its own form is not marked.
    broken.ThreadAwake();
    EXPECT_FALSE(broken.GetNeedsParsing());
}
