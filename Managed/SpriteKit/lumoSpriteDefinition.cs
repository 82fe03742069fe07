using System;
using ArdynEngine;

// One sprite of a collection: its ready-made mesh, bounds, material,
// collider data and attach points. Its index in the collection's definition
// array is the sprite id.
[Serializable]
public class lumoSpriteDefinition
{
    // Two triangles over the quad's corners 0 lower left, 1 lower right,
    // 2 upper left, 3 upper right.
    static readonly int[] kQuadIndices = { 0, 2, 1, 2, 3, 1 };

    // Empty for an unused slot.
    public string name = "";
    // Centre, then size.
    public Vector3[] trimmedBounds;
    public Vector3[] fullBounds;
    public Vector3[] vertexPositions;
    public Vector3[] vertexNormals;
    public Vector4[] vertexTangents;
    public Vector2[] vertexUvs;
    public int[] triangleIndices = DefaultTriangleIndices();
    public Material material;
    // What the sprite draws with: the collection's instance of material, or
    // material itself.
    [NonSerialized] public Material runtimeMaterial;
    // What the sprite draws with under a tint: runtimeMaterial, or, when that
    // writes the texels as they are, neither blended nor tinted (a sprite
    // whose texels are all opaque), the collection's blended material, which
    // multiplies by the tint.
    [NonSerialized] public Material blendedMaterial;
    public lumoSpriteCustomShape[] customShapes = new lumoSpriteCustomShape[0];
    // A box: centre, then half size; a mesh: its vertices.
    public Vector3[] colliderPoints;
    public int[] colliderTrianglesFront;
    // The same triangles wound the other way, for a mirroring scale.
    public int[] colliderTrianglesMirrored;
    public lumoColliderPath[] polygonPaths2D = new lumoColliderPath[0];
    public lumoColliderPath[] edgePaths2D = new lumoColliderPath[0];
    public lumoSpriteAttachPointData[] attachPoints = new lumoSpriteAttachPointData[0];
    public Vector2 unitsPerPixel;
    public int materialIndex;
    // 0 as drawn; 2 stored turned by a quarter turn; 1 a further turned layout.
    public int packingRotation;
    // Not a plain four-vertex quad.
    public bool customGeometry;
    // 0 3D colliders, 1 2D colliders.
    public int physicsWorld;
    // 0 none, 1 user-supplied, 2 box, 3 mesh or paths.
    public int colliderKind;
    public bool colliderIsConvex;
    public bool colliderSmoothSpheres;

    public static int[] DefaultTriangleIndices()
    {
        return (int[])kQuadIndices.Clone();
    }

    // The material a sprite of this definition draws with under the tint.
    public Material MaterialForTint(Color tint)
    {
        return !LeavesTexelsAsTheyAre(tint) && blendedMaterial != null ? blendedMaterial : runtimeMaterial;
    }

    // Whether the tint's vertex colour is white in every channel (a channel
    // of 1 or more makes 255), so that a material that ignores it draws the
    // same.
    public static bool LeavesTexelsAsTheyAre(Color tint)
    {
        return tint.r >= 1f && tint.g >= 1f && tint.b >= 1f && tint.a >= 1f;
    }

    public bool IsNamed { get { return !string.IsNullOrEmpty(name); } }

    public Bounds GetTrimmedBounds() { return new Bounds(trimmedBounds[0], trimmedBounds[1]); }

    public Bounds GetFullBounds() { return new Bounds(fullBounds[0], fullBounds[1]); }
}
