using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// The kit's ordinary sprite: the current definition's own mesh, tinted,
// scaled and flipped, in a mesh it owns and gives to the object's mesh
// filter.
public class lumoSprite : lumoBaseSprite
{
    [NonSerialized] Mesh mesh;
    [NonSerialized] Vector3[] positionBuffer;
    [NonSerialized] Vector3[] normalBuffer;
    [NonSerialized] Vector4[] tangentBuffer;
    [NonSerialized] Color32[] colorBuffer;

    public static lumoSprite AddComponent(GameObject target, lumoSpriteCollectionData spriteCollection, int id)
    {
        return AddComponent<lumoSprite>(target, spriteCollection, id);
    }

    public static lumoSprite AddComponent(GameObject target, lumoSpriteCollectionData spriteCollection, string name)
    {
        return AddComponent<lumoSprite>(target, spriteCollection, name);
    }

    public static GameObject MakeFromTexture(Texture texture, lumoSpriteCollectionSize size, Rect region, Vector2 anchor)
    {
        return MakeFromTexture<lumoSprite>(texture, size, region, anchor);
    }

    protected override void Awake()
    {
        base.Awake();
        CreateMesh();
        if (collection != null)
        {
            if (_spriteId < 0 || _spriteId >= collection.SpriteCount)
                _spriteId = 0;
            Build();
        }
    }

    void CreateMesh()
    {
        mesh = new Mesh();
        mesh.hideFlags = 4;
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null)
            filter.mesh = mesh;
    }

    void OnDestroy()
    {
        if (mesh != null)
            Object.Destroy(mesh);
        if (colliderMesh != null)
            Object.Destroy(colliderMesh);
    }

    void AllocateBuffers(lumoSpriteDefinition definition)
    {
        int count = definition.vertexPositions.Length;
        positionBuffer = new Vector3[count];
        colorBuffer = new Color32[count];
        normalBuffer = new Vector3[definition.vertexNormals != null ? definition.vertexNormals.Length : 0];
        tangentBuffer = new Vector4[definition.vertexTangents != null ? definition.vertexTangents.Length : 0];
    }

    Bounds SortedBounds()
    {
        return BoundsForSortingOrder(ComputeTrimmedBounds(), ClampSortingOrder(sortingOrder));
    }

    public override void Build()
    {
        lumoSpriteDefinition definition = platformCollection.definitions[_spriteId];
        AllocateBuffers(definition);
        FillVertexPositions(positionBuffer, normalBuffer, tangentBuffer);
        FillVertexColors(colorBuffer);
        if (mesh == null)
            CreateMesh();
        mesh.Clear();
        mesh.vertices = positionBuffer;
        mesh.normals = normalBuffer;
        mesh.tangents = tangentBuffer;
        mesh.colors32 = colorBuffer;
        mesh.uv = definition.vertexUvs;
        mesh.triangles = definition.triangleIndices;
        mesh.bounds = SortedBounds();
        RefreshMaterial();
        SetUpColliders();
    }

    public override void RebuildGeometry()
    {
        if (mesh == null)
            return;
        lumoSpriteDefinition definition = platformCollection.definitions[_spriteId];
        if (positionBuffer == null || positionBuffer.Length != definition.vertexPositions.Length)
            AllocateBuffers(definition);
        FillVertexPositions(positionBuffer, normalBuffer, tangentBuffer);
        FillVertexColors(colorBuffer);
        mesh.Clear();
        mesh.vertices = positionBuffer;
        mesh.normals = normalBuffer;
        mesh.tangents = tangentBuffer;
        mesh.colors32 = colorBuffer;
        mesh.uv = definition.vertexUvs;
        mesh.bounds = SortedBounds();
        mesh.triangles = definition.triangleIndices;
    }

    public override void RefreshVertices()
    {
        if (mesh == null || positionBuffer == null || positionBuffer.Length == 0)
            return;
        lumoSpriteDefinition definition = platformCollection.definitions[_spriteId];
        int normals = definition.vertexNormals != null ? definition.vertexNormals.Length : 0;
        if (normals != normalBuffer.Length)
            normalBuffer = new Vector3[normals];
        int tangents = definition.vertexTangents != null ? definition.vertexTangents.Length : 0;
        if (tangents != tangentBuffer.Length)
            tangentBuffer = new Vector4[tangents];
        FillVertexPositions(positionBuffer, normalBuffer, tangentBuffer);
        mesh.vertices = positionBuffer;
        mesh.normals = normalBuffer;
        mesh.tangents = tangentBuffer;
        mesh.uv = definition.vertexUvs;
        mesh.bounds = SortedBounds();
    }

    public override void RefreshColors()
    {
        if (mesh == null || colorBuffer == null || colorBuffer.Length == 0)
            return;
        FillVertexColors(colorBuffer);
        mesh.colors32 = colorBuffer;
    }

    public override void RefreshMaterial()
    {
        Material wanted = platformCollection.definitions[_spriteId].MaterialForTint(_color);
        Renderer renderer = GetOwnRenderer();
        if (renderer.sharedMaterial != wanted)
            renderer.material = wanted;
    }

    public override int CurrentVertexCount()
    {
        return positionBuffer != null ? positionBuffer.Length : 0;
    }

    public override void RebuildAll()
    {
        base.RebuildAll();
        MeshFilter filter = GetComponent<MeshFilter>();
        if (filter != null)
            filter.mesh = mesh;
    }

    public override void MoveBoundsEdges(Vector3 minimumDelta, Vector3 maximumDelta)
    {
        MoveFullRectangleEdges(minimumDelta, maximumDelta);
    }
}
