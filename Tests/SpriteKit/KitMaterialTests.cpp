// Kit collections with real materials: built at run time from a texture or
// an atlas text, instancing their materials, and decoding their stored images
// into textures of their own that the material copies draw.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Object.h"
#include "Tests/SpriteKit/KitCase.h"
#include "Tests/Support/CombiningGfxDevice.h"
#include "Tests/Support/RegisteredShader.h"

namespace
{
// A 3 x 2 PNG of opaque red texels.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x9d, 0x74, 0x66, 0x1a, 0x00, 0x00, 0x00, 0x11, 0x49,
    0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x86, 0x19, 0x90, 0x39, 0x00, 0x9b, 0x7e, 0x0b,
    0xf5, 0x72, 0xb0, 0xb9, 0x3c, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Makes a text asset whose content may be arbitrary bytes, since a std::string carries its length
// and keeps embedded zeros. The caller owns the asset and has to destroy it, as TearDown does.
TextAsset* NewBytes(const char* name, const std::string& bytes)
{
    TextAsset* asset = static_cast<TextAsset*>(
        Object::CreateObjectByClassID(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    asset->SetName(name);
    asset->SetScriptTextDirect(bytes);
    return asset;
}

// The kit's run-time shader (a fixed-function pass with a main texture)
// registered by name, and the text assets "kit image" (a 3 x 2 PNG) and
// "kit junk". Every material is gone before the shader, and both before the
// device.
class KitMaterials : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order of declaration, after TearDown: opaqueShader, shader,
    // then the device. Moving the device below the shaders would take it away while they still
    // exist.
    CombiningGfxDevice device;
    RegisteredShader shader{"Shader \"lumo/Sprite Runtime\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} "
                            "} SubShader { Pass { Color (1, 1, 1, 1) } } }"};
    // Besides its name, this shader differs from the first only in the RenderType tag; the pass is
    // the same.
    RegisteredShader opaqueShader{"Shader \"lumo/Sprite Runtime Opaque\" { Properties { _MainTex (\"Base\", 2D) = "
                                  "\"white\" {} } SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { Color (1, 1, 1, 1) } } }"};

    // A failed ASSERT_TRUE returns at once, so no assets are made and gtest skips the test body,
    // but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(shader.Parsed());
        ASSERT_TRUE(opaqueShader.Parsed());
        // The length is passed because the PNG holds zero bytes: built from the pointer alone, the
        // string would stop at the first zero and keep only 8 bytes.
        image = NewBytes("kit image", std::string(reinterpret_cast<const char*>(kPng), sizeof(kPng)));
        junk = NewBytes("kit junk", "not an image");
    }
    // Runs before the members' destructors, so the assets go while the shaders and the device are
    // still there.
    void TearDown() override
    {
        DestroyObjectImmediate(image);
        DestroyObjectImmediate(junk);
    }

    TextAsset* image = nullptr;
    TextAsset* junk = nullptr;
};

TEST_F(KitMaterials, BuildFromTextureMakesOneMaterialAndAQuadPerRegion)
{
    EXPECT_EQ(RunKitCase("RuntimeCollectionCases", "BuildFromTextureMakesOneMaterialAndAQuadPerRegion"), "");
}

TEST_F(KitMaterials, CreateFromAtlasTextReadsEveryEntry)
{
    EXPECT_EQ(RunKitCase("RuntimeCollectionCases", "CreateFromAtlasTextReadsEveryEntry"), "");
}

TEST_F(KitMaterials, OpaqueSpritesDrawWithoutBlendingUntilTheyAreTinted)
{
    EXPECT_EQ(RunKitCase("RuntimeCollectionCases", "OpaqueSpritesDrawWithoutBlendingUntilTheyAreTinted"),
              "");
}

TEST_F(KitMaterials, AQuadCutToPartsDrawsThemWithTheQuadsTextureCoordinates)
{
    EXPECT_EQ(RunKitCase("RuntimeCollectionCases", "AQuadCutToPartsDrawsThemWithTheQuadsTextureCoordinates"), "");
}

TEST_F(KitMaterials, InstancedMaterialsAreCopiesMadeAgainAfterForgetting)
{
    EXPECT_EQ(RunKitCase("RuntimeCollectionCases", "InstancedMaterialsAreCopiesMadeAgainAfterForgetting"), "");
}

TEST_F(KitMaterials, DecodedImagesAreDrawnByTheCopies)
{
    EXPECT_EQ(RunKitCase("RuntimeCollectionCases", "DecodedImagesAreDrawnByTheCopies"), "");
}

TEST_F(KitMaterials, FontMaterialsAreSharedCopiesOrTheCollectionsInstance)
{
    EXPECT_EQ(RunKitCase("RuntimeCollectionCases", "FontMaterialsAreSharedCopiesOrTheCollectionsInstance"), "");
}

// The managed cases hand over instance IDs and the textures are checked natively. The order of
// calls matters: the textures must still exist after the first two calls to be inspected, so the
// forgetting case comes last.
TEST_F(KitMaterials, StoredImagesDecodeIntoPointSampledUnreadableTextures)
{
    std::string failure;
    const int firstID = RunKitCaseForInt("ImageCases", "DecodeStoredImages", failure);
    ASSERT_EQ(failure, "");
    const int secondID = RunKitCaseForInt("ImageCases", "SecondTexture", failure);
    ASSERT_EQ(failure, "");
    // dynamic_cast gives null both for an ID with no object and for an object of another type, so
    // the null asserts below cover both.
    Texture2D* first = dynamic_cast<Texture2D*>(FindObjectForInstanceID(firstID));
    Texture2D* second = dynamic_cast<Texture2D*>(FindObjectForInstanceID(secondID));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetSettings().m_FilterMode, 0);
    EXPECT_FALSE(first->HasMipMap());
    EXPECT_FALSE(first->IsReadable());
    EXPECT_EQ(second->GetDataWidth(), 8);

    // From here first and second may point at destroyed objects, so the check that follows asks by
    // the saved ID and not through the pointers.
    EXPECT_EQ(RunKitCase("ImageCases", "ForgettingDestroysTheDecodedTextures"), "");
    EXPECT_EQ(FindObjectForInstanceID(firstID), nullptr);
}
} // namespace
