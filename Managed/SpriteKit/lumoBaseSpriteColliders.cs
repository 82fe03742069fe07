using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

// The collider half of the base sprite: the 3D box or mesh collider, or the
// 2D box, polygon and edge colliders, that the current definition asks for,
// sized for the current scale. Colliders are made once and reused; surplus
// 2D path colliders are disabled, never removed.
public abstract partial class lumoBaseSprite
{
    // Where a 3D box goes when the definition wants none of the kit's.
    static readonly Vector3 kParkedCentre = new Vector3(0f, 0f, -100000f);

    public virtual void SetUpColliders()
    {
        // Most sprites have no collider: the set-up compiles only for those
        // that do.
        lumoSpriteDefinition definition = platformCollection.definitions[_spriteId];
        if (definition.colliderKind != 0)
            SetUpCollidersOf(definition);
    }

    void SetUpCollidersOf(lumoSpriteDefinition definition)
    {
        if (definition.physicsWorld != 0)
        {
            if (definition.physicsWorld == 1)
                RefreshColliders();
            return;
        }
        if (GetComponent<Collider>() != null)
        {
            boxCollider = GetComponent<BoxCollider>();
            meshCollider = GetComponent<MeshCollider>();
        }
        if ((ForcesBoxCollider() || definition.colliderKind == 2) && meshCollider == null)
        {
            if (boxCollider == null)
                boxCollider = gameObject.AddComponent<BoxCollider>();
        }
        else if (definition.colliderKind == 3 && boxCollider == null)
        {
            if (meshCollider == null)
                meshCollider = gameObject.AddComponent<MeshCollider>();
            if (colliderMesh == null)
            {
                colliderMesh = new Mesh();
                colliderMesh.hideFlags = 4;
            }
            colliderMesh.Clear();
            Vector3[] points = definition.colliderPoints;
            colliderMeshVertices = new Vector3[points.Length];
            for (int i = 0; i < points.Length; ++i)
                colliderMeshVertices[i] = Vector3.Scale(points[i], _scale);
            colliderMesh.vertices = colliderMeshVertices;
            float handedness = _scale.x * _scale.y * _scale.z;
            colliderMesh.triangles = handedness >= 0f ? definition.colliderTrianglesFront : definition.colliderTrianglesMirrored;
            meshCollider.sharedMesh = colliderMesh;
            meshCollider.convex = definition.colliderIsConvex;
            meshCollider.smoothSphereCollisions = definition.colliderSmoothSpheres;
            Rigidbody body = GetComponent<Rigidbody>();
            if (body != null)
                body.centerOfMass = new Vector3(0f, 0f, 0f);
        }
        else if (definition.colliderKind != 1 && Application.isPlaying)
        {
            Debug.LogError("lumoBaseSprite '" + gameObject.name + "' already has a collider of another kind than its sprite asks for; " +
                           "remove it to let the sprite make its own");
        }
        RefreshColliders();
    }

    public virtual void RefreshColliders()
    {
        lumoSpriteDefinition definition = platformCollection.definitions[_spriteId];
        if (definition.physicsWorld == 0)
            RefreshColliders3D(definition);
        else if (definition.physicsWorld == 1)
            RefreshColliders2D(definition);
    }

    void RefreshColliders3D(lumoSpriteDefinition definition)
    {
        Vector3[] points = definition.colliderPoints;
        if (definition.colliderKind == 2 && boxCollider == null)
        {
            boxCollider = GetComponent<BoxCollider>();
            if (boxCollider == null)
                boxCollider = gameObject.AddComponent<BoxCollider>();
        }
        if (boxCollider == null)
            return;
        switch (definition.colliderKind)
        {
        case 2:
            // A flipped sprite keeps its negative size component: that is
            // the stored value.
            boxCollider.center = Vector3.Scale(points[0], _scale);
            boxCollider.size = Vector3.Scale(points[1] * 2f, _scale);
            break;
        case 1:
        case 3:
            boxCollider.center = kParkedCentre;
            boxCollider.size = new Vector3(0f, 0f, 0f);
            break;
        }
    }

