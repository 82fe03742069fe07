using System;
using ArdynEngine;

namespace Scenarios
{
    // Kit data the content builder wrote: the atlas collection's definitions
    // against what the kit builds at run time from the same texture and atlas
    // text, the loose collection's names, a sprite named in content, the
    // version fields of a kit camera and an anchor after loading, and an
    // animator playing a clip whose frames name their sprites in content.
    public class KitDataDirector : MonoBehaviour
    {
        public lumoSpriteCollectionData atlasCollection;
        public lumoSpriteCollectionData looseCollection;
        public TextAsset atlasText;
        public lumoSprite boot;
        public lumoCamera kitCamera;
        public lumoCameraAnchor anchor;
        public lumoTextMesh score;
        public lumoSpriteAnimator blinker;
        public lumoSlicedSprite panel;
        public lumoStaticSpriteBatcher batch;
        public lumoFont fontSource;
        int m_Frame;

        static string Differs(string what, object a, object b)
        {
            return object.Equals(a, b) ? null : what + ": " + a + " against " + b;
        }

        // A stored empty array loads as an empty array where the kit may
        // have left null: both are no elements.
        static string Compare<T>(string what, T[] a, T[] b)
        {
            if (a == null || b == null)
                return (a == null ? 0 : a.Length) == (b == null ? 0 : b.Length) ? null : what + ": one is null";
            if (a.Length != b.Length)
                return what + ": " + a.Length + " elements against " + b.Length;
            for (int i = 0; i < a.Length; ++i)
                if (!object.Equals(a[i], b[i]))
                    return what + "[" + i + "]: " + a[i] + " against " + b[i];
            return null;
        }

        static string ComparePaths(string what, lumoColliderPath[] a, lumoColliderPath[] b)
        {
            string difference = Differs(what + " count", a == null ? 0 : a.Length, b == null ? 0 : b.Length);
            for (int i = 0; difference == null && a != null && i < a.Length; ++i)
                difference = Compare(what + "[" + i + "]", a[i].points, b[i].points);
            return difference;
        }

        static string CompareAttachPoints(string what, lumoSpriteAttachPointData[] a, lumoSpriteAttachPointData[] b)
        {
            string difference = Differs(what + " count", a == null ? 0 : a.Length, b == null ? 0 : b.Length);
            for (int i = 0; difference == null && a != null && i < a.Length; ++i)
                difference = Differs(what + "[" + i + "] name", a[i].name, b[i].name) ??
                             Differs(what + "[" + i + "] position", a[i].position, b[i].position) ??
                             Differs(what + "[" + i + "] angle", a[i].angle, b[i].angle);
            return difference;
        }

        static string CompareDefinitions(lumoSpriteDefinition a, lumoSpriteDefinition b)
        {
            return Differs("name", a.name, b.name) ?? Compare(a.name + " positions", a.vertexPositions, b.vertexPositions) ??
                   Compare(a.name + " uvs", a.vertexUvs, b.vertexUvs) ?? Compare(a.name + " indices", a.triangleIndices, b.triangleIndices) ??
                   Compare(a.name + " normals", a.vertexNormals, b.vertexNormals) ??
                   Compare(a.name + " tangents", a.vertexTangents, b.vertexTangents) ??
                   Compare(a.name + " trimmed bounds", a.trimmedBounds, b.trimmedBounds) ??
                   Compare(a.name + " full bounds", a.fullBounds, b.fullBounds) ??
                   Differs(a.name + " units per pixel", a.unitsPerPixel, b.unitsPerPixel) ??
                   Differs(a.name + " packing rotation", a.packingRotation, b.packingRotation) ??
                   Differs(a.name + " collider kind", a.colliderKind, b.colliderKind) ??
                   Differs(a.name + " material index", a.materialIndex, b.materialIndex) ??
                   Differs(a.name + " custom shapes", a.customShapes.Length, b.customShapes.Length) ??
                   Compare(a.name + " collider points", a.colliderPoints, b.colliderPoints) ??
                   Compare(a.name + " collider front", a.colliderTrianglesFront, b.colliderTrianglesFront) ??
                   Compare(a.name + " collider mirrored", a.colliderTrianglesMirrored, b.colliderTrianglesMirrored) ??
                   ComparePaths(a.name + " polygon paths", a.polygonPaths2D, b.polygonPaths2D) ??
                   ComparePaths(a.name + " edge paths", a.edgePaths2D, b.edgePaths2D) ??
                   CompareAttachPoints(a.name + " attach points", a.attachPoints, b.attachPoints) ??
                   Differs(a.name + " custom geometry", a.customGeometry, b.customGeometry) ??
                   Differs(a.name + " physics world", a.physicsWorld, b.physicsWorld) ??
                   Differs(a.name + " convex", a.colliderIsConvex, b.colliderIsConvex) ??
                   Differs(a.name + " smooth spheres", a.colliderSmoothSpheres, b.colliderSmoothSpheres);
        }

