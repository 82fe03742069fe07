using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class ColliderCases
    {
        static lumoSpriteDefinition Box(int world, int kind)
        {
            lumoSpriteDefinition definition = Kit.Quad("box", 20f, 10f);
            definition.physicsWorld = world;
            definition.colliderKind = kind;
            definition.colliderPoints = new Vector3[] { new Vector3(0.5f, 0.25f, 0f), new Vector3(1f, 0.5f, 0.2f) };
            return definition;
        }

        static lumoSpriteDefinition Paths(int polygons, int edges)
        {
            lumoSpriteDefinition definition = Kit.Quad("paths", 20f, 10f);
            definition.physicsWorld = 1;
            definition.colliderKind = 3;
            definition.polygonPaths2D = new lumoColliderPath[polygons];
            for (int i = 0; i < polygons; ++i)
            {
                definition.polygonPaths2D[i] = new lumoColliderPath();
                definition.polygonPaths2D[i].points = new Vector2[] { new Vector2(i, 0f), new Vector2(i + 1f, 0f), new Vector2(i, 1f) };
            }
            definition.edgePaths2D = new lumoColliderPath[edges];
            for (int i = 0; i < edges; ++i)
            {
                definition.edgePaths2D[i] = new lumoColliderPath();
                definition.edgePaths2D[i].points = new Vector2[] { new Vector2(0f, i), new Vector2(2f, i) };
            }
            return definition;
        }

        static int Enabled<T>(GameObject holder) where T : Collider2D
        {
            int count = 0;
            foreach (T collider in holder.GetComponents<T>())
                count += collider.enabled ? 1 : 0;
            return count;
        }

        public static void NoColliderKindMakesNothing()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Box(0, 0), Box(1, 0));
                GameObject holder = Kit.SpriteObject(scene, "sprite");
                lumoSprite sprite = lumoSprite.AddComponent(holder, collection, 0);
                sprite.spriteId = 1;
                Check.Equal(null, holder.GetComponent<Collider>(), "no 3D collider");
                Check.Equal(null, holder.GetComponent<Collider2D>(), "no 2D collider");
            }
        }

        public static void BoxesOfBothWorldsUnderAFlip()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Box(0, 2), Box(1, 2));
                GameObject solid = Kit.SpriteObject(scene, "3D");
                lumoSprite sprite3D = lumoSprite.AddComponent(solid, collection, 0);
                BoxCollider box = solid.GetComponent<BoxCollider>();
                Check.True(box != null, "a 3D box");
                Within.Vector(new Vector3(0.5f, 0.25f, 0f), box.center, "centre");
                Within.Vector(new Vector3(2f, 1f, 0.4f), box.size, "size");
                sprite3D.scale = new Vector3(-1f, 1f, 1f);
                Within.Vector(new Vector3(-0.5f, 0.25f, 0f), box.center, "flipped centre");
                Within.Vector(new Vector3(-2f, 1f, 0.4f), box.size, "the stored size keeps its sign");

                GameObject flat = Kit.SpriteObject(scene, "2D");
                lumoSprite sprite2D = lumoSprite.AddComponent(flat, collection, 1);
                BoxCollider2D box2D = flat.GetComponent<BoxCollider2D>();
                Check.True(box2D != null, "a 2D box");
                sprite2D.scale = new Vector3(-1f, 1f, 1f);
                Within.Vector(new Vector2(2f, 1f), box2D.size, "2D size stays positive");
                Check.Equal(null, flat.GetComponent<BoxCollider>(), "no 3D box on the 2D sprite");
            }
        }

        public static void MeshCollidersFollowTheHandedness()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteDefinition definition = Kit.Quad("mesh", 20f, 10f);
                definition.colliderKind = 3;
                definition.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f) };
                definition.colliderTrianglesFront = new int[] { 0, 1, 2 };
                definition.colliderTrianglesMirrored = new int[] { 0, 2, 1 };
                definition.colliderIsConvex = true;
                lumoSpriteCollectionData collection = Kit.Collection(scene, definition);
                GameObject holder = Kit.SpriteObject(scene, "mesh");
                holder.AddComponent<Rigidbody>().centerOfMass = new Vector3(3f, 3f, 3f);
                lumoSprite sprite = lumoSprite.AddComponent(holder, collection, 0);
                MeshCollider collider = holder.GetComponent<MeshCollider>();
                Check.True(collider != null && collider.sharedMesh != null, "a mesh collider with a mesh");
                Check.Equal(true, collider.convex, "convex");
                Check.Equal(new Vector3(0f, 0f, 0f), holder.GetComponent<Rigidbody>().centerOfMass, "centre of mass reset");
                Check.Equal(2, collider.sharedMesh.triangles[2], "front winding");
                sprite.scale = new Vector3(-2f, 1f, 1f);
                sprite.SetUpColliders();
                Check.Equal(1, collider.sharedMesh.triangles[2], "mirrored winding");
                Within.Vector(new Vector3(-2f, 0f, 0f), collider.sharedMesh.vertices[1], "scaled vertex");
            }
        }

        public static void PathCollidersAreKeptAndDisabled()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Paths(3, 2), Paths(1, 1), Box(1, 2), Box(1, 1));
                GameObject holder = Kit.SpriteObject(scene, "paths");
                lumoSprite sprite = lumoSprite.AddComponent(holder, collection, 0);
                Check.Equal(3, Enabled<PolygonCollider2D>(holder), "three polygons");
                Check.Equal(2, Enabled<EdgeCollider2D>(holder), "two edges");
                sprite.spriteId = 1;
                Check.Equal(3, holder.GetComponents<PolygonCollider2D>().Length, "polygons kept");
                Check.Equal(1, Enabled<PolygonCollider2D>(holder), "one enabled");
                Check.Equal(1, Enabled<EdgeCollider2D>(holder), "one edge enabled");
                sprite.spriteId = 2;
                Check.Equal(0, Enabled<PolygonCollider2D>(holder), "no polygon under a box");
                Check.Equal(0, Enabled<EdgeCollider2D>(holder), "no edge under a box");
                Check.Equal(true, holder.GetComponent<BoxCollider2D>().enabled, "the box");
                sprite.spriteId = 3;
                Check.Equal(false, holder.GetComponent<BoxCollider2D>().enabled, "user-supplied: the kit's box is off");
                sprite.spriteId = 0;
                Check.Equal(3, Enabled<PolygonCollider2D>(holder), "back to three");
                Check.Equal(false, holder.GetComponent<BoxCollider2D>().enabled, "box off under paths");
            }
        }

        public static void UserSuppliedParksThe3DBox()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Box(0, 1));
                GameObject holder = Kit.SpriteObject(scene, "user");
                BoxCollider box = holder.AddComponent<BoxCollider>();
                lumoSprite.AddComponent(holder, collection, 0);
                Within.Vector(new Vector3(0f, 0f, -100000f), box.center, "parked centre");
                Within.Vector(new Vector3(0f, 0f, 0f), box.size, "no size");
            }
        }

        public static void SwappingTheBoxForThePhysicsWorld()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Kit.Collection(scene, Box(0, 0), Box(1, 0));
                GameObject holder = Kit.SpriteObject(scene, "swap");
                lumoSprite sprite = lumoSprite.AddComponent(holder, collection, 0);
                holder.AddComponent<BoxCollider2D>();
                sprite.EnsureColliderForPhysicsEngine();
                Check.Equal(null, holder.GetComponent<BoxCollider2D>(), "2D box gone");
                Check.True(holder.GetComponent<BoxCollider>() != null, "3D box made");
                sprite.spriteId = 1;
                sprite.EnsureColliderForPhysicsEngine();
                Check.Equal(null, holder.GetComponent<BoxCollider>(), "3D box gone");
                Check.True(holder.GetComponent<BoxCollider2D>() != null, "2D box made");
            }
        }
    }
}
