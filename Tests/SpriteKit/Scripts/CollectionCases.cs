using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class CollectionCases
    {
        public static void LookupsByNameAndId()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("", 4f, 4f), Kit.Quad("ball", 4f, 4f),
                                                                     Kit.Quad("goal", 4f, 4f), Kit.Quad("ball", 4f, 4f));
                Check.Equal(0, collection.GetSpriteIdByName("nothing"), "unknown name");
                Check.Equal(-1, collection.GetSpriteIdByName("nothing", -1), "unknown name with a default");
                Check.Equal(3, collection.GetSpriteIdByName("ball"), "two alike: the later");
                Check.Equal(0, collection.GetSpriteIdByName("Ball"), "names are case-sensitive");
                Check.Equal(2, collection.GetSpriteIdByName("goal"), "goal");
                Check.True(ReferenceEquals(collection.definitions[2], collection.FindDefinitionByName("goal")), "find");
                Check.Equal(null, collection.FindDefinitionByName("nothing"), "find nothing");
                Check.Equal(4, collection.SpriteCount, "count");
                Check.Equal(1, collection.FirstNamedDefinitionIndex, "first named");
                Check.True(ReferenceEquals(collection.definitions[1], collection.FirstNamedDefinition), "first named definition");
                var usable = new[] { new { id = -1, ok = false }, new { id = 0, ok = false }, new { id = 1, ok = true }, new { id = 3, ok = true }, new { id = 4, ok = false } };
                foreach (var u in usable)
                    Check.Equal(u.ok, collection.IsUsableSpriteId(u.id), "usable " + u.id);
                Check.True(ReferenceEquals(collection, collection.GetPlatformVariant()), "its own variant");
                Check.Throws<ArgumentNullException>(() => collection.GetSpriteIdByName(null), "a null name");
            }
        }

        // Every name of a large collection, names alike but for a character
        // and of many lengths among them, finds its own sprite.
        public static void LookupsInALargeCollection()
        {
            using (Scene scene = new Scene())
            {
                string[] names = new string[300];
                lumoSpriteDefinition[] definitions = new lumoSpriteDefinition[names.Length];
                for (int i = 0; i < names.Length; ++i)
                {
                    names[i] = i % 3 == 0 ? "sprite" + i : new string((char)('a' + i % 26), 1 + i / 26);
                    definitions[i] = Kit.Quad(names[i], 4f, 4f);
                }
                lumoSpriteCollectionData collection = Kit.Collection(scene, definitions);
                for (int i = 0; i < names.Length; ++i)
                    Check.Equal(i, collection.GetSpriteIdByName(names[i], -1), names[i]);
                Check.Equal(-1, collection.GetSpriteIdByName("sprite1", -1), "a name none has");
                Check.Equal(-1, collection.GetSpriteIdByName("", -1), "the empty name, which none has");
            }
        }

        public static void MaterialSetUpWithoutInstances()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f), Kit.Quad("b", 4f, 4f));
                collection.materials = new Material[] { null, null };
                collection.GetPlatformVariant();
                Check.Equal(2, collection.MaterialInstances.Length, "instances");
                Check.Equal(null, collection.definitions[0].runtimeMaterial, "drawn with the stored material");
                collection.definitions[0].materialIndex = 5;
                collection.InitMaterialIndices();
                Check.Equal(1, log.Errors.Count, "all materials null: one error");
                Check.Equal(5, collection.definitions[0].materialIndex, "indices unchanged");
                Check.Equal(false, collection.materialIndicesResolved, "not resolved");
            }
        }

        public static void ForgettingTheVariantSetsUpAgain()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f));
                Material[] first = collection.GetPlatformVariant().MaterialInstances;
                Check.True(ReferenceEquals(first, collection.GetPlatformVariant().MaterialInstances), "set up once");
                collection.ForgetPlatformVariant();
                Check.Equal(null, collection.MaterialInstances, "forgotten");
                Check.True(!ReferenceEquals(first, collection.GetPlatformVariant().MaterialInstances), "set up again");
            }
        }

        // A collection whose variants are not in the resources folder.
        public static void VariantsThatDoNotLoadGiveNoCollection()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("a", 4f, 4f));
                collection.usesPlatformVariants = true;
                collection.platformNames = new string[] { "1x", "2x" };
                collection.platformGuids = new string[] { "missing1", "missing2" };
                Check.Equal(null, collection.GetPlatformVariant(), "no holder, no variant");
            }
        }
    }
}
