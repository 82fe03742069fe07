using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // Collections built at run time and collections that instance their
    // materials; the native fixture registers a shader under the kit's
    // run-time shader name.
    static class RuntimeCollectionCases
    {
        static Material NewMaterial(string name)
        {
            Material material = new Material(Shader.Find(lumoRuntimeSpriteCollection.ShaderName));
            material.name = name;
            return material;
        }

        public static void BuildFromTextureMakesOneMaterialAndAQuadPerRegion()
        {
            Texture2D texture = new Texture2D(128, 64);
            lumoSpriteCollectionData collection = lumoSpriteCollectionData.BuildFromTexture(
                texture, lumoSpriteCollectionSize.FromPixelDensity(100f), new string[] { "a", "b" },
                new Rect[] { new Rect(8f, 4f, 16f, 8f), new Rect(0f, 0f, 32f, 32f) }, new Vector2[] { new Vector2(8f, 4f), new Vector2(16f, 16f) });
            try
            {
                Check.Equal(lumoRuntimeSpriteCollection.CollectionObjectName, collection.gameObject.name, "object name");
                Check.True(collection.RuntimeBuilt, "built at run time");
                Check.Equal(1, collection.materials.Length, "one material");
                Material material = collection.materials[0];
                Check.True(material != null, "made of the run-time shader");
                Check.True(material.GetMainTexture() == texture, "drawing the texture");
                Check.True(collection.material == material && collection.textures[0] == texture, "the collection's material and texture");
                Check.Equal(2, collection.definitions.Length, "one definition a region");
                Check.Equal("b", collection.definitions[1].name, "names in order");
                Check.True(collection.definitions[0].material == material, "definitions draw the material");
                Within.Float(2f, collection.reciprocalOrthoSize, "1 / view half height");
                Within.Float(50f, collection.halfReferenceHeight, "half the reference height");
                float uLeft = float.MaxValue, vHigh = float.MinValue;
                foreach (Vector2 uv in collection.definitions[0].vertexUvs)
                {
                    uLeft = Mathf.Min(uLeft, uv.x);
                    vHigh = Mathf.Max(vHigh, uv.y);
                }
                Within.Float(8.001f / 128f, uLeft, "uLeft");
                Within.Float(1f - 3.999f / 64f, vHigh, "vHigh");

                GameObject holder = new GameObject("drawn");
                holder.AddComponent<MeshFilter>();
                MeshRenderer renderer = holder.AddComponent<MeshRenderer>();
                lumoSprite.AddComponent(holder, collection, "a");
                Check.True(renderer.sharedMaterial == material, "a sprite draws the material");
                Object.DestroyImmediate(holder);

                lumoSpriteCollectionData single = lumoRuntimeSpriteCollection.BuildFromTexture(
                    texture, lumoSpriteCollectionSize.FromPixelDensity(100f), new Rect(0f, 0f, 4f, 4f), new Vector2(2f, 2f));
                Check.Equal(lumoRuntimeSpriteCollection.SingleSpriteName, single.definitions[0].name, "one region's name");
                Object.DestroyImmediate(single.gameObject);

                // A sprite of its own from a texture region: the object shows
                // sprite 0 of a collection built for it.
                GameObject made = lumoSprite.MakeFromTexture(
                    texture, lumoSpriteCollectionSize.FromPixelDensity(100f), new Rect(0f, 0f, 4f, 4f), new Vector2(2f, 2f));
                Check.True(made != null, "an object is made");
                lumoSprite shown = made.GetComponent<lumoSprite>();
                Check.True(shown != null, "with a sprite");
                Check.Equal(0, shown.spriteId, "showing the only sprite");
                Check.Equal(lumoRuntimeSpriteCollection.SingleSpriteName, shown.collection.definitions[0].name,
                            "of the collection built for it");
                Check.True(made.GetComponent<MeshFilter>().sharedMesh != null, "built");
                Object.DestroyImmediate(shown.collection.gameObject);
                Object.DestroyImmediate(made);
            }
            finally
            {
                Material material = collection.materials[0];
                Object.DestroyImmediate(collection.gameObject);
                Check.True(material == null, "the material goes with the collection");
                Object.DestroyImmediate(texture);
            }
        }

        public static void CreateFromAtlasTextReadsEveryEntry()
        {
            Texture2D texture = new Texture2D(128, 64);
            lumoSpriteCollectionData collection = lumoSpriteCollectionData.CreateFromAtlasText(
                texture, "w 128\nh 64\n~\nn hero\ns 8 4 16 8\n~\nn turned\ns 32 0 8 16\nr 1\n~\n", lumoSpriteCollectionSize.FromPixelDensity(100f));
            try
            {
                Check.Equal(2, collection.definitions.Length, "entries");
                Check.Equal("hero", collection.definitions[0].name, "first");
                Check.Equal(0, collection.definitions[0].packingRotation, "upright");
                Check.Equal(2, collection.definitions[1].packingRotation, "rotated");
                Check.True(collection.materials[0].GetMainTexture() == texture, "drawing the texture");
                Check.Throws<FormatException>(() => lumoSpriteCollectionData.CreateFromAtlasText(texture, "w x\n", lumoSpriteCollectionSize.FromPixelDensity(100f)),
                                              "malformed text");
            }
            finally
            {
                Object.DestroyImmediate(collection.gameObject);
                Object.DestroyImmediate(texture);
            }
        }

        // Sprites marked opaque draw with a second material of the opaque
        // shader, which neither blends nor tints; a tint that is not white
        // brings back the blended one, which multiplies by it, on sprites and
        // batched sprites alike.
        public static void OpaqueSpritesDrawWithoutBlendingUntilTheyAreTinted()
        {
            Texture2D texture = new Texture2D(64, 64);
            lumoSpriteCollectionData collection = lumoSpriteCollectionData.BuildFromTexture(
                texture, lumoSpriteCollectionSize.FromPixelDensity(100f), new string[] { "ground", "ball" },
                new Rect[] { new Rect(1f, 1f, 16f, 8f), new Rect(20f, 1f, 8f, 8f) }, new Vector2[] { new Vector2(8f, 4f), new Vector2(4f, 4f) });
            GameObject holder = new GameObject("drawn");
            try
            {
                Material blended = collection.material;
                Check.True(lumoRuntimeSpriteCollection.DrawOpaque(collection, new bool[] { false, false }) == null, "none marked: no material");
                Check.Equal(1, collection.materials.Length, "none marked: one material");

                Material opaque = lumoRuntimeSpriteCollection.DrawOpaque(collection, new bool[] { true, false });
                Check.True(opaque != null && opaque != blended, "a second material");
                Check.Equal("Opaque", opaque.GetTag("RenderType", false, ""), "of the opaque shader");
                Check.Equal(blended.renderQueue, opaque.renderQueue, "in the blended one's queue");
                Check.True(opaque.GetMainTexture() == texture, "over the same texture");
                Check.True(collection.materials.Length == 2 && collection.materials[0] == blended && collection.materials[1] == opaque,
                           "after the collection's own");
                Check.True(collection.definitions[0].material == opaque && collection.definitions[0].materialIndex == 1, "the marked sprite");
                Check.True(collection.definitions[1].material == blended && collection.definitions[1].materialIndex == 0, "the other");

                holder.AddComponent<MeshFilter>();
                MeshRenderer renderer = holder.AddComponent<MeshRenderer>();
                lumoSprite sprite = lumoSprite.AddComponent(holder, collection, "ground");
                Check.True(renderer.sharedMaterial == opaque, "drawn without blending");
                // Tints and whether their vertex colour is white: a channel
                // of 1 or more gives 255.
                Color[] tints = { new Color(1f, 0.5f, 0.5f, 1f), new Color(1f, 1f, 1f, 1f),   new Color(1f, 1f, 1f, 0.5f),
                                  new Color(1f, 1f, 1f, 0.99f), new Color(2f, 2f, 2f, 1f),  new Color(0.2f, 0.2f, 0.2f, 0f),
                                  new Color(1f, 1f, 1f, 2f),    new Color(1f, 0.999f, 1f, 1f), new Color(float.NaN, 1f, 1f, 1f) };
                bool[] white = { false, true, false, false, true, false, true, false, false };
                for (int i = 0; i < tints.Length; ++i)
                {
                    sprite.color = tints[i];
                    Check.True(renderer.sharedMaterial == (white[i] ? opaque : blended), "tint " + tints[i]);
                }
                sprite.color = new Color(1f, 1f, 1f, 0.5f);
                sprite.SetSprite("ball");
                Check.True(renderer.sharedMaterial == blended, "a sprite that is not opaque blends");
                sprite.SetSprite("ground");
                Check.True(renderer.sharedMaterial == blended, "the tint still lets the background through");
                sprite.color = Color.White;
                Check.True(renderer.sharedMaterial == opaque, "and no longer does");

                lumoSpriteDefinition ground = collection.definitions[0];
                Check.True(ground.MaterialForTint(new Color(1f, 1f, 1f, 0.25f)) == blended, "a batched sprite's tint");
                Check.True(ground.MaterialForTint(new Color(0.5f, 0.8f, 1f, 1f)) == blended, "a batched sprite's colour");
                Check.True(ground.MaterialForTint(Color.White) == opaque, "a batched sprite without one");
            }
            finally
            {
                Object.DestroyImmediate(holder);
                Object.DestroyImmediate(collection.gameObject);
                Object.DestroyImmediate(texture);
            }
        }

        // A quad drawn as parts of it: every corner of a part at the position
        // and texture coordinate the whole quad has there (a part's edge at
        // the quad's edge exactly the quad's, corners of parts that meet one
        // point), two triangles a part wound as the quad's; bad parts and
        // definitions that are not plain quads are left as they are. A sprite
        // of the definition draws the parts.
        public static void AQuadCutToPartsDrawsThemWithTheQuadsTextureCoordinates()
        {
            Texture2D texture = new Texture2D(64, 64);
            lumoSpriteCollectionData collection = lumoSpriteCollectionData.BuildFromTexture(
                texture, lumoSpriteCollectionSize.FromPixelDensity(100f), new string[] { "lamp", "other" },
                new Rect[] { new Rect(4f, 2f, 20f, 40f), new Rect(30f, 2f, 8f, 8f) }, new Vector2[] { new Vector2(10f, 20f), new Vector2(4f, 4f) });
            GameObject holder = new GameObject("parts");
            try
            {
                lumoSpriteDefinition lamp = collection.definitions[0];
                Vector3[] quad = (Vector3[])lamp.vertexPositions.Clone();
                Vector2[] quadUvs = (Vector2[])lamp.vertexUvs.Clone();
                Vector3[] bounds = (Vector3[])lamp.trimmedBounds.Clone();
                float[][] refused = { null, new float[0], new float[] { 0f, 0f, 1f }, new float[] { 0.5f, 0f, 0.5f, 1f },
                                      new float[] { 0f, 0.2f, 1f, 0.1f }, new float[] { -0.1f, 0f, 1f, 1f }, new float[] { 0f, 0f, 1f, 1.5f },
                                      new float[] { float.NaN, 0f, 1f, 1f } };
                foreach (float[] parts in refused)
                    Check.True(!lumoRuntimeSpriteCollection.CutToParts(lamp, parts), "parts refused: " + (parts == null ? "none" : parts.Length.ToString()));
                Check.True(!lamp.customGeometry && lamp.vertexPositions.Length == 4, "a refused cut changes nothing");

                // The head (the upper 30 %) in three parts, the middle one the
                // width of the pole (the middle tenth below it), as parts that
                // meet share the whole edge between them.
                float[] cut = { 0f, 0f, 0.45f, 0.3f, 0.45f, 0f, 0.55f, 0.3f, 0.55f, 0f, 1f, 0.3f, 0.45f, 0.3f, 0.55f, 1f };
                Check.True(lumoRuntimeSpriteCollection.CutToParts(lamp, cut), "cut");
                Check.True(lamp.customGeometry, "custom geometry");
                Check.Equal(16, lamp.vertexPositions.Length, "four corners a part");
                Check.Equal(16, lamp.vertexUvs.Length, "a texture coordinate a corner");
                Check.Equal(24, lamp.triangleIndices.Length, "two triangles a part");
                for (int i = 0; i < 24; ++i)
                    Check.Equal(new int[] { 0, 2, 1, 2, 3, 1 }[i % 6] + i / 6 * 4, lamp.triangleIndices[i], "index " + i);
                // The quad's corners: 0 lower left, 1 lower right, 2 upper left, 3 upper right.
                for (int k = 0; k < 4; ++k)
                {
                    float[] across = { cut[k * 4], cut[k * 4 + 2], cut[k * 4], cut[k * 4 + 2] };
                    float[] down = { cut[k * 4 + 3], cut[k * 4 + 3], cut[k * 4 + 1], cut[k * 4 + 1] };
                    for (int c = 0; c < 4; ++c)
                    {
                        Vector3 at = lamp.vertexPositions[k * 4 + c];
                        Vector2 uv = lamp.vertexUvs[k * 4 + c];
                        float x = quad[2].x + (quad[3].x - quad[2].x) * across[c];
                        float y = quad[2].y + (quad[0].y - quad[2].y) * down[c];
                        float u = quadUvs[2].x + (quadUvs[3].x - quadUvs[2].x) * across[c];
                        float v = quadUvs[2].y + (quadUvs[0].y - quadUvs[2].y) * down[c];
                        string where = "part " + k + " corner " + c;
                        Check.Near(x, at.x, 1e-6f, where + " x");
                        Check.Near(y, at.y, 1e-6f, where + " y");
                        Check.Near(u, uv.x, 1e-6f, where + " u");
                        Check.Near(v, uv.y, 1e-6f, where + " v");
                    }
                }
                // The head's outer edges are the quad's own, bit for bit, and
                // parts that meet have the same corners on the edge between them.
                Check.Bits(quad[2].x, lamp.vertexPositions[2].x, "the head's left edge");
                Check.Bits(quad[3].x, lamp.vertexPositions[11].x, "the head's right edge");
                Check.Bits(quad[2].y, lamp.vertexPositions[2].y, "the head's top");
                Check.Bits(quadUvs[3].x, lamp.vertexUvs[11].x, "the head's right texture edge");
                Check.Bits(quad[0].y, lamp.vertexPositions[12].y, "the pole's foot");
                int[,] shared = { { 1, 4 }, { 3, 6 }, { 5, 8 }, { 7, 10 }, { 4, 14 }, { 5, 15 } };
                for (int i = 0; i < shared.GetLength(0); ++i)
                {
                    int a = shared[i, 0], b = shared[i, 1];
                    Check.True(lamp.vertexPositions[a] == lamp.vertexPositions[b] && lamp.vertexUvs[a] == lamp.vertexUvs[b],
                               "corners " + a + " and " + b + " are one point");
                }
                for (int i = 0; i < 2; ++i)
                    Check.True(lamp.trimmedBounds[i] == bounds[i], "the sprite's bounds stay the whole quad's");
                Check.True(!lumoRuntimeSpriteCollection.CutToParts(lamp, cut), "a cut definition is not a plain quad");

                holder.AddComponent<MeshFilter>();
                holder.AddComponent<MeshRenderer>();
                lumoSprite sprite = lumoSprite.AddComponent(holder, collection, "lamp");
                Mesh mesh = holder.GetComponent<MeshFilter>().sharedMesh;
                Check.Equal(16, mesh.vertices.Length, "the sprite's mesh has the parts' corners");
                Check.Equal(24, mesh.triangles.Length, "and their triangles");
                sprite.SetSprite("other");
                Check.Equal(4, holder.GetComponent<MeshFilter>().sharedMesh.vertices.Length, "a quad sprite after it");
                sprite.SetSprite("lamp");
                Check.Equal(16, holder.GetComponent<MeshFilter>().sharedMesh.vertices.Length, "and the parts again");
            }
            finally
            {
                Object.DestroyImmediate(holder);
                Object.DestroyImmediate(collection.gameObject);
                Object.DestroyImmediate(texture);
            }
        }

        public static void InstancedMaterialsAreCopiesMadeAgainAfterForgetting()
        {
            using (Scene scene = new Scene())
            {
                Material stored = NewMaterial("stored");
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f));
                collection.materials = new Material[] { stored };
                collection.definitions[0].material = stored;
                collection.GetPlatformVariant();
                Check.True(collection.definitions[0].runtimeMaterial == stored, "without instances the stored material");

                collection.ForgetPlatformVariant();
                collection.instantiateMaterials = true;
                collection.GetPlatformVariant();
                Material copy = collection.MaterialInstances[0];
                Check.True(copy != null && copy != stored, "a copy");
                Check.True(collection.definitions[0].runtimeMaterial == copy, "definitions draw the copy");
                collection.ForgetPlatformVariant();
                collection.GetPlatformVariant();
                Check.True(collection.MaterialInstances[0] != copy, "a new copy after forgetting");
                Object.DestroyImmediate(collection.gameObject);
                Check.True(stored != null, "the stored material stays");
                Object.DestroyImmediate(stored);
            }
        }

        // The decoded images reach the material copies; the second material
        // names the second image.
        public static void DecodedImagesAreDrawnByTheCopies()
        {
            using (Scene scene = new Scene())
            {
                Material first = NewMaterial("first"), second = NewMaterial("second");
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f));
                collection.materials = new Material[] { first, second };
                collection.instantiateMaterials = true;
                collection.materialTextureIndices = new int[] { 0, 1 };
                collection.textureBytes = new TextAsset[] { ImageCases.Asset("kit image"), ImageCases.Asset("kit junk") };
                collection.GetPlatformVariant();
                Texture2D[] textures = collection.TextureInstances;
                Check.True(collection.MaterialInstances[0].GetMainTexture() == textures[0], "first copy, first image");
                Check.True(collection.MaterialInstances[1].GetMainTexture() == textures[1], "second copy, second image");
                Check.True(first.GetMainTexture() == null, "the stored material is untouched");
                Object.DestroyImmediate(collection.gameObject);
                Object.DestroyImmediate(first);
                Object.DestroyImmediate(second);
            }
        }

        public static void FontMaterialsAreSharedCopiesOrTheCollectionsInstance()
        {
            using (Scene scene = new Scene())
            {
                Material stored = NewMaterial("font");
                lumoFontData font = TextKit.Font(scene, 128);
                font.material = stored;
                lumoTextMesh plain = TextKit.TextMesh(scene, font);
                Check.True(plain.GetComponent<Renderer>().sharedMaterial == stored, "without instances the material itself");

                lumoFontData own = TextKit.Font(scene, 128);
                own.material = stored;
                own.needMaterialInstance = true;
                lumoTextMesh first = TextKit.TextMesh(scene, own), second = TextKit.TextMesh(scene, own);
                Material copy = first.GetComponent<Renderer>().sharedMaterial;
                Check.True(copy != null && copy != stored, "a copy of the font's material");
                Check.True(second.GetComponent<Renderer>().sharedMaterial == copy, "both meshes share one copy");
                Object.DestroyImmediate(own.gameObject);
                Check.True(copy == null, "the copy goes with the font data");
                Check.True(stored != null, "the material stays");

                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f));
                collection.materials = new Material[] { stored };
                collection.instantiateMaterials = true;
                lumoFontData shared = TextKit.Font(scene, 128);
                shared.material = stored;
                shared.needMaterialInstance = true;
                shared.spriteCollection = collection;
                lumoTextMesh drawn = TextKit.TextMesh(scene, shared);
                Check.True(drawn.GetComponent<Renderer>().sharedMaterial == collection.GetPlatformVariant().MaterialInstances[0],
                           "the collection's instance of the material");
                lumoUpdateManager.CommitNow();
            }
        }
    }
}
