/*
 * Exercises materials against a small running shader runtime: defaults, colour space, renderer
 * instances, queues, keywords, pass setup, lookups by instance ID, copies and the stored byte
 * layout. The fixture starts the runtime, builds one shader and looks up its property names, and
 * the tests build materials on that. Two stores recur throughout: the saved properties, which are
 * written out with a material, and the property sheet, which is rebuilt from them and answers the
 * getters. Objects that a test creates without the fixture's Make functions are handed over with
 * Adopt or destroyed by the test itself.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GpuCaps.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Shaders/LoopMaterials.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Shaders/ShaderAssetSupport.h"

using namespace ShaderAssetTests;

namespace
{
// Declares one property of each kind the tests need: a colour, a ranged float, a texture and a
// plain vector. The numbers are exact in binary floating point, so the tests can compare defaults
// with EXPECT_EQ instead of a tolerance.
const char kColoured[] = "Shader \"Coloured\" { Properties { _Color (\"Colour\", Color) = (1, 0.5, 0.25, 1) "
                         "_Shininess (\"Shine\", Range(0, 1)) = 0.75 _MainTex (\"Base\", 2D) = \"white\" {} "
                         "_Offset (\"Offset\", Vector) = (1, 2, 3, 4) } "
                         "SubShader { Pass { Color [_Color] SetTexture [_MainTex] { combine texture * primary } } } }";

class Materials : public testing::Test
{
protected:
    void SetUp() override
    {
        // The runtime has to be started before the shader is made and before any name is looked
        // up.
        m_Assets.Start(kFixedErrorShader);
        m_Shader = &m_Assets.MakeShader(kColoured);
        // Names get their IDs anew each time the runtime starts.
        kColor = FastPropertyName("_Color");
        kShininess = FastPropertyName("_Shininess");
        kMainTex = FastPropertyName("_MainTex");
    }
    void TearDown() override { m_Assets.Stop(); }

    // Members are constructed in this order and destroyed in reverse, so the device exists before
    // the asset fixture and outlives it.
    AcceptingDevice m_Device;
    ShaderAssetFixture m_Assets;
    Shader* m_Shader = nullptr;
    FastPropertyName kColor, kShininess, kMainTex;
};

// Linear colour space while alive: the settings ask for it and the device
// reads and writes sRGB.
struct LinearColorSpace
{
    // Stores the old values before overwriting them. Both the setting and the capability are
    // changed, since the colour space in force depends on the two together.
    LinearColorSpace()
        : settings(*GetPlayerSettingsPtr()), storedSpace(settings.m_ActiveColorSpace),
          storedCaps(GetGpuCaps().hasSRGBReadWrite)
    {
        settings.m_ActiveColorSpace = 1;
        GetGpuCaps().hasSRGBReadWrite = true;
    }
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test in the
    // middle of the scope. Without it the linear setting would leak into later tests.
    ~LinearColorSpace()
    {
        settings.m_ActiveColorSpace = storedSpace;
        GetGpuCaps().hasSRGBReadWrite = storedCaps;
    }
    // Must stay declared before storedSpace: members are initialised in declaration order, and
    // storedSpace is read through this reference.
    PlayerSettings& settings;
    int storedSpace;
    bool storedCaps;
};

} // namespace

TEST_F(Materials, ANewMaterialTakesTheShadersDefaultsIntoItsSavedProperties)
{
    Material& material = m_Assets.MakeMaterial(m_Shader);
    EXPECT_STREQ("Coloured", material.GetName());
    const ArdynPropertySheet& saved = material.GetSavedProperties();
    // Presence is asserted first because at() throws on a missing key, which would hide the real
    // failure.
    ASSERT_EQ(1u, saved.m_Floats.count(kShininess));
    EXPECT_EQ(0.75f, saved.m_Floats.at(kShininess));
    // Colours and vectors alike; the texture's companions are not colours.
    ASSERT_EQ(2u, saved.m_Colors.size());
    EXPECT_EQ(ColorRGBAf(1, 0.5f, 0.25f, 1), saved.m_Colors.at(kColor));
    EXPECT_EQ(ColorRGBAf(1, 2, 3, 4), saved.m_Colors.at(FastPropertyName("_Offset")));
    ASSERT_EQ(1u, saved.m_TexEnvs.count(kMainTex));
    EXPECT_EQ(Vector2f(1, 1), saved.m_TexEnvs.at(kMainTex).m_Scale);
    EXPECT_EQ(Vector2f(0, 0), saved.m_TexEnvs.at(kMainTex).m_Offset);
    // The shader's default is the named texture "white", yet the saved reference stays empty:
    // instance ID 0 means no texture was assigned.
    EXPECT_EQ(0, saved.m_TexEnvs.at(kMainTex).m_Texture.GetInstanceID());
    EXPECT_EQ(0.75f, material.GetFloat(kShininess));
    EXPECT_EQ(Vector2f(1, 1), material.GetTextureScale(kMainTex));
    // A texture name the material does not know still answers with the neutral scale of (1, 1),
    // not with zeros.
    EXPECT_EQ(Vector2f(1, 1), material.GetTextureScale(FastPropertyName("_Absent")));
}

TEST_F(Materials, AnUndeclaredPropertyLivesInTheSheetUntilItIsRebuilt)
{
    Material& material = m_Assets.MakeMaterial(m_Shader);
    const FastPropertyName undeclared("_Undeclared");
    // SetFloat writes to the sheet in any case, but to the saved properties only where an entry
    // already exists. The undeclared name has none, so its 3.0 lives in the sheet alone.
    material.SetFloat(undeclared, 3.0f);
    EXPECT_EQ(3.0f, material.GetFloat(undeclared));
    EXPECT_TRUE(material.HasProperty(undeclared));
    EXPECT_EQ(0u, material.GetSavedProperties().m_Floats.count(undeclared));
    material.SetFloat(kShininess, 0.25f);
    EXPECT_EQ(0.25f, material.GetSavedProperties().m_Floats.at(kShininess));

    // The rebuild starts from the saved properties, so a value that was in the sheet alone is
    // lost, and reading it afterwards gives 0.
    material.BuildPropertySheet();
    EXPECT_EQ(0.0f, material.GetFloat(undeclared));
    EXPECT_FALSE(material.HasProperty(undeclared));
    // The saved value comes back into the sheet.
    EXPECT_EQ(0.25f, material.GetFloat(kShininess));
}

TEST_F(Materials, ALoadedMaterialGainsWhatItsShaderAddedSince)
{
    Material& written = m_Assets.MakeMaterial(m_Shader);
    // Emptying the saved maps imitates a material stored before its shader declared these
    // properties. The "_Stale" entry imitates the opposite case, a property that the shader does
    // not declare.
    written.GetSavedProperties().m_Floats.clear();
    written.GetSavedProperties().m_Colors.clear();
    written.GetSavedProperties().m_TexEnvs.clear();
    written.GetSavedProperties().m_Floats[FastPropertyName("_Stale")] = 9.0f;
    const std::vector<uint8_t> blob = WriteObject(written);

    // Created bare instead of through MakeMaterial, so that what the saved properties hold
    // afterwards comes from the blob and from OnLoaded.
    Object* object = Object::CreateObjectByClassID(ClassID::Material, 0, kMemBaseObject, kCreateObjectDefault);
    Material& loaded = *static_cast<Material*>(object);
    m_Assets.Adopt(loaded);
    ReadObject(blob, loaded);
    // Reading restores the stored maps as they were; the step after it adds the shader's defaults
    // for missing names and builds the sheet. Entries unknown to the shader are kept in the saved
    // maps, so 9.0 survives there.
    loaded.OnLoaded(0);
    const ArdynPropertySheet& saved = loaded.GetSavedProperties();
    EXPECT_EQ(0.75f, saved.m_Floats.at(kShininess));
    EXPECT_EQ(9.0f, saved.m_Floats.at(FastPropertyName("_Stale")));
    EXPECT_EQ(ColorRGBAf(1, 0.5f, 0.25f, 1), saved.m_Colors.at(kColor));
    EXPECT_EQ(Vector2f(1, 1), saved.m_TexEnvs.at(kMainTex).m_Scale);
    // The stale saved value never reaches the sheet.
    EXPECT_FALSE(loaded.HasProperty(FastPropertyName("_Stale")));
}

TEST_F(Materials, ColoursAreSavedAsAuthoredAndSheetedLinear)
{
    Material& material = m_Assets.MakeMaterial(m_Shader);
    const FastPropertyName offset("_Offset");
    {
        LinearColorSpace linear;
        // Checks that the helper really switched the runtime over; otherwise the conversions below
        // would fail for a misleading reason.
        ASSERT_EQ(1, GetActiveColorSpace());
        material.SetColor(kColor, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
        EXPECT_EQ(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), material.GetSavedProperties().m_Colors.at(kColor));
        const Vector4f* sheeted = material.GetPropertySheet()->FindVector(kColor);
        ASSERT_NE(nullptr, sheeted);
        // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214. The fourth
        // component is alpha, which is not gamma encoded and so stays exactly 0.5.
        EXPECT_NEAR(0.214f, sheeted->x, 0.001f);
        EXPECT_NEAR(0.214f, sheeted->y, 0.001f);
        EXPECT_NEAR(0.214f, sheeted->z, 0.001f);
        EXPECT_EQ(0.5f, sheeted->w);
        // GetColor undoes the conversion, so callers get back the authored 0.5 instead of the
        // sheet's 0.214. The round trip is inexact, hence the tolerance.
        const ColorRGBAf back = material.GetColor(kColor);
        for (float channel : {back.r, back.g, back.b, back.a})
            EXPECT_NEAR(0.5f, channel, 0.001f);

        // A component is converted like a channel; alpha never is.
        material.SetColorComponent(kColor, 1, 0.5f);
        // Component 3 is alpha: 0.25 goes unconverted into both the sheet and the saved colour.
        material.SetColorComponent(kColor, 3, 0.25f);
        EXPECT_NEAR(0.214f, material.GetPropertySheet()->FindVector(kColor)->y, 0.001f);
        EXPECT_EQ(0.25f, material.GetPropertySheet()->FindVector(kColor)->w);
        EXPECT_EQ(0.25f, material.GetSavedProperties().m_Colors.at(kColor).a);

        // Vectors are not colours.
        material.SetColor(offset, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
        // The shader declares _Offset as a Vector, so even SetColor leaves 0.5 as it is. The
        // declared type decides about conversion, not the setter used.
        EXPECT_EQ(0.5f, material.GetPropertySheet()->FindVector(offset)->x);

        // A rebuild converts the saved colour again.
        material.BuildPropertySheet();
        EXPECT_NEAR(0.214f, material.GetPropertySheet()->FindVector(kColor)->x, 0.001f);
    }
    // In gamma space the sheet holds the colour as saved.
    material.BuildPropertySheet();
    EXPECT_EQ(0.5f, material.GetPropertySheet()->FindVector(kColor)->x);
    // An unknown colour name reads as all zeros, alpha included.
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 0), material.GetColor(FastPropertyName("_NoColour")));
}

TEST_F(Materials, InstancesBelongToTheirRenderer)
{
    Material& shared = m_Assets.MakeMaterial(m_Shader);
    shared.SetCustomRenderQueue(2100);
    shared.SetShaderKeywords({"SOME_KEYWORD"});
    shared.SetFloat(kShininess, 0.5f);
    // A second material stands in for the renderer. GetInstantiated takes a plain object as the
    // owner, and the instance remembers it by instance ID.
    Object* renderer = Material::CreateMaterial(nullptr, 0);
    m_Assets.Adopt(*renderer);

    // Asking twice with the shared material makes two separate instances, because the shared one
    // belongs to no renderer. Reuse happens when the caller passes in the instance it got before,
    // as checked further down.
    Material* first = Material::GetInstantiated(&shared, renderer);
    m_Assets.Adopt(*first);
    Material* second = Material::GetInstantiated(&shared, renderer);
    m_Assets.Adopt(*second);
    EXPECT_NE(first, second);
    EXPECT_NE(&shared, first);
    EXPECT_STREQ("Coloured (Instance)", first->GetName());
    EXPECT_EQ(renderer->GetInstanceID(), first->GetOwnerRenderer());
    EXPECT_EQ(2100, first->GetRenderQueue());
    EXPECT_EQ(shared.GetShaderKeywordSet(), first->GetShaderKeywordSet());
    EXPECT_EQ(0.5f, first->GetFloat(kShininess));
    // The instance needs a sheet of its own that names the instance as owner; with a shared sheet,
    // the change at the end of the test would show through in the shared material.
    EXPECT_NE(shared.GetPropertySheet(), first->GetPropertySheet());
    EXPECT_EQ(first, first->GetPropertySheet()->GetOwner());
    // An instance already owned by this renderer is returned unchanged, so repeated calls do not
    // pile up copies.
    EXPECT_EQ(first, Material::GetInstantiated(first, renderer));
    // With no renderer, the shared material is its own.
    EXPECT_EQ(&shared, Material::GetInstantiated(&shared, nullptr));
    // Changing the instance leaves the shared material.
    first->SetFloat(kShininess, 0.1f);
    EXPECT_EQ(0.5f, shared.GetFloat(kShininess));
}

TEST_F(Materials, TheCustomQueueWinsOverTheShaders)
{
    Shader& transparent =
        m_Assets.MakeShader("Shader \"Queued\" { SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } } }");
    Material& material = m_Assets.MakeMaterial(&transparent);
    // The "Transparent" tag stands for queue 3000, which applies while no custom queue is set.
    EXPECT_EQ(3000, material.GetRenderQueue());
    material.SetCustomRenderQueue(2450);
    EXPECT_EQ(2450, material.GetRenderQueue());
    // -1 is the value for "no custom queue", so the shader's 3000 comes back.
    material.SetCustomRenderQueue(-1);
    EXPECT_EQ(3000, material.GetRenderQueue());
    EXPECT_EQ("Transparent", material.GetTag("Queue", false, "none"));
    // The third argument is the fallback for a tag that the shader does not carry.
    EXPECT_EQ("none", material.GetTag("RenderType", false, "none"));
}

TEST_F(Materials, OnlyKeywordsWithAnIndexSetBits)
{
    Material& material = m_Assets.MakeMaterial(m_Shader);
    std::vector<std::string> keywords;
    // Seventy names are more than the 64 bits of the mask can hold, so some are sure to get no
    // usable index.
    for (int i = 0; i < 70; ++i)
        keywords.push_back("MATERIAL_KEYWORD_" + std::to_string(i));
    material.SetShaderKeywords(keywords);
    ShaderKeywordSet expected;
    int indexed = 0;
    for (const std::string& keyword : keywords)
    {
        // The expected set comes from the same index lookup, since the number of free bits depends
        // on which keywords were registered earlier. For that reason the test bounds the count
        // instead of fixing it.
        const int index = GetShaderKeywordIndex(keyword.c_str());
        if (index < kMaxShaderKeywords)
        {
            expected.Enable(index);
            ++indexed;
        }
    }
    EXPECT_LT(indexed, 70);
    EXPECT_GT(indexed, 0);
    EXPECT_EQ(expected, material.GetShaderKeywordSet());
    // Counting the bits also proves that no two keywords were given the same index; a shared bit
    // would make the count smaller than indexed.
    EXPECT_EQ(size_t(indexed), std::bitset<64>(material.GetShaderKeywordSet().Mask()).count());
}

TEST_F(Materials, SetPassLeavesTheGlobalKeywordsAsItFoundThem)
{
    Material& material = m_Assets.MakeMaterial(m_Shader);
    material.SetShaderKeywords({"PASS_KEYWORD"});
    ShaderKeywordSet global;
    // A recognisable global state, one bit that the test sets directly, lets the comparisons after
    // SetPass notice both a lost bit and a leftover material keyword.
    global.Enable(3);
    GlobalShaderKeywords = global;
    EXPECT_NE(nullptr, material.SetPass(0, m_Shader->GetActiveSubShaderIndex()));
    EXPECT_EQ(global, GlobalShaderKeywords);
    // A pass that is not there applies nothing, and still restores them.
    EXPECT_EQ(nullptr, material.SetPass(5, 0));
    EXPECT_EQ(global, GlobalShaderKeywords);
    // The global set outlives the test, so the bit set above has to be cleared for the tests that
    // follow.
    GlobalShaderKeywords.Reset();
}

TEST_F(Materials, SettersMarkTheMaterialAndSetPassReleasesItsCaches)
{
    Material& material = m_Assets.MakeMaterial(m_Shader);
    // A first SetPass settles whatever mark the creation left, so the check after SetFloat sees
    // the effect of that setter alone.
    material.SetPass(0, 0);
    EXPECT_FALSE(material.GetPropertiesChanged());
    material.SetFloat(kShininess, 0.5f);
    EXPECT_TRUE(material.GetPropertiesChanged());
    material.SetPass(0, 0);
    EXPECT_FALSE(material.GetPropertiesChanged());
}

TEST_F(Materials, TheDefaultMaterialIsMadeFromDiffuseOnce)
{
    // Has to exist before GetDefault is first called, because the default material looks the
    // shader up by name at that moment and is then kept.
    Shader& diffuse = m_Assets.MakeShader("Shader \"Diffuse\" { SubShader { Pass { } } }");
    Material* material = Material::GetDefault();
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(material, Material::GetDefault());
    EXPECT_EQ(&diffuse, material->GetShader());
    EXPECT_EQ(13, material->GetHideFlags());
    // Destroying the kept default makes the next GetDefault build a new one, which this time finds
    // no "Diffuse".
    DestroyObjectImmediate(material);

    // Without "Diffuse" the error shader serves.
    GetScriptMapperPtr()->RemoveShader(diffuse.GetInstanceID());
    material = Material::GetDefault();
    m_Assets.Adopt(*material);
    EXPECT_EQ(m_Assets.ErrorShader(), material->GetShader());

    // A material whose shader is gone draws with the error shader.
    Material& orphan = m_Assets.MakeMaterial(&diffuse);
    // The fixture gives the shader up first because the test destroys it itself on the next line.
    m_Assets.Forget(diffuse);
    DestroyObjectImmediate(&diffuse);
    EXPECT_EQ(m_Assets.ErrorShader(), orphan.GetShader());
    EXPECT_EQ(1, orphan.GetPassCount());
}

TEST_F(Materials, TheRenderLoopsFindMaterialsAndShadersByInstanceID)
{
    LoopMaterials& loops = GetLoopMaterials();
    Material& material = m_Assets.MakeMaterial(m_Shader);
    material.SetCustomRenderQueue(3100);
    // Filled in by the lookup with the material, its ID and queue, and the shader with its runtime
    // form. The same variable is reused below, so the later -1 also shows that the earlier 3100 is
    // overwritten.
    LoopMaterial found;
    ASSERT_TRUE(loops.FindMaterial(material.GetInstanceID(), found));
    EXPECT_EQ(&material, found.material);
    EXPECT_EQ(material.GetInstanceID(), found.instanceID);
    EXPECT_EQ(3100, found.customRenderQueue);
    EXPECT_EQ(m_Shader, found.shader.shader);
    EXPECT_EQ(m_Shader->GetInstanceID(), found.shader.instanceID);
    EXPECT_EQ(m_Shader->GetRuntimeShader(), found.shader.form);

    // A shader is no material, nor a material a shader; 0 names nothing.
    LoopMaterial none;
    EXPECT_FALSE(loops.FindMaterial(m_Shader->GetInstanceID(), none));
    EXPECT_FALSE(loops.FindMaterial(0, none));
    LoopShader shader;
    EXPECT_FALSE(loops.FindShader(material.GetInstanceID(), shader));
    ASSERT_TRUE(loops.FindShader(m_Shader->GetInstanceID(), shader));
    EXPECT_EQ(m_Shader->GetRuntimeShader(), shader.form);

    // Applying a pass through the loops is the material's own.
    EXPECT_NE(nullptr, loops.SetPassWithShader(material, 0, nullptr, 0));
    EXPECT_EQ(nullptr, loops.SetPassWithShader(material, 1, nullptr, 0));
    EXPECT_EQ(nullptr, loops.SetPassWithShader(material, 0, m_Shader, 1));
    EXPECT_NE(nullptr, loops.SetPassWithShader(material, 0, m_Assets.ErrorShader(), 0));

    // A material without a shader draws with the error shader; an empty slot
    // with the hidden internal material, which has none.
    Material& bare = m_Assets.MakeMaterial(nullptr);
    ASSERT_TRUE(loops.FindMaterial(bare.GetInstanceID(), found));
    EXPECT_EQ(m_Assets.ErrorShader(), found.shader.shader);
    EXPECT_EQ(-1, found.customRenderQueue);
    ASSERT_TRUE(loops.GetHiddenInternalMaterial(found));
    EXPECT_EQ(GetHiddenInternalMaterial(), found.material);
    // The hidden material itself stores no shader, instance ID 0; the error shader is filled in by
    // the lookup, as it is for the bare material.
    EXPECT_EQ(0, GetHiddenInternalMaterial()->GetShaderInstanceID());
    EXPECT_EQ(m_Assets.ErrorShader(), found.shader.shader);
}

TEST_F(Materials, ACopyTakesTheSourcesNameShaderAndValuesOnly)
{
    Material& source = m_Assets.MakeMaterial(m_Shader);
    source.SetName("Source");
    source.SetFloat(kShininess, 0.5f);
    source.SetCustomRenderQueue(2100);
    // Name, shader and property values are carried over. The source's queue of 2100 is not, so the
    // copy reports -1.
    Material* copy = Material::CreateMaterialCopy(source, 0);
    m_Assets.Adopt(*copy);
    EXPECT_STREQ("Source", copy->GetName());
    EXPECT_EQ(m_Shader, copy->GetShader());
    EXPECT_EQ(0.5f, copy->GetFloat(kShininess));
    EXPECT_EQ(-1, copy->GetCustomRenderQueue());

    Material& other = m_Assets.MakeMaterial(m_Shader);
    other.CopyPropertiesFrom(source);
    EXPECT_EQ(0.5f, other.GetFloat(kShininess));
    EXPECT_EQ(-1, other.GetCustomRenderQueue());
    // Copying values must not carry over the sheet's owner, which would leave this material's
    // sheet pointing at the source.
    EXPECT_EQ(&other, other.GetPropertySheet()->GetOwner());
}

TEST_F(Materials, TheStoredFormFollowsTheFieldList)
{
    Material& material = m_Assets.MakeMaterial(m_Shader);
    material.SetName("M");
    material.SetCustomRenderQueue(2450);
    material.SetShaderKeywords({"AB"});
    ArdynPropertySheet& saved = material.GetSavedProperties();
    // One entry per map keeps the expected bytes independent of the order in which a map walks its
    // keys.
    saved.m_Colors.clear();
    saved.m_TexEnvs.clear();
    saved.m_Floats.clear();
    saved.m_Floats[kShininess] = 0.5f;
    saved.m_Colors[kColor] = ColorRGBAf(1, 0, 0, 1);
    ArdynTexEnv texEnv;
    texEnv.m_Scale = Vector2f(2, 3);
    texEnv.m_Offset = Vector2f(0.5f, 0.25f);
    saved.m_TexEnvs[kMainTex] = texEnv;

    std::vector<uint8_t> expected;
    // Writes the lowest byte first: 2450 is 0x0992 and becomes 92 09 00 00.
    auto word = [&](uint32_t value) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(uint8_t(value >> (8 * i)));
    };
    auto number = [&](float value) {
        uint32_t bits;
        // Copying the bytes is the well-defined way to get a float's bit pattern: 0.5 is
        // 0x3F000000, stored as 00 00 00 3F.
        std::memcpy(&bits, &value, 4);
        word(bits);
    };
    // A string is its length, its characters and zeros up to the next multiple of four. "_Color"
    // has six characters and gets two zeros, while "_MainTex" has eight and gets none. The length
    // leaves the padding out.
    auto text = [&](const std::string& value) {
        word(uint32_t(value.size()));
        expected.insert(expected.end(), value.begin(), value.end());
        while (expected.size() % 4 != 0)
            expected.push_back(0);
    };
    text("M");
    // An object reference takes two words, here the shader's instance ID and a zero. The empty
    // texture reference further down is two zero words.
    word(uint32_t(m_Shader->GetInstanceID()));
    word(0);
    word(1);
    text("AB");
    word(2450);
    // Each map is its entry count followed by name and value pairs. The order is textures, floats,
    // colours, whatever order the test filled them in; changing it would make materials already
    // stored unreadable.
    word(1);
    text("_MainTex");
    word(0);
    word(0);
    number(2);
    number(3);
    number(0.5f);
    number(0.25f);
    word(1);
    text("_Shininess");
    number(0.5f);
    word(1);
    text("_Color");
    for (float channel : {1.0f, 0.0f, 0.0f, 1.0f})
        number(channel);
    const std::vector<uint8_t> blob = WriteObject(material);
    EXPECT_EQ(expected, blob);

    // Read back into a fresh material.
    Object* object = Object::CreateObjectByClassID(ClassID::Material, 0, kMemBaseObject, kCreateObjectDefault);
    Material& loaded = *static_cast<Material*>(object);
    m_Assets.Adopt(loaded);
    ReadObject(blob, loaded);
    // The sheet is built at this step, so the getters below answer from the values that were read.
    loaded.OnLoaded(0);
    EXPECT_STREQ("M", loaded.GetName());
    EXPECT_EQ(m_Shader, loaded.GetShader());
    EXPECT_EQ(2450, loaded.GetRenderQueue());
    EXPECT_EQ(0.5f, loaded.GetFloat(kShininess));
    EXPECT_EQ(Vector2f(2, 3), loaded.GetTextureScale(kMainTex));
    EXPECT_EQ(std::vector<std::string>{"AB"}, loaded.GetShaderKeywords());
}
