using System;
using System.Text;
using ArdynEngine;
using Object = ArdynEngine.Object;

// Text in a kit bitmap font, as one mesh of quads beside an engine mesh
// filter and mesh renderer. Setting a property raises bits of updateFlags
// (1 geometry, 2 colours, 4 buffers); the first raised bit queues the mesh
// with the update manager, which rebuilds it once per commit. The word wrap
// and the text queries are in lumoTextMeshQueries.cs.
public partial class lumoTextMesh : MonoBehaviour, lumoSpriteCollectionInterface
{
    public const int GeometryChanged = 1;
    public const int ColorsChanged = 2;
    public const int BuffersChanged = 4;

    [NonSerialized] lumoFontData fontInst;
    [NonSerialized] string formattedText = "";
    // The first layout kept the settings in the component itself; they move
    // into data on first access.
    [SerializeField] lumoFontData _font;
    [SerializeField] string _text = "";
    [SerializeField] lumoTextMeshData data = new lumoTextMeshData();
    [NonSerialized] Vector3[] vertices;
    [NonSerialized] Vector2[] uvs;
    [NonSerialized] Vector2[] uv2;
    [NonSerialized] Color32[] colors;
    [NonSerialized] Color32[] untintedColors;
    [NonSerialized] Mesh mesh;
    [NonSerialized] MeshFilter meshFilter;
    [NonSerialized] Renderer ownRenderer;
    [SerializeField] Color _color = Color.White;
    [SerializeField] Color _color2 = Color.White;
    [SerializeField] bool _useGradient;
    [SerializeField] int _gradientIndex;
    [SerializeField] int _anchor = 6;
    [SerializeField] Vector3 _scale = new Vector3(1f, 1f, 1f);
    [SerializeField] bool _kerning;
    [SerializeField] int _maxChars = 16;
    [SerializeField] bool _inlineStyling;
    [SerializeField] bool _formatting;
    [SerializeField] int _wordWrapWidth;
    [SerializeField] float _spacing;
    [SerializeField] float _lineSpacing;
    [NonSerialized] public int updateFlags = BuffersChanged;
    [NonSerialized] int commitCount;

    void EnsureData()
    {
        if (data.version == lumoTextMeshData.CurrentVersion)
            return;
        data.font = _font;
        data.text = _text;
        data.color = _color;
        data.color2 = _color2;
        data.useGradient = _useGradient;
        data.gradientIndex = _gradientIndex;
        data.anchor = _anchor;
        data.textScale = _scale;
        data.kerning = _kerning;
        data.maxChars = _maxChars;
        data.inlineStyling = _inlineStyling;
        data.wordWrapOn = _formatting;
        data.wordWrapWidth = _wordWrapWidth;
        data.spacing = _spacing;
        data.lineSpacing = _lineSpacing;
        data.version = lumoTextMeshData.CurrentVersion;
    }

    public lumoFontData font
    {
        get { EnsureData(); return data.font; }
        set
        {
            EnsureData();
            data.font = value;
            SetNeedsUpdate(GeometryChanged);
            UpdateFontInstance();
            RefreshMaterial();
        }
    }

    public string text
    {
        get { EnsureData(); return data.text; }
        set { EnsureData(); data.text = value; SetNeedsUpdate(GeometryChanged); }
    }

    public bool wordWrapOn
    {
        get { EnsureData(); return data.wordWrapOn; }
        set
        {
            EnsureData();
            if (data.wordWrapOn != value)
            {
                data.wordWrapOn = value;
                SetNeedsUpdate(GeometryChanged);
            }
        }
    }

    public int wordWrapWidth
    {
        get { EnsureData(); return data.wordWrapWidth; }
        set
        {
            EnsureData();
            if (data.wordWrapWidth != value)
            {
                data.wordWrapWidth = value;
                SetNeedsUpdate(GeometryChanged);
            }
        }
    }

    public Color color
    {
        get { EnsureData(); return data.color; }
        set { EnsureData(); data.color = value; SetNeedsUpdate(ColorsChanged); }
    }

    public Color color2
    {
        get { EnsureData(); return data.color2; }
        set { EnsureData(); data.color2 = value; SetNeedsUpdate(ColorsChanged); }
    }

    public bool useGradient
    {
        get { EnsureData(); return data.useGradient; }
        set { EnsureData(); data.useGradient = value; SetNeedsUpdate(ColorsChanged); }
    }

    public int anchor
    {
        get { EnsureData(); return data.anchor; }
        set { EnsureData(); data.anchor = value; SetNeedsUpdate(GeometryChanged); }
    }

