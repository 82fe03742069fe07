/*
 * Checks that animation curves can drive a renderer's material properties and its material slots.
 * An attribute path is parsed into a GenericBinding, bound to a renderer as a
 * GenericBindingTarget, and then read or written through the IAnimationBinding registered for that
 * binding type. Property curves write into the renderer's own property block, so shared materials
 * keep their values, while slot curves replace the material reference in the renderer itself. The
 * fixture supplies a device that accepts the test shader and keeps the shader and materials alive
 * until the renderers are done with them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Player/ModuleInterfaces/GenericBinding.h"
#include "Runtime/Camera/RendererAnimationBindings.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RendererPropertyBlock.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Camera/CameraTestEnvironment.h"
#include "Tests/Support/RecordingGfxDevice.h"

namespace CameraTests
{
namespace
{
// Takes every fixed-function pass, so the shader parses.
class FixedFunctionDevice : public RecordingGfxDevice
{
public:
    // Hands out the address of a member as an opaque, non-null handle. Nothing is allocated, so
    // DeleteCombinerSetup has nothing to free and just clears the caller's pointer.
    CombinerSetup* CreateCombinerSetup(int, const TextureStageCombiners*) override
    {
        return reinterpret_cast<CombinerSetup*>(&m_Setup);
    }
    void DeleteCombinerSetup(CombinerSetup*& setup) override { setup = nullptr; }

private:
    int m_Setup = 0;
};

class RendererBindingTest : public CameraTest
{
protected:
    void TearDown() override
    {
        // The base teardown runs first, so the assets are destroyed after it. They are kept as
        // instance IDs and looked up again, which skips an object that has already gone.
        CameraTest::TearDown();
        for (int id : m_Assets)
            if (Object* object = FindObjectForInstanceID(id))
                DestroyObjectImmediate(object);
    }
    // The shader is made on the first call and shared by later materials. Materials go to the
    // front of m_Assets and the shader stays at the back, so two calls leave second, first,
    // shader, and teardown destroys both materials before the shader they use.
    Material& MakeMaterial(const ColorRGBAf& color, float cutoff)
    {
        if (m_Shader == nullptr)
        {
            Object* object = Object::CreateObjectByClassID(ClassID::Shader, 0, kMemBaseObject, kCreateObjectDefault);
            object->Reset();
            m_Shader = static_cast<Shader*>(object);
            // _Offset is not set on any material, so it keeps the shader's default of zero; the
            // other two properties are overwritten for each material.
            m_Shader->SetScript("Shader \"Animated\" { Properties { _Color (\"Colour\", Color) = (1, 1, 1, 1) "
                                "_Cutoff (\"Cut-off\", Float) = 0.5 _Offset (\"Offset\", Vector) = (0, 0, 0, 0) } "
                                "SubShader { Pass { } } }");
            m_Assets.push_back(m_Shader->GetInstanceID());
        }
        Material* material = Material::CreateMaterial(m_Shader, 0);
        m_Assets.insert(m_Assets.begin(), material->GetInstanceID());
        material->SetColor(FastPropertyName("_Color"), color);
        material->SetFloat(FastPropertyName("_Cutoff"), cutoff);
        return *material;
    }
    // The binding comes from a lookup by type and is not owned here. It holds for any renderer;
    // what belongs to one curve lives in its GenericBindingTarget.
    static IAnimationBinding& Binding(int type)
    {
        IAnimationBinding* binding = GetCustomAnimationBinding(type);
        EXPECT_NE(nullptr, binding);
        return *binding;
    }
    // Parses and binds the attribute on the renderer; the value type or -1
    // when either step refuses it.
    static int Bind(int type, const char* attribute, bool reference, Renderer& renderer, GenericBindingTarget& target)
    {
        GenericBinding binding;
        if (!Binding(type).ParseAttribute(attribute, reference, binding))
            return -1;
        // Object and binding are filled in before BindTarget, which receives the same target, and
        // the later reads and writes need nothing but that target. The parsed binding is local and
        // ends with this call.
        target.object = &renderer;
        target.binding = &Binding(type);
        return Binding(type).BindTarget(renderer, binding, target);
    }

    // A fixture member outlives TearDown, so this device still exists while the shader and
    // materials are destroyed.
    FixedFunctionDevice m_Device;
    Shader* m_Shader = nullptr;
    std::vector<int> m_Assets;
};
} // namespace

TEST_F(RendererBindingTest, MaterialPropertyPathsParseIntoKindComponentAndName)
{
    struct Case
    {
        const char* attribute;
        bool reference;
        bool accepted;
        int kind, component;
    };
    // The suffix decides the kind: r, g, b, a select a colour and x, y, z, w a vector, each
    // counted 0 to 3, so "_Offset.z" is component 2. No suffix means a float with component 0. No
    // renderer or material takes part, so the text alone settles it. Refused are a suffix of more
    // than one letter, an unknown letter, an empty suffix or name, a reference curve and a wrong
    // prefix.
    const Case cases[] = {
        {"material._Color.a", false, true, kMaterialBindingColor, 3},
        {"material._Color.r", false, true, kMaterialBindingColor, 0},
        {"material._Offset.z", false, true, kMaterialBindingVector, 2},
        {"material._Offset.w", false, true, kMaterialBindingVector, 3},
        {"material._Cutoff", false, true, kMaterialBindingFloat, 0},
        {"material._Color.alpha", false, false, 0, 0},
        {"material._Color.q", false, false, 0, 0},
        {"material._Color.", false, false, 0, 0},
        {"material.", false, false, 0, 0},
        {"material._Cutoff", true, false, 0, 0},
        {"materials._Cutoff", false, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        GenericBinding binding;
        const bool accepted =
            Binding(kRendererMaterialPropertyBindingType).ParseAttribute(c.attribute, c.reference, binding);
        EXPECT_EQ(c.accepted, accepted) << c.attribute;
        // A refused path leaves no attribute worth decoding; the kind and component in those rows
        // are just fillers.
        if (!accepted || !c.accepted)
            continue;
        EXPECT_EQ(c.kind, MaterialBindingKindOf(binding.attribute)) << c.attribute;
        EXPECT_EQ(c.component, MaterialBindingComponent(binding.attribute)) << c.attribute;
    }
    GenericBinding color, alpha;
    ASSERT_TRUE(Binding(kRendererMaterialPropertyBindingType).ParseAttribute("material._Color.r", false, color));
    ASSERT_TRUE(Binding(kRendererMaterialPropertyBindingType).ParseAttribute("material._Color.a", false, alpha));
    // Channels of one colour differ in the component alone, so separate curves for r and a address
    // the same property.
    EXPECT_EQ(MaterialBindingProperty(color.attribute), MaterialBindingProperty(alpha.attribute)) << "one name hash";
}

TEST_F(RendererBindingTest, UnsetValuesReadTheFirstMaterialAndWritesStayWithTheRenderer)
{
    // The two materials differ in both properties, so a value read back tells which one it came
    // from: 0.5 and 0.3 are the first's, 1 and 0.9 the second's.
    Material& first = MakeMaterial(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), 0.3f);
    Material& second = MakeMaterial(ColorRGBAf(1, 1, 1, 1), 0.9f);
    MeshRenderer& renderer = MakeRenderer("Animated");
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(0, MaterialReference(first.GetInstanceID()));
    renderer.SetMaterial(1, MaterialReference(second.GetInstanceID()));

    GenericBindingTarget green, cutoff, offset;
    ASSERT_EQ(kFloatValueType, Bind(kRendererMaterialPropertyBindingType, "material._Color.g", false, renderer, green));
    ASSERT_EQ(kFloatValueType, Bind(kRendererMaterialPropertyBindingType, "material._Cutoff", false, renderer, cutoff));
    ASSERT_EQ(kFloatValueType, Bind(kRendererMaterialPropertyBindingType, "material._Offset.y", false, renderer, offset));
    IAnimationBinding& binding = Binding(kRendererMaterialPropertyBindingType);
    EXPECT_FLOAT_EQ(0.5f, binding.ReadFloat(green));
    EXPECT_FLOAT_EQ(0.3f, binding.ReadFloat(cutoff));
    // Binding and reading must not create a property block; a renderer nobody has written to has
    // none and reports hash 0.
    EXPECT_EQ(nullptr, renderer.GetCustomProperties());
    EXPECT_EQ(0u, renderer.GetCustomPropertiesHash());

    // The first write creates the block. From then on reads take the written value instead of the
    // material's, and _Offset.y goes from its default 0 to 2.
    binding.WriteFloat(green, 0.125f);
    binding.WriteFloat(cutoff, 0.75f);
    binding.WriteFloat(offset, 2.0f);
    EXPECT_FLOAT_EQ(0.125f, binding.ReadFloat(green));
    EXPECT_FLOAT_EQ(0.75f, binding.ReadFloat(cutoff));
    EXPECT_FLOAT_EQ(2.0f, binding.ReadFloat(offset));
    ASSERT_NE(nullptr, renderer.GetCustomProperties());
    EXPECT_NE(0u, renderer.GetCustomPropertiesHash());
    // Taken after all three writes, so the one change that follows, cutoff 0.75 to 0.5, has to
    // account for the new hash.
    const uint32_t hash = renderer.GetCustomPropertiesHash();
    binding.WriteFloat(cutoff, 0.5f);
    EXPECT_NE(hash, renderer.GetCustomPropertiesHash()) << "the hash follows the values";
    // The shared materials keep their values.
    EXPECT_FLOAT_EQ(0.5f, first.GetColor(FastPropertyName("_Color")).g);
    EXPECT_FLOAT_EQ(0.3f, first.GetFloat(FastPropertyName("_Cutoff")));
}

TEST_F(RendererBindingTest, MaterialSlotCurvesSetOnlySlotsTheRendererHas)
{
    Material& first = MakeMaterial(ColorRGBAf(1, 0, 0, 1), 0.1f);
    Material& second = MakeMaterial(ColorRGBAf(0, 1, 0, 1), 0.2f);
    Material& swapped = MakeMaterial(ColorRGBAf(0, 0, 1, 1), 0.3f);
    MeshRenderer& renderer = MakeRenderer("Swapping");
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(0, MaterialReference(first.GetInstanceID()));
    renderer.SetMaterial(1, MaterialReference(second.GetInstanceID()));
    IAnimationBinding& binding = Binding(kRendererMaterialSlotBindingType);

    GenericBindingTarget slot1, slot2;
    // The value type of a reference curve is the class ID of the object it holds. Slot 2 binds
    // although the renderer has slots 0 and 1 only: the range is checked on reading and writing,
    // not on binding.
    ASSERT_EQ(ClassID::Material, Bind(kRendererMaterialSlotBindingType, "m_Materials.Array.data[1]", true, renderer, slot1));
    ASSERT_EQ(ClassID::Material, Bind(kRendererMaterialSlotBindingType, "m_Materials.Array.data[2]", true, renderer, slot2));
    EXPECT_EQ(second.GetInstanceID(), binding.ReadObjectReference(slot1));
    // A slot beyond the end reads as instance ID 0, no object.
    EXPECT_EQ(0, binding.ReadObjectReference(slot2));
    binding.WriteObjectReference(slot1, swapped.GetInstanceID());
    // This write is dropped: it neither adds a third slot nor disturbs the existing ones, as the
    // count of 2 below shows.
    binding.WriteObjectReference(slot2, swapped.GetInstanceID());
    EXPECT_EQ(swapped.GetInstanceID(), renderer.GetMaterial(1).GetInstanceID());
    EXPECT_EQ(2, renderer.GetMaterialCount());
    EXPECT_EQ(first.GetInstanceID(), renderer.GetMaterial(0).GetInstanceID());

    GenericBindingTarget refused;
    // The index has to be digits closed by a bracket: a letter, nothing at all, a missing bracket
    // and another member of the array are turned down.
    for (const char* attribute : {"m_Materials.Array.data[x]", "m_Materials.Array.data[]", "m_Materials.Array.data[1",
                                  "m_Materials.Array.size"})
        EXPECT_EQ(-1, Bind(kRendererMaterialSlotBindingType, attribute, true, renderer, refused)) << attribute;
    // The path itself is valid here; the false flag alone gets it refused, the reverse of the
    // property binding, which turns reference curves down.
    EXPECT_EQ(-1, Bind(kRendererMaterialSlotBindingType, "m_Materials.Array.data[0]", false, renderer, refused))
        << "only object-reference curves bind material slots";
}
} // namespace CameraTests
