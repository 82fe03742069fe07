using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// A sprite that shows only the part of its quad between two clip corners,
// fractions of the untrimmed rectangle: bars and gauges that reveal an
// image. It always draws one quad, and sizes a box collider it already knows
// to the visible part when asked.
public class lumoClippedSprite : lumoBaseSprite
{
    [NonSerialized] Mesh mesh;
    [NonSerialized] Vector2[] uvBuffer;
    [NonSerialized] Vector3[] positionBuffer;
    [NonSerialized] Color32[] colorBuffer;
    [NonSerialized] Vector3[] normalBuffer;
    [NonSerialized] Vector4[] tangentBuffer;
    [SerializeField] Vector2 clipLowerLeft;
    [SerializeField] Vector2 clipUpperRight = new Vector2(1f, 1f);
    [NonSerialized] Rect clipRectangle = new Rect(0f, 0f, 0f, 0f);
    [SerializeField] bool sizeBoxCollider;
    // The visible quad's box, written by each build.
    [NonSerialized] Vector3 shapeCenter;
    [NonSerialized] Vector3 shapeHalfSize;

    public Rect ClipRectangle
    {
        get
        {
            clipRectangle = new Rect(clipLowerLeft.x, clipLowerLeft.y, clipUpperRight.x - clipLowerLeft.x, clipUpperRight.y - clipLowerLeft.y);
            return clipRectangle;
        }
        set
        {
            ClipLowerLeft = new Vector2(value.x, value.y);
            ClipUpperRight = new Vector2(value.x + value.width, value.y + value.height);
        }
    }

    public Vector2 ClipLowerLeft
    {
        get { return clipLowerLeft; }
        set
        {
            if (value != clipLowerLeft)
            {
                clipLowerLeft = value;
                Build();
                RefreshColliders();
            }
        }
    }

    public Vector2 ClipUpperRight
    {
        get { return clipUpperRight; }
        set
        {
            if (value != clipUpperRight)
            {
                clipUpperRight = value;
                Build();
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
        if (collection != null)
        {
            if (_spriteId < 0 || _spriteId >= collection.SpriteCount)
                _spriteId = 0;
            Build();
        }
    }

    void OnDestroy()
    {
        if (mesh != null)
            Object.Destroy(mesh);
    }

    static bool Drawable(lumoSpriteDefinition definition)
    {
        return definition.vertexPositions.Length == 4 && !definition.customGeometry;
    }

    void FillGeometry(Vector3[] positions, Vector2[] uvs)
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        float centreZ, halfDepth;
        BoxColliderDepth(out centreZ, out halfDepth);
        lumoSpriteGeometry.BuildClippedVertices(positions, uvs, 0, out shapeCenter, out shapeHalfSize, definition, _scale, clipLowerLeft,
                                                clipUpperRight, centreZ, halfDepth);
        if (normalBuffer.Length > 0 || tangentBuffer.Length > 0)
            lumoSpriteGeometry.InterpolateCornerNormals(positions, positions[0], positions[3], definition.vertexNormals,
                                                        definition.vertexTangents, normalBuffer, tangentBuffer);
        // Anything but a plain quad collapses to a point and shows nothing.
        if (!Drawable(definition))
        {
            for (int i = 0; i < positions.Length; ++i)
                positions[i] = new Vector3(0f, 0f, 0f);
        }
    }

    new void FillVertexColors(Color32[] colors)
    {
        if (GetCurrentDefinition().vertexPositions.Length == 4)
            lumoSpriteGeometry.FillColors(colors, 0, 4, _color, platformCollection.premultipliedAlpha);
    }

    public override void Build()
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        uvBuffer = new Vector2[4];
        positionBuffer = new Vector3[4];
        colorBuffer = new Color32[4];
        normalBuffer = new Vector3[definition.vertexNormals != null && definition.vertexNormals.Length > 0 ? 4 : 0];
        tangentBuffer = new Vector4[definition.vertexTangents != null && definition.vertexTangents.Length > 0 ? 4 : 0];
        FillGeometry(positionBuffer, uvBuffer);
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
        int[] indices = new int[6];
        lumoSpriteGeometry.BuildClippedIndices(indices, 0, 0, definition);
        mesh.triangles = indices;
        SetSortedBounds(mesh);
        GiveToMeshFilter(mesh);
        RefreshColliders();
        RefreshMaterial();
    }

    public override void RebuildGeometry()
    {
        if (positionBuffer == null || positionBuffer.Length == 0)
        {
            Build();
            return;
        }
        FillGeometry(positionBuffer, uvBuffer);
        mesh.vertices = positionBuffer;
        mesh.uv = uvBuffer;
        mesh.normals = normalBuffer;
        mesh.tangents = tangentBuffer;
        SetSortedBounds(mesh);
    }

    public override void RefreshVertices()
    {
        RebuildGeometry();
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

    public override int CurrentVertexCount()
    {
        return 4;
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
        MoveFullRectangleEdges(minimumDelta, maximumDelta);
    }
}
