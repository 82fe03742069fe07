using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

// A flat rectangle mesh of a size around an anchor point, with a matching
// thin box collider when asked, so that UI layouts can size a plain
// rectangle (a backdrop, a mask, a touch area) like a sprite.
public class lumoUIMeshShape : MonoBehaviour
{
    [NonSerialized] MeshFilter meshFilter;
    [NonSerialized] BoxCollider boxCollider;
    // 0 lower left .. 8 upper right, in rows of three from the bottom.
    public int anchor = 4;
    public Vector2 size = new Vector2(1f, 1f);
    // The rectangle lies at local z = -depth.
    public float depth = 1f;
    public bool createBoxCollider = true;

    static readonly Vector2[] quadUVs = { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f) };
    // Facing the camera that looks along +z.
    static readonly int[] quadTriangles = { 0, 2, 1, 2, 3, 1 };

    const float kColliderThickness = 0.0002f;

    // The anchor point as a fraction of the rectangle from its lower-left
    // corner; anchors outside 0..8 put the lower-left corner at the origin.
    Vector2 AnchorFraction
    {
        get
        {
            if (anchor < 0 || anchor > 8)
                return new Vector2(0f, 0f);
            return new Vector2((anchor % 3) * 0.5f, (anchor / 3) * 0.5f);
        }
    }

    MeshFilter Filter
    {
        get
        {
            if (meshFilter == null)
                meshFilter = GetComponent<MeshFilter>();
            return meshFilter;
        }
    }

    void Awake()
    {
        Build();
    }

    void OnDestroy()
    {
        MeshFilter filter = Filter;
        if (filter != null && filter.sharedMesh != null)
            Object.Destroy(filter.sharedMesh);
    }

    public void Build()
    {
        MeshFilter filter = Filter;
        Mesh mesh = filter != null ? filter.sharedMesh : null;
        if (mesh == null)
        {
            mesh = new Mesh();
            mesh.hideFlags = 4;
            FillMesh(mesh);
            if (filter != null)
                filter.sharedMesh = mesh;
        }
        else
        {
            FillMesh(mesh);
        }
        if (boxCollider == null)
            boxCollider = GetComponent<BoxCollider>();
        if (createBoxCollider)
        {
            if (boxCollider == null)
                boxCollider = gameObject.AddComponent<BoxCollider>();
            Bounds bounds = mesh.bounds;
            boxCollider.center = new Vector3(bounds.center.x, bounds.center.y, -depth);
            boxCollider.size = new Vector3(bounds.size.x, bounds.size.y, kColliderThickness);
        }
        else if (boxCollider != null)
        {
            Object.Destroy(boxCollider);
            boxCollider = null;
        }
    }

    public void FillMesh(Mesh mesh)
    {
        Vector2 f = AnchorFraction;
        Vector3 offset = new Vector3(-f.x * size.x, -f.y * size.y, 0f);
        Vector3 back = new Vector3(0f, 0f, -depth);
        mesh.vertices = new Vector3[]
        {
            offset + back,
            offset + new Vector3(size.x, 0f, 0f) + back,
            offset + new Vector3(0f, size.y, 0f) + back,
            offset + new Vector3(size.x, size.y, 0f) + back,
        };
        mesh.uv = quadUVs;
        mesh.triangles = quadTriangles;
        Bounds bounds = new Bounds();
        bounds.SetMinMax(offset, offset + new Vector3(size.x, size.y, 0f));
        mesh.bounds = bounds;
    }

    // Moves the lower-left corner by minDelta and the upper-right corner by
    // maxDelta (x and y) while the anchor keeps its fraction.
    public void Reshape(Vector3 minDelta, Vector3 maxDelta)
    {
        Vector3 oldSize = new Vector3(size.x, size.y, 0f);
        Vector2 f = AnchorFraction;
        Vector3 oldMin = new Vector3(-f.x * oldSize.x, -f.y * oldSize.y, 0f);
        Vector3 newSize = oldSize + maxDelta - minDelta;
        Vector3 scaledMin = new Vector3(
            Mathf.NearlyEqual(oldSize.x, 0f) ? 0f : oldMin.x * newSize.x / oldSize.x,
            Mathf.NearlyEqual(oldSize.y, 0f) ? 0f : oldMin.y * newSize.y / oldSize.y, 0f);
        Vector3 shift = oldMin + minDelta - scaledMin;
        shift.z = 0f;
        transform.position = transform.TransformPoint(shift);
        size = new Vector2(newSize.x, newSize.y);
        Build();
    }

    // An editing aid; the player never draws it.
    void OnDrawGizmos()
    {
        MeshFilter filter = Filter;
        Mesh mesh = filter != null ? filter.sharedMesh : null;
        if (mesh == null)
            return;
        Bounds bounds = mesh.bounds;
        Vector3 centre = new Vector3(bounds.center.x, bounds.center.y, -depth * 1.001f / 2f);
        Vector3 extent = new Vector3(2f * bounds.extents.x, 2f * bounds.extents.y, depth * 1.001f);
        Gizmos.matrix = transform.localToWorldMatrix;
        Gizmos.color = new Color(56f / 255f, 146f / 255f, 227f / 255f, 96f / 255f);
        Gizmos.DrawCube(centre, extent);
        Gizmos.color = new Color(22f / 255f, 145f / 255f, 1f, 1f);
        Gizmos.DrawWireCube(centre, extent);
    }
}
