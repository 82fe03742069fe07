using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // Collections and definitions made by hand for the cases.
    static class Kit
    {
        // A quad of w x h pixels at 100 pixels per unit, anchored at its
        // centre, from a 128 x 64 texture.
        public static lumoSpriteDefinition Quad(string name, float w, float h)
        {
            return lumoRuntimeSpriteCollection.CreateDefinition(name, new Vector2(128f, 64f), 0.01f, new Rect(0f, 0f, w, h),
                                                                new Rect(0f, 0f, w, h), new Vector2(w / 2f, h / 2f), false);
        }

        // A definition of the given vertex count (custom geometry when not 4).
        public static lumoSpriteDefinition Shape(string name, int vertices)
        {
            lumoSpriteDefinition definition = Quad(name, 10f, 10f);
            if (vertices == 4)
                return definition;
            definition.customGeometry = true;
            definition.vertexPositions = new Vector3[vertices];
            definition.vertexUvs = new Vector2[vertices];
            for (int i = 0; i < vertices; ++i)
                definition.vertexPositions[i] = new Vector3(i, i % 2, 0f);
            definition.triangleIndices = new int[3 * (vertices - 2)];
            for (int t = 0; t < vertices - 2; ++t)
            {
                definition.triangleIndices[3 * t] = 0;
                definition.triangleIndices[3 * t + 1] = t + 1;
                definition.triangleIndices[3 * t + 2] = t + 2;
            }
            return definition;
        }

        public static lumoSpriteCollectionData Collection(Scene scene, params lumoSpriteDefinition[] definitions)
        {
            lumoSpriteCollectionData collection = scene.Make("collection").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "cases";
            collection.definitions = definitions;
            collection.materials = new Material[0];
            return collection;
        }

        // A game object ready for a sprite: mesh filter and mesh renderer.
        public static GameObject SpriteObject(Scene scene, string name)
        {
            GameObject holder = scene.Make(name);
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            return holder;
        }
    }
}
