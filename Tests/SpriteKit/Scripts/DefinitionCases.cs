using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class DefinitionCases
    {
        public static void NewDefinitionsAndTheirRecords()
        {
            lumoSpriteDefinition definition = new lumoSpriteDefinition();
            Check.Equal(false, definition.IsNamed, "an empty name is no sprite");
            Check.Equal(6, definition.triangleIndices.Length, "default indices");
            Check.Equal(null, definition.vertexPositions, "no positions");
            Check.Equal(0, definition.customShapes.Length + definition.polygonPaths2D.Length + definition.edgePaths2D.Length +
                           definition.attachPoints.Length, "empty record arrays");
            definition.name = "a";
            Check.Equal(true, definition.IsNamed, "named");
            // Indices of two definitions are their own arrays.
            Check.True(!ReferenceEquals(definition.triangleIndices, new lumoSpriteDefinition().triangleIndices), "own indices");

            lumoSpriteCustomShape point = new lumoSpriteCustomShape(0, new Vector3(1f, 2f, 3f), 0.5f);
            point.points = new Vector3[] { new Vector3(4f, 5f, 6f) };
            point.values = new float[] { 7f };
            Check.Equal(0f, point.GetRadius(), "radius of a point");
            Check.Equal(new Vector3(4f, 5f, 6f), point.GetPoint(), "point of a point");
            lumoSpriteCustomShape circle = new lumoSpriteCustomShape(1, new Vector3(0f, 0f, 0f), 1f);
            circle.values = new float[] { 2.5f };
            circle.points = new Vector3[] { new Vector3(4f, 5f, 6f) };
            Check.Equal(2.5f, circle.GetRadius(), "radius of a circle");
            Check.Equal(new Vector3(0f, 0f, 0f), circle.GetPoint(), "point of a circle");

            definition.trimmedBounds = new Vector3[] { new Vector3(1f, 2f, 0f), new Vector3(4f, -6f, 0f) };
            Bounds bounds = definition.GetTrimmedBounds();
            Check.Equal(new Vector3(1f, 2f, 0f), bounds.center, "centre");
            Check.Equal(new Vector3(2f, -3f, 0f), bounds.extents, "extents: half the stored size, sign kept");

            lumoSpriteAttachPointData a = new lumoSpriteAttachPointData();
            a.name = "hand";
            a.position = new Vector3(1f, 1f, 0f);
            a.angle = 30f;
            lumoSpriteAttachPointData b = new lumoSpriteAttachPointData();
            b.CopyFrom(a);
            Check.True(b.CompareTo(a), "a copy is equal");
            b.angle = 30.0001f;
            Check.True(!b.CompareTo(a), "angles compare exactly");
        }

        // A 16 x 8 region at (8, 4) of a 128 x 64 texture.
        public static void RuntimeDefinitionOfARegion()
        {
            float u = 0.01f;
            lumoSpriteDefinition definition = lumoRuntimeSpriteCollection.CreateDefinition("piece", new Vector2(128f, 64f), u,
                new Rect(8f, 4f, 16f, 8f), new Rect(0f, 0f, 16f, 8f), new Vector2(8f, 4f), false);
            Vector2[] uv = definition.vertexUvs;
            float uLeft = 8.001f / 128f, uRight = 23.999f / 128f, vLow = 1f - 12.001f / 64f, vHigh = 1f - 3.999f / 64f;
            Within.Vector(new Vector2(uLeft, vLow), uv[0], "uv 0");
            Within.Vector(new Vector2(uRight, vLow), uv[1], "uv 1");
            Within.Vector(new Vector2(uLeft, vHigh), uv[2], "uv 2");
            Within.Vector(new Vector2(uRight, vHigh), uv[3], "uv 3");
            // Anchored at the centre: corners at ±(0.08, 0.04).
            Within.Vector(new Vector3(-0.08f, -0.04f, 0f), definition.vertexPositions[0], "position 0");
            Within.Vector(new Vector3(0.08f, -0.04f, 0f), definition.vertexPositions[1], "position 1");
            Within.Vector(new Vector3(-0.08f, 0.04f, 0f), definition.vertexPositions[2], "position 2");
            Within.Vector(new Vector3(0.08f, 0.04f, 0f), definition.vertexPositions[3], "position 3");
            Within.Vector(new Vector3(0f, 0f, 0f), definition.trimmedBounds[0], "bounds centre");
            Within.Vector(new Vector3(0.16f, -0.08f, 0f), definition.trimmedBounds[1], "bounds size, y negative");
            Check.Equal(0, definition.packingRotation, "packing");
            Check.Equal(0, definition.colliderKind, "no collider");
            Check.Equal(new Vector2(u, u), definition.unitsPerPixel, "units per pixel");
            Check.Equal(0, definition.vertexNormals.Length, "no normals");

            // 64 x 32 at the origin of 256 x 256, 100 pixels per unit.
            lumoSpriteDefinition corner = lumoRuntimeSpriteCollection.CreateDefinition("corner", new Vector2(256f, 256f), 0.01f,
                new Rect(0f, 0f, 64f, 32f), new Rect(0f, 0f, 64f, 32f), new Vector2(0f, 0f), false);
            Within.Float(0.001f / 256f, corner.vertexUvs[0].x, "u from");
            Within.Float((64f - 0.001f) / 256f, corner.vertexUvs[1].x, "u to");

            // Turned in the texture: the trim rectangle is the sprite as drawn.
            lumoSpriteDefinition turned = lumoRuntimeSpriteCollection.CreateDefinition("turned", new Vector2(128f, 64f), 1f,
                new Rect(8f, 4f, 16f, 8f), new Rect(0f, 0f, 8f, 16f), new Vector2(0f, 0f), true);
            Check.Equal(2, turned.packingRotation, "rotated packing");
            Within.Vector(new Vector3(0f, -16f, 0f), turned.vertexPositions[0], "rotated position 0");
            Within.Vector(new Vector3(8f, 0f, 0f), turned.vertexPositions[3], "rotated position 3");
            Within.Vector(new Vector2(uLeft, vHigh), turned.vertexUvs[0], "rotated uv 0");
            Within.Vector(new Vector2(uLeft, vLow), turned.vertexUvs[1], "rotated uv 1");
        }
    }
}