        void Start()
        {
            lumoSpriteCollectionData stored = atlasCollection;
            lumoSpriteCollectionData built =
                lumoSpriteCollectionData.CreateFromAtlasText(stored.textures[0], atlasText.text, new lumoSpriteCollectionSize());
            string difference = Differs("count", stored.definitions.Length, built.definitions.Length) ??
                                Differs("version", stored.version, built.version) ??
                                Differs("reciprocalOrthoSize", stored.reciprocalOrthoSize, built.reciprocalOrthoSize) ??
                                Differs("halfReferenceHeight", stored.halfReferenceHeight, built.halfReferenceHeight) ??
                                Differs("premultipliedAlpha", stored.premultipliedAlpha, built.premultipliedAlpha) ??
                                Differs("decodedFilterMode", stored.decodedFilterMode, built.decodedFilterMode) ??
                                Differs("decodedMipMaps", stored.decodedMipMaps, built.decodedMipMaps) ??
                                Differs("usesPlatformVariants", stored.usesPlatformVariants, built.usesPlatformVariants) ??
                                Compare("materialTextureIndices", stored.materialTextureIndices, built.materialTextureIndices);
            for (int i = 0; difference == null && i < stored.definitions.Length; ++i)
                difference = CompareDefinitions(stored.definitions[i], built.definitions[i]);
            Console.WriteLine("kit data atlas " + stored.definitions.Length + " definitions equal " + (difference == null) +
                              (difference != null ? " (" + difference + ")" : ""));
            Console.WriteLine("kit data atlas runtimeBuilt " + stored.RuntimeBuilt + " texture " + stored.textures[0].width + "x" +
                              stored.textures[0].height + " material " + (stored.materials[0] == stored.definitions[0].material) +
                              " name " + stored.collectionName);

            string names = "";
            foreach (string name in new string[] { "ball", "boot", "dot" })
                names += " " + name + " " + looseCollection.GetSpriteIdByName(name, -1);
            Console.WriteLine("kit data loose" + names + " texture " + looseCollection.textures[0].width + "x" +
                              looseCollection.textures[0].height + " unitsPerPixel " +
                              looseCollection.definitions[0].unitsPerPixel.x.ToString("0.000"));

            Console.WriteLine("kit data sprite " + boot.spriteId + " " + boot.CurrentDefinition.name);
            Console.WriteLine("kit data versions camera " + kitCamera.dataVersion + " anchor " + anchor.legacyAnchor +
                              " text " + score.text.Length);
            // Written current, the other three need no upgrade either: the
            // batcher migrates nothing, the sliced sprite keeps the size
            // and scale it was given (a legacy layout would fold its scale
            // into its size) and the font does not upgrade.
            bool legacy = (bool)typeof(lumoSlicedSprite)
                              .GetField("legacyLayout", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance)
                              .GetValue(panel);
            bool migrates = batch.MigrateStoredData();
            fontSource.Upgrade();
            Console.WriteLine("kit data versions batcher " + batch.version + " migrates " + migrates + " sliced legacy " + legacy +
                              " size " + panel.SizeInPixels.x + "x" + panel.SizeInPixels.y + " scale " + panel.scale.x + " font " +
                              fontSource.version);

            // The text's second character is one the font lacks: its quad
            // shows character 0's glyph.
            score.Commit();
            lumoFontData font = score.font;
            lumoFontChar zero = font.chars[0];
            Vector2[] uvs = score.TextMesh.uv;
            bool standsIn = uvs.Length >= 12 && uvs[4] == new Vector2(zero.uv0.x, zero.uv0.y) && uvs[7] == new Vector2(zero.uv1.x, zero.uv1.y) &&
                            zero.uv1.x > zero.uv0.x;
            Console.WriteLine("kit data font chars " + font.chars.Length + " version " + font.version + " gradients " + font.gradientCount +
                              " kerning " + (font.kerningPairs.Length > 0) + " texel " + font.texelSize.x.ToString("0.00") +
                              " missing draws character 0 " + standsIn);

            lumoSpriteAnimationClip clip = blinker.clipLibrary.allClips[0];
            string frames = "";
            foreach (lumoSpriteAnimationFrame frame in clip.frames)
                frames += " " + frame.collection.collectionName + " " + frame.spriteId;
            Console.WriteLine("kit data animation " + clip.name + frames);

            // The kit system asset and its holders, from the resources.
            lumoSystem system = lumoSystem.InstanceIfPresent;
            lumoFontData byName = lumoSystem.LoadResourceByName<lumoFontData>("holder font");
            lumoSpriteCollectionData byGuid = lumoSystem.LoadResourceByGUID<lumoSpriteCollectionData>("0123456789abcdef0123456789abcdef");
            Console.WriteLine("kit data system " + (system != null) + " platforms " + (system != null ? system.platforms.Length : 0) +
                              " table " + (system != null ? system.resourceTable.Length : 0) + " by name " +
                              (byName != null ? byName.name + " " + byName.chars.Length : "none") + " by guid " +
                              (byGuid == looseCollection) + " wrong type " +
                              (lumoSystem.LoadResourceByName<lumoSpriteCollectionData>("holder font") == null));
        }

        // The animator shows its clip's first frame (a tenth of a second
        // long) over the sprite the content gave the object.
        void Update()
        {
            if (++m_Frame == 2)
                Console.WriteLine("kit data animator playing " + blinker.Playing + " shows " +
                                  blinker.Sprite.CurrentDefinition.name + " of " + blinker.Sprite.Collection.collectionName);
        }
    }
}