    public Vector3 scale
    {
        get { EnsureData(); return data.textScale; }
        set { EnsureData(); data.textScale = value; SetNeedsUpdate(GeometryChanged); }
    }

    public bool kerning
    {
        get { EnsureData(); return data.kerning; }
        set { EnsureData(); data.kerning = value; SetNeedsUpdate(GeometryChanged); }
    }

    public bool inlineStyling
    {
        get { EnsureData(); return data.inlineStyling; }
        set { EnsureData(); data.inlineStyling = value; SetNeedsUpdate(GeometryChanged); }
    }

    public int maxChars
    {
        get { EnsureData(); return data.maxChars; }
        set { EnsureData(); data.maxChars = value; SetNeedsUpdate(BuffersChanged); }
    }

    // Kept within the font's gradients; a font without gradients keeps 0.
    public int gradientIndex
    {
        get { EnsureData(); return data.gradientIndex; }
        set
        {
            EnsureData();
            int count = data.font != null ? data.font.gradientCount : 0;
            data.gradientIndex = count > 0 ? value % count : 0;
            SetNeedsUpdate(GeometryChanged);
        }
    }

    public float spacing
    {
        get { EnsureData(); return data.spacing; }
        set
        {
            EnsureData();
            if (data.spacing != value)
            {
                data.spacing = value;
                SetNeedsUpdate(GeometryChanged);
            }
        }
    }

    public float lineSpacing
    {
        get { EnsureData(); return data.lineSpacing; }
        set
        {
            EnsureData();
            if (data.lineSpacing != value)
            {
                data.lineSpacing = value;
                SetNeedsUpdate(GeometryChanged);
            }
        }
    }

    public int SortingOrder
    {
        get { return GetOwnRenderer().sortingOrder; }
        set
        {
            int order = lumoBaseSprite.ClampSortingOrder(value);
            Renderer renderer = GetOwnRenderer();
            if (renderer.sortingOrder != order)
            {
                data.renderLayer = order;
                renderer.sortingOrder = order;
            }
        }
    }

    public string FormattedText { get { return formattedText; } }

    // The mesh this text draws into; null before the first build.
    public Mesh TextMesh { get { return mesh; } }

    // How many queued changes were rebuilt into the mesh so far.
    public int CommitCount { get { return commitCount; } }

    Renderer GetOwnRenderer()
    {
        if (ownRenderer == null)
            ownRenderer = GetComponent<Renderer>();
        return ownRenderer;
    }

    MeshFilter GetMeshFilter()
    {
        if (meshFilter == null)
            meshFilter = GetComponent<MeshFilter>();
        return meshFilter;
    }

    public void SetNeedsUpdate(int bits)
    {
        if (updateFlags == 0)
        {
            updateFlags |= bits;
            lumoUpdateManager.QueueCommit(this);
        }
        else
            updateFlags |= bits;
    }

    public void Commit()
    {
        lumoUpdateManager.CommitNow();
    }

    public void Init(bool force)
    {
        if (force)
            SetNeedsUpdate(BuffersChanged);
        Build();
    }

    public void RefreshMaterial()
    {
        if (fontInst == null)
            return;
        Renderer renderer = GetOwnRenderer();
        if (renderer != null && renderer.sharedMaterial != fontInst.materialInstance)
            renderer.material = fontInst.materialInstance;
    }

    public bool ReferencesCollection(lumoSpriteCollectionData collection)
    {
        if (data.font != null && data.font.spriteCollection != null)
            return data.font.spriteCollection == collection;
        return true;
    }

    public void RebuildAll()
    {
        if (data.font != null)
        {
            fontInst = data.font.GetPlatformVariant();
            RefreshMaterial();
        }
        Init(true);
    }

    void Awake()
    {
        EnsureData();
        if (data.font != null)
            fontInst = data.font.GetPlatformVariant();
        updateFlags = BuffersChanged;
        if (data.font != null)
        {
            Build();
            RefreshMaterial();
        }
        updateFlags = 0;
    }

    void OnDestroy()
    {
        MeshFilter filter = GetMeshFilter();
        if (filter != null && filter.sharedMesh != null)
        {
            Object.DestroyImmediate(filter.sharedMesh, true);
            filter.mesh = null;
        }
    }

    void UpdateFontInstance()
    {
        if (data != null && data.font != null)
        {
            fontInst = data.font.GetPlatformVariant();
            if (fontInst != null)
                fontInst.InitDictionary();
        }
    }

