using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// A quad sprite stretched to a size in pixels while its four borders keep
// their own size (nine-slice panels and buttons), placed by an anchor, with
// or without its centre cell. Objects of the older layout, which stored a
// scale instead of a size, are converted by their first build.
public class lumoSlicedSprite : lumoBaseSprite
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
    [SerializeField] bool omitCenterCell;
    [SerializeField] bool legacyLayout;
    // Fractions of the sprite's own height and width.
    [SerializeField] float borderUpper = 0.2f;
    [SerializeField] float borderLower = 0.2f;
    [SerializeField] float borderLeft = 0.2f;
    [SerializeField] float borderRight = 0.2f;
    [SerializeField] bool sizeBoxCollider;
    // The built rectangle's box, written by each vertex fill.
    [NonSerialized] Vector3 shapeCenter;
    [NonSerialized] Vector3 shapeHalfSize;

    public bool OmitCenterCell
    {
        get { return omitCenterCell; }
        set
        {
            if (value != omitCenterCell)
            {
                omitCenterCell = value;
                RefreshIndices();
            }
        }
    }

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

    public float BorderLeft { get { return borderLeft; } }
    public float BorderRight { get { return borderRight; } }

    public void SetBorders(float left, float lower, float right, float upper)
    {
        if (left == borderLeft && lower == borderLower && right == borderRight && upper == borderUpper)
            return;
        borderLeft = left;
        borderLower = lower;
        borderRight = right;
        borderUpper = upper;
        RefreshVertices();
    }

    protected override void Awake()
    {
        base.Awake();
        mesh = CreateOwnMesh();
        TakeOwnBoxColliders();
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

    void FillIndices()
    {
        indexBuffer = new int[omitCenterCell ? 48 : 54];
        lumoSpriteGeometry.BuildSlicedIndices(indexBuffer, 0, 0, GetCurrentDefinition(), omitCenterCell);
    }

    void RefreshIndices()
    {
        if (mesh == null)
            return;
        FillIndices();
        mesh.triangles = indexBuffer;
    }

    void FillGeometry(Vector3[] positions, Vector2[] uvs)
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        float centreZ, halfDepth;
        BoxColliderDepth(out centreZ, out halfDepth);
        lumoSpriteGeometry.BuildSlicedVertices(positions, uvs, 0, out shapeCenter, out shapeHalfSize, definition, _scale, sizeInPixels,
                                               new Vector2(borderLeft, borderLower), new Vector2(borderRight, borderUpper), anchor,
                                               centreZ, halfDepth);
        if (normalBuffer.Length > 0 || tangentBuffer.Length > 0)
            lumoSpriteGeometry.InterpolateCornerNormals(positions, positions[0], positions[15], definition.vertexNormals,
                                                        definition.vertexTangents, normalBuffer, tangentBuffer);
        if (definition.vertexPositions.Length != 4 || definition.customGeometry)
        {
            for (int i = 0; i < positions.Length; ++i)
                positions[i] = new Vector3(0f, 0f, 0f);
        }
    }

    new void FillVertexColors(Color32[] colors)
    {
        lumoSpriteGeometry.FillColors(colors, 0, 16, _color, platformCollection.premultipliedAlpha);
    }

    public override void Build()
    {
        if (legacyLayout)
            ConvertLegacyLayout();
        lumoSpriteDefinition definition = GetCurrentDefinition();
        uvBuffer = new Vector2[16];
        positionBuffer = new Vector3[16];
        colorBuffer = new Color32[16];
        normalBuffer = new Vector3[definition.vertexNormals != null && definition.vertexNormals.Length > 0 ? 16 : 0];
        tangentBuffer = new Vector4[definition.vertexTangents != null && definition.vertexTangents.Length > 0 ? 16 : 0];
        FillIndices();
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
        mesh.triangles = indexBuffer;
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
        RefreshColliders();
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

    // |v − target| / n below a hundredth.
    static bool NearlyAt(float value, float target, float size)
    {
        return Mathf.Abs(Mathf.Abs(value - target) / size) < 0.01f;
    }

    // Where the full bounds' centre lies, against half the size: the
    // centre's x (left, centre, right of the origin) and y (below, on,
    // above), and the anchor each pair means, first match first.
    static readonly int[,] kLegacyAnchors = {
        { 0, -1, 7 }, { 0, 0, 4 }, { 0, 1, 1 },
        { -1, -1, 8 }, { -1, 0, 5 }, { -1, 1, 2 },
        { 1, -1, 6 }, { 1, 0, 3 }, { 1, 1, 0 },
    };

    // The older layout stored a scale and took its anchor from where the
    // definition's geometry lies around the origin.
    void ConvertLegacyLayout()
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        Vector3 centre = definition.fullBounds[0];
        Vector3 size = definition.fullBounds[1];
        int found = -1;
        for (int i = 0; i < kLegacyAnchors.GetLength(0) && found < 0; ++i)
        {
            if (NearlyAt(centre.x, kLegacyAnchors[i, 0] * size.x / 2f, size.x) &&
                NearlyAt(centre.y, kLegacyAnchors[i, 1] * size.y / 2f, size.y))
                found = kLegacyAnchors[i, 2];
        }
        if (found < 0)
        {
            Debug.LogError("lumoSlicedSprite '" + name + "': the sprite's centre matches no anchor of the older layout; " +
                           "it is anchored at its middle");
            found = 4;
        }
        anchor = found;
        sizeInPixels = new Vector2(_scale.x * size.x / definition.unitsPerPixel.x, _scale.y * size.y / definition.unitsPerPixel.y);
        _scale = new Vector3(1f, 1f, 1f);
        legacyLayout = false;
    }

    public override void MoveBoundsEdges(Vector3 minimumDelta, Vector3 maximumDelta)
    {
        Vector2 ratio = MovePixelRectangleEdges(sizeInPixels, anchor, minimumDelta, maximumDelta);
        SizeInPixels = new Vector2(sizeInPixels.x * ratio.x, sizeInPixels.y * ratio.y);
    }
}