    void RefreshColliders2D(lumoSpriteDefinition definition)
    {
        switch (definition.colliderKind)
        {
        case 2:
        {
            if (boxCollider2D == null)
            {
                boxCollider2D = GetComponent<BoxCollider2D>();
                if (boxCollider2D == null)
                    boxCollider2D = gameObject.AddComponent<BoxCollider2D>();
            }
            DisableAll(polygonColliderList);
            DisableAll(edgeColliderList);
            if (!boxCollider2D.enabled)
                boxCollider2D.enabled = true;
            Vector3[] points = definition.colliderPoints;
            boxCollider2D.center = new Vector2(points[0].x * _scale.x, points[0].y * _scale.y);
            boxCollider2D.size = new Vector2(Mathf.Abs(2f * points[1].x * _scale.x), Mathf.Abs(2f * points[1].y * _scale.y));
            break;
        }
        case 1:
            DisableBox2D();
            DisableAll(polygonColliderList);
            DisableAll(edgeColliderList);
            break;
        case 3:
            DisableBox2D();
            FitPathColliders(polygonColliderList, definition.polygonPaths2D, (collider, points) => collider.points = points);
            FitPathColliders(edgeColliderList, definition.edgePaths2D, (collider, points) => collider.points = points);
            break;
        }
    }

    void DisableBox2D()
    {
        if (boxCollider2D != null && boxCollider2D.enabled)
            boxCollider2D.enabled = false;
    }

    static void DisableAll<T>(List<T> colliders) where T : Collider2D
    {
        foreach (T collider in colliders)
        {
            if (collider != null && collider.enabled)
                collider.enabled = false;
        }
    }

    // One enabled collider per path; those beyond are disabled and kept.
    void FitPathColliders<T>(List<T> colliders, lumoColliderPath[] paths, Action<T, Vector2[]> setPoints) where T : Collider2D
    {
        int count = paths != null ? paths.Length : 0;
        for (int i = 0; i < colliders.Count; ++i)
        {
            if (colliders[i] == null)
                colliders[i] = gameObject.AddComponent<T>();
        }
        while (colliders.Count < count)
            colliders.Add(gameObject.AddComponent<T>());
        bool unscaled = _scale.x == 1f && _scale.y == 1f;
        for (int i = 0; i < count; ++i)
        {
            T collider = colliders[i];
            if (!collider.enabled)
                collider.enabled = true;
            Vector2[] points = paths[i].points;
            if (!unscaled)
            {
                Vector2 factor = new Vector2(_scale.x, _scale.y);
                Vector2[] scaled = new Vector2[points.Length];
                for (int p = 0; p < points.Length; ++p)
                    scaled[p] = Vector2.Scale(points[p], factor);
                points = scaled;
            }
            setPoints(collider, points);
        }
        for (int i = count; i < colliders.Count; ++i)
        {
            if (colliders[i].enabled)
                colliders[i].enabled = false;
        }
    }

    // Swaps the box collider of the other physics world for this one's.
    public void EnsureColliderForPhysicsEngine()
    {
        lumoSpriteDefinition definition = GetCurrentDefinition();
        if (definition == null)
            return;
        if (definition.physicsWorld == 0)
        {
            boxCollider2D = GetComponent<BoxCollider2D>();
            if (boxCollider2D != null)
                Object.DestroyImmediate(boxCollider2D, true);
            boxCollider = GetComponent<BoxCollider>();
            if (boxCollider == null)
                boxCollider = gameObject.AddComponent<BoxCollider>();
        }
        else if (definition.physicsWorld == 1)
        {
            boxCollider = GetComponent<BoxCollider>();
            if (boxCollider != null)
                Object.DestroyImmediate(boxCollider, true);
            boxCollider2D = GetComponent<BoxCollider2D>();
            if (boxCollider2D == null)
                boxCollider2D = gameObject.AddComponent<BoxCollider2D>();
        }
    }
}