    // Rebuilds what the raised bits ask for. Without a font the bits stay
    // raised, so the text is built once the font arrives.
    public void CommitInternal()
    {
        UpdateFontInstance();
        if (fontInst == null)
            return;
        ++commitCount;
        fontInst.InitDictionary();
        if ((updateFlags & BuffersChanged) != 0 || mesh == null)
        {
            Build();
            updateFlags = 0;
            return;
        }
        if ((updateFlags & GeometryChanged) != 0)
        {
            FormatText();
            lumoTextMeshFormat format = lumoTextGeometry.PrepareInput(data, fontInst, formattedText);
            int drawn = lumoTextGeometry.LayoutTextGeometry(vertices, uvs, uv2, untintedColors, format, 0);
            for (int v = 4 * drawn; v < 4 * data.maxChars; ++v)
                vertices[v] = new Vector3(0f, 0f, 0f);
            mesh.vertices = vertices;
            mesh.uv = uvs;
            if (fontInst.textureGradient)
                mesh.uv2 = uv2;
            if (fontInst.isPacked)
            {
                colors = untintedColors;
                mesh.colors32 = colors;
            }
            if (data.inlineStyling)
                updateFlags |= ColorsChanged;
            SortedBounds();
        }
        if (!fontInst.isPacked && (updateFlags & ColorsChanged) != 0)
        {
            Tint();
            mesh.colors32 = colors;
        }
        updateFlags = 0;
    }

    void SortedBounds()
    {
        mesh.RecalculateBounds();
        mesh.bounds = lumoBaseSprite.BoundsForSortingOrder(mesh.bounds, lumoBaseSprite.ClampSortingOrder(data.renderLayer));
    }

    void Tint()
    {
        if (colors == null || colors == untintedColors || colors.Length != untintedColors.Length)
            colors = new Color32[untintedColors.Length];
        TintColors(untintedColors, colors, data, fontInst.premultipliedAlpha);
    }

    // Each channel is the tint's times the untinted one's, over 255; the top
    // two vertices of a quad take the upper tint. Target may be the source.
    public static void TintColors(Color32[] untinted, Color32[] target, lumoTextMeshData settings, bool premultiply)
    {
        Color32 upper = settings.color;
        Color32 lower = settings.useGradient ? settings.color2 : settings.color;
        for (int k = 0; k < untinted.Length; ++k)
        {
            Color32 tint = (k % 4) < 2 ? upper : lower;
            Color32 source = untinted[k];
            Color32 result = new Color32((byte)(tint.r * source.r / 255), (byte)(tint.g * source.g / 255),
                                         (byte)(tint.b * source.b / 255), (byte)(tint.a * source.a / 255));
            if (premultiply)
            {
                result.r = (byte)(result.a * result.r / 255);
                result.g = (byte)(result.a * result.g / 255);
                result.b = (byte)(result.a * result.b / 255);
            }
            target[k] = result;
        }
    }

    void Build()
    {
        if (fontInst == null || ((updateFlags & BuffersChanged) == 0 && mesh != null))
            return;
        fontInst.InitDictionary();
        FormatText();
        lumoTextMeshFormat format = lumoTextGeometry.PrepareInput(data, fontInst, formattedText);
        int vertexCount, indexCount;
        lumoTextGeometry.QuadBufferSizes(format, out vertexCount, out indexCount);
        vertices = new Vector3[vertexCount];
        uvs = new Vector2[vertexCount];
        colors = new Color32[vertexCount];
        untintedColors = new Color32[vertexCount];
        uv2 = fontInst.textureGradient ? new Vector2[vertexCount] : null;
        int[] triangles = new int[indexCount];
        lumoTextGeometry.LayoutTextGeometry(vertices, uvs, uv2, untintedColors, format, 0);
        if (!fontInst.isPacked)
            Tint();
        else
            colors = untintedColors;
        lumoTextGeometry.FillQuadIndices(triangles, 0, 0, format);
        if (mesh != null)
            mesh.Clear();
        else
        {
            mesh = new Mesh();
            mesh.hideFlags = 4;
            MeshFilter filter = GetMeshFilter();
            if (filter != null)
                filter.mesh = mesh;
        }
        mesh.vertices = vertices;
        mesh.uv = uvs;
        if (fontInst.textureGradient)
            mesh.uv2 = uv2;
        mesh.triangles = triangles;
        mesh.colors32 = colors;
        SortedBounds();
        updateFlags = 0;
    }
}
