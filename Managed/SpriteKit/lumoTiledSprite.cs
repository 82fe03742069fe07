using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// Fills a rectangle of a size in pixels with copies of one sprite, the last
// column and row cut to fit: floors, walls and borders. Every change builds
// the whole mesh again.
public class lumoTiledSprite : lumoBaseSprite
{
    [NonSerialized] Mesh mesh;
    [NonSerialized] Vector2[] uvBuffer;
    [NonSerialized] Vector3[] positionBuffer;
    [NonSerialized] Color32[] colorBuffer;
    [NonSerialized] Vector3[] normalBuffer;
    [NonSerialized] Vector4[] tangentBuffer;
    [NonSerialized] int[] indexBuffer;
    [SerializeField] Vector2 sizeInPixels = new Vector2(50f, 50f);
    [SerializeField] int anchor;
    [SerializeField] bool sizeBoxCollider;
    // The tiled area's box, written by each build.
    [NonSerialized] Vector3 shapeCenter;
    [NonSerialized] Vector3 shapeHalfSize;

    public Vector2 SizeInPixels
    {
        get { return sizeInPixels; }
        set
        {
            if (value != sizeInPixels)
            {
                sizeInPixels = value;
                RefreshVertices();
                RefreshColliders();
            }
        }
    }

    public int Anchor
    {
        get { return anchor; }
        set
        {
            if (value != anchor)
            {
                anchor = value;
                RefreshVertices();
                RefreshColliders();
            }
        }
    }

    public bool SizeBoxCollider
    {
        get { return sizeBoxCollider; }
        set
        {
            if (value != sizeBoxCollider)
            {
                sizeBoxCollider = value;
                RefreshColliders();
            }
        }
    }

    protected override void Awake()
    {
        base.Awake();
        mesh = CreateOwnMesh();
        if (collection == null)
            return;
        if (_spriteId < 0 || _spriteId >= collection.SpriteCount)
            _spriteId = 0;
        Build();
        TakeOwnBoxColliders();
    }

    void OnDestroy()
    {
        if (mesh != null)
            Object.Destroy(mesh);
    }

    new void FillVertexColors(Color32[] colors)
    {
        int vertices, indices;
        lumoSpriteGeometry.CountTiledGeometry(GetCurrentDefinition(), sizeInPixels, out vertices, out indices);
        lumoSpriteGeometry.FillColors(colors, 0, vertices, _color, platformCollection.premultipliedAlpha);
    }

    public override void Build()
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        int vertices, indices;
        lumoSpriteGeometry.CountTiledGeometry(definition, sizeInPixels, out vertices, out indices);
        if (uvBuffer == null || uvBuffer.Length != vertices)
        {
            uvBuffer = new Vector2[vertices];
            positionBuffer = new Vector3[vertices];
            colorBuffer = new Color32[vertices];
        }
        if (indexBuffer == null || indexBuffer.Length != indices)
            indexBuffer = new int[indices];
        bool normals = definition.vertexNormals != null && definition.vertexNormals.Length > 0;
        bool tangents = definition.vertexTangents != null && definition.vertexTangents.Length > 0;
        normalBuffer = new Vector3[normals ? vertices : 0];
        tangentBuffer = new Vector4[tangents ? vertices : 0];
        float centreZ, halfDepth;
        BoxColliderDepth(out centreZ, out halfDepth);
        lumoSpriteGeometry.BuildTiledVertices(positionBuffer, uvBuffer, 0, out shapeCenter, out shapeHalfSize, definition, _scale,
                                              sizeInPixels, anchor, centreZ, halfDepth);
        lumoSpriteGeometry.BuildTiledIndices(indexBuffer, 0, 0, definition, sizeInPixels);
        if (normals || tangents)
            SpreadCornerNormals(definition);
        FillVertexColors(colorBuffer);
        if (mesh == null)
            mesh = CreateOwnMesh();
        else
            mesh.Clear();
        mesh.vertices = positionBuffer;
        mesh.colors32 = colorBuffer;
        mesh.uv = uvBuffer;
        mesh.normals = normalBuffer;
        mesh.tangents = tangentBuffer;
        mesh.triangles = indexBuffer;
        SetSortedBounds(mesh);
        GiveToMeshFilter(mesh);
        RefreshColliders();
        RefreshMaterial();
    }

    // The corners spread once across the whole tiled area, not per tile.
    void SpreadCornerNormals(lumoSpriteDefinition definition)
    {
        Vector3 min = new Vector3(shapeCenter.x - shapeHalfSize.x, shapeCenter.y - shapeHalfSize.y, 0f);
        Vector3 max = new Vector3(shapeCenter.x + shapeHalfSize.x, shapeCenter.y + shapeHalfSize.y, 0f);
        lumoSpriteGeometry.InterpolateCornerNormals(positionBuffer, min, max, definition.vertexNormals, definition.vertexTangents,
                                                    normalBuffer, tangentBuffer);
    }

    public override void RebuildGeometry()
    {
        Build();
    }

    public override void RefreshVertices()
    {
        Build();
    }

    public override void RefreshColors()
    {
        if (colorBuffer == null || colorBuffer.Length == 0)
        {
            Build();
            return;
        }
        FillVertexColors(colorBuffer);
        mesh.colors32 = colorBuffer;
    }

    public override void RefreshMaterial()
    {
        ShowCurrentMaterial();
    }

    // Never a quad's count, so a new sprite id always rebuilds.
    public override int CurrentVertexCount()
    {
        return 16;
    }

    public override void SetUpColliders()
    {
        RefreshColliders();
    }

    public override void RefreshColliders()
    {
        if (sizeBoxCollider)
            SizeKnownBoxCollider(shapeCenter, shapeHalfSize);
    }

    public override void MoveBoundsEdges(Vector3 minimumDelta, Vector3 maximumDelta)
    {
        Vector2 ratio = MovePixelRectangleEdges(sizeInPixels, anchor, minimumDelta, maximumDelta);
        SizeInPixels = new Vector2(sizeInPixels.x * ratio.x, sizeInPixels.y * ratio.y);
    }
}
