using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class AttachPointCases
    {
        static lumoSpriteAttachPointData Point(string name, float x, float y, float angle)
        {
            lumoSpriteAttachPointData point = new lumoSpriteAttachPointData();
            point.name = name;
            point.position = new Vector3(x, y, 0f);
            point.angle = angle;
            return point;
        }

        static Transform Child(GameObject holder, string name)
        {
            Transform found = null;
            foreach (Transform child in holder.GetComponent<lumoSpriteAttachPoint>().attachPoints)
            {
                if (child != null && child.gameObject.name == name && found == null)
                    found = child;
            }
            return found;
        }

        public static void ChildrenFollowThePointsOfTheShownSprite()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteDefinition both = Kit.Quad("both", 10f, 10f);
                both.attachPoints = new[] { Point("a", 1f, 2f, 30f), Point("b", -1f, 0f, 90f) };
                lumoSpriteDefinition onlyA = Kit.Quad("onlyA", 10f, 10f);
                onlyA.attachPoints = new[] { Point("a", 3f, 4f, 45f) };
                lumoSpriteCollectionData collection = Kit.Collection(scene, onlyA, both);
                GameObject holder = Kit.SpriteObject(scene, "holder");
                lumoSprite sprite = lumoSprite.AddComponent(holder, collection, 1);
                lumoSpriteAttachPoint points = holder.AddComponent<lumoSpriteAttachPoint>();
                points.hideMissingPoints = true;
                Check.Equal(2, points.attachPoints.Count, "two children");
                Transform a = Child(holder, "a"), b = Child(holder, "b");
                Check.True(a.parent == holder.transform && b.parent == holder.transform, "children of the sprite's object");
                Within.Vector(new Vector3(1f, 2f, 0f), a.localPosition, "a placed");
                Within.Float(90f, b.localEulerAngles.z, "b turned");

                sprite.spriteId = 0;
                Within.Vector(new Vector3(3f, 4f, 0f), a.localPosition, "a follows the new sprite");
                Check.Equal(false, b.gameObject.activeSelf, "b is hidden");
                Check.Equal(2, points.attachPoints.Count, "no new child");
                sprite.spriteId = 1;
                Check.Equal(true, b.gameObject.activeSelf, "b is shown again");

                sprite.scale = new Vector3(-1f, 1f, 1f);
                Within.Vector(new Vector3(-1f, 2f, 0f), a.localPosition, "mirrored in x");
                Within.Vector(new Vector3(-1f, 1f, 1f), a.localScale, "scaled like the sprite");
                Within.Float(330f, a.localEulerAngles.z, "turned the other way");

                // A second entry of the same name moves too.
                Transform twin = new GameObject("a").transform;
                twin.parent = holder.transform;
                points.attachPoints.Add(twin);
                sprite.scale = new Vector3(2f, 2f, 1f);
                Within.Vector(new Vector3(2f, 4f, 0f), twin.localPosition, "the twin moved");
                Within.Vector(new Vector3(2f, 4f, 0f), a.localPosition, "and the first");

                // A destroyed child is replaced.
                Object.DestroyImmediate(b.gameObject);
                sprite.spriteId = 0;
                sprite.spriteId = 1;
                Transform newB = Child(holder, "b");
                Check.True(newB != null, "a new b");
                Check.Equal(4, points.attachPoints.Count, "appended to the list");
                Within.Vector(new Vector3(-2f, 0f, 0f), newB.localPosition, "placed at its point");

                // Without the flag, missing points stay active.
                points.hideMissingPoints = false;
                sprite.spriteId = 0;
                Check.Equal(true, newB.gameObject.activeSelf, "not hidden without the flag");
            }
        }
    }
}
