using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The kit UI's layouts: corner deltas carried to anchored items, nested
    // layouts, the collider fit and the box arrangement.
    static class UILayoutCases
    {
        static T Layout<T>(Scene scene, string name, Vector3 min, Vector3 max) where T : lumoUILayout
        {
            T layout = scene.Make(name).AddComponent<T>();
            layout.boundsMin = min;
            layout.boundsMax = max;
            return layout;
        }

        static lumoUILayoutItem Item(GameObject target, string anchors)
        {
            lumoUILayoutItem item = new lumoUILayoutItem();
            item.target = target;
            item.anchorMinX = anchors.Contains("left");
            item.anchorMaxX = anchors.Contains("right");
            item.anchorMinY = anchors.Contains("bottom");
            item.anchorMaxY = anchors.Contains("top");
            return item;
        }

        public static void AFreshLayoutGrowsAndACornerItemFollows()
        {
            using (Scene scene = new Scene())
            {
                lumoUILayout layout = Layout<lumoUILayout>(scene, "layout", new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f));
                Within.Vector(new Vector3(0f, -1f, 0f), layout.boundsMin, "initial minimum");
                Within.Vector(new Vector3(1f, 0f, 0f), layout.boundsMax, "initial maximum");
                GameObject corner = scene.Make("corner");
                corner.transform.position = new Vector3(1f, -1f, 0f);
                layout.layoutItems.Add(Item(corner, "right bottom"));
                Check.Equal(1, layout.ItemCount, "one item");
                List<string> raised = new List<string>();
                layout.BoundsChanged += (low, high) => raised.Add(low + " " + high);

                layout.ApplyBoundsDelta(new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f), true);
                Within.Vector(new Vector3(0f, -2f, 0f), layout.boundsMin, "minimum");
                Within.Vector(new Vector3(2f, 0f, 0f), layout.boundsMax, "maximum");
                Within.Vector(new Vector3(0f, 0f, 0f), layout.transform.position, "the top-left corner stayed the origin");
                Within.Vector(new Vector3(2f, -2f, 0f), corner.transform.position, "the corner item moved by (+1, -1)");
                Check.Equal(1, raised.Count, "BoundsChanged once");
                Check.Equal(new Vector3(0f, -1f, 0f) + " " + new Vector3(1f, 0f, 0f), raised[0], "with both deltas");
            }
        }

        // Plain objects under each anchoring, for the deltas (-1, -2) and
        // (3, 4): the top-left corner moves by (-1, 4). Once as free objects
        // and once as children carried by the layout's move.
        public static void PlainObjectsFollowTheirAnchoredEdges()
        {
            var cases = new[]
            {
                new { anchors = "", moved = new Vector3(0f, 0f, 0f) },
                new { anchors = "left", moved = new Vector3(-1f, 0f, 0f) },
                new { anchors = "right", moved = new Vector3(3f, 0f, 0f) },
                new { anchors = "left right", moved = new Vector3(1f, 0f, 0f) },
                new { anchors = "bottom", moved = new Vector3(0f, -2f, 0f) },
                new { anchors = "top", moved = new Vector3(0f, 4f, 0f) },
                new { anchors = "top bottom", moved = new Vector3(0f, 1f, 0f) },
                new { anchors = "right bottom", moved = new Vector3(3f, -2f, 0f) },
                new { anchors = "left right top bottom", moved = new Vector3(1f, 1f, 0f) },
            };
            foreach (bool children in new[] { false, true })
            {
                using (Scene scene = new Scene())
                {
                    lumoUILayout layout = Layout<lumoUILayout>(scene, "layout", new Vector3(0f, -4f, 0f), new Vector3(4f, 0f, 0f));
                    layout.transform.position = new Vector3(10f, 20f, 0f);
                    List<GameObject> objects = new List<GameObject>();
                    foreach (var c in cases)
                    {
                        GameObject thing = scene.Make(c.anchors);
                        if (children)
                            thing.transform.parent = layout.transform;
                        thing.transform.position = new Vector3(12f, 18f, 0f);
                        objects.Add(thing);
                        layout.layoutItems.Add(Item(thing, c.anchors));
                    }
                    layout.ApplyBoundsDelta(new Vector3(-1f, -2f, 0f), new Vector3(3f, 4f, 0f), true);
                    Within.Vector(new Vector3(9f, 24f, 0f), layout.transform.position, "the layout moved to the new top-left corner");
                    Within.Vector(new Vector3(0f, -10f, 0f), layout.boundsMin, "minimum from the corner");
                    Within.Vector(new Vector3(8f, 0f, 0f), layout.boundsMax, "maximum from the corner");
                    for (int i = 0; i < cases.Length; ++i)
                        Within.Vector(new Vector3(12f, 18f, 0f) + cases[i].moved, objects[i].transform.position,
                                      (children ? "child " : "free ") + "[" + cases[i].anchors + "]");

                    // Without updating the children every item stays put.
                    Vector3[] before = objects.ConvertAll(o => o.transform.position).ToArray();
                    layout.ApplyBoundsDelta(new Vector3(-2f, 0f, 0f), new Vector3(0f, 3f, 0f), false);
                    Within.Vector(new Vector3(7f, 27f, 0f), layout.transform.position, "the layout moves");
                    for (int i = 0; i < cases.Length; ++i)
                        Within.Vector(before[i], objects[i].transform.position, "kept [" + cases[i].anchors + "]");
                }
            }
        }

        // Anchored left and right, a sprite and a mesh shape stretch with the
        // edges; a nested layout takes both deltas as its own.
        public static void StretchedSpritesShapesAndNestedLayouts()
        {
            using (Scene scene = new Scene())
            {
                lumoUILayout layout = Layout<lumoUILayout>(scene, "layout", new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f));
                lumoSpriteCollectionData collection = Kit.Collection(scene, Kit.Quad("panel", 20f, 10f));
                lumoSlicedSprite sprite = lumoBaseSprite.AddComponent<lumoSlicedSprite>(Kit.SpriteObject(scene, "panel"), collection, 0);
                sprite.SizeInPixels = new Vector2(100f, 50f);
                lumoUILayoutItem spriteItem = Item(sprite.gameObject, "left right");
                spriteItem.sprite = sprite;
                layout.layoutItems.Add(spriteItem);

                GameObject shapeObject = scene.Make("shape");
                shapeObject.SetActive(false);
                shapeObject.AddComponent<MeshFilter>();
                lumoUIMeshShape shape = shapeObject.AddComponent<lumoUIMeshShape>();
                shape.anchor = 0;
                shapeObject.SetActive(true);
                lumoUILayoutItem shapeItem = Item(shapeObject, "left right");
                shapeItem.meshShape = shape;
                layout.layoutItems.Add(shapeItem);

                lumoUILayout nested = Layout<lumoUILayout>(scene, "nested", new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f));
                lumoUILayoutItem nestedItem = Item(nested.gameObject, "left right top");
                nestedItem.childLayout = nested;
                layout.layoutItems.Add(nestedItem);

                layout.ApplyBoundsDelta(new Vector3(-1f, 0f, 0f), new Vector3(2f, 0f, 0f), true);
                Within.Vector(new Vector2(400f, 50f), sprite.SizeInPixels, "the sprite is three units wider");
                Within.Vector(new Vector3(-1f, 0f, 0f), sprite.transform.position, "its left edge followed the layout's");
                Within.Vector(new Vector2(4f, 1f), shape.size, "the shape too");
                Within.Vector(new Vector3(-1f, 0f, 0f), shapeObject.transform.position, "from the new left edge");
                Within.Vector(new Vector3(-1f, -1f, 0f), nested.WorldMin, "the nested layout's minimum");
                Within.Vector(new Vector3(3f, 0f, 0f), nested.WorldMax, "and maximum");
                Within.Vector(new Vector3(-1f, 0f, 0f), nested.transform.position, "with its origin on its top-left corner");
            }
        }

        // A scaled item: the deltas reach the nested layout in its own
        // units.
        public static void DeltasReachItemsInTheirOwnAxes()
        {
            using (Scene scene = new Scene())
            {
                lumoUILayout layout = Layout<lumoUILayout>(scene, "layout", new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f));
                lumoUILayout nested = Layout<lumoUILayout>(scene, "nested", new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f));
                nested.transform.localScale = new Vector3(2f, 2f, 1f);
                lumoUILayoutItem item = Item(nested.gameObject, "right");
                item.childLayout = nested;
                layout.layoutItems.Add(item);
                layout.ApplyBoundsDelta(new Vector3(0f, 0f, 0f), new Vector3(4f, 0f, 0f), true);
                Within.Vector(new Vector3(4f, 0f, 0f), nested.transform.position, "four world units, two of its own, moved it by four");
                Within.Vector(new Vector3(1f, 0f, 0f), nested.boundsMax, "keeping its own size");
                Within.Vector(new Vector3(6f, 0f, 0f), nested.WorldMax, "its right edge moved by four");
            }
        }

        public static void RelayoutMovesNothing()
        {
            using (Scene scene = new Scene())
            {
                lumoUILayout layout = Layout<lumoUILayout>(scene, "layout", new Vector3(0f, -3f, 0f), new Vector3(5f, 0f, 0f));
                layout.transform.position = new Vector3(1f, 2f, 0f);
                GameObject child = scene.Make("child");
                child.transform.parent = layout.transform;
                child.transform.position = new Vector3(3f, 1f, 0f);
                layout.layoutItems.Add(Item(child, "left right top bottom"));
                lumoUILayout nested = Layout<lumoUILayout>(scene, "nested", new Vector3(0f, -1f, 0f), new Vector3(2f, 0f, 0f));
                nested.transform.position = new Vector3(2f, 0f, 0f);
                lumoUILayoutItem nestedItem = Item(nested.gameObject, "right bottom");
                nestedItem.childLayout = nested;
                layout.layoutItems.Add(nestedItem);

                layout.Relayout();
                Within.Vector(new Vector3(1f, 2f, 0f), layout.transform.position, "layout");
                Within.Vector(new Vector3(0f, -3f, 0f), layout.boundsMin, "minimum");
                Within.Vector(new Vector3(5f, 0f, 0f), layout.boundsMax, "maximum");
                Within.Vector(new Vector3(3f, 1f, 0f), child.transform.position, "child");
                Within.Vector(new Vector3(2f, 0f, 0f), nested.transform.position, "nested layout");
                Within.Vector(new Vector3(2f, 0f, 0f), nested.boundsMax, "nested maximum");
            }
        }

        // World bounds in and out, through a moved and scaled layout.
        public static void WorldBounds()
        {
            using (Scene scene = new Scene())
            {
                lumoUILayout layout = Layout<lumoUILayout>(scene, "layout", new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f));
                layout.transform.position = new Vector3(10f, 0f, 0f);
                layout.transform.localScale = new Vector3(2f, 2f, 1f);
                Within.Vector(new Vector3(10f, -2f, 0f), layout.WorldMin, "minimum in the world");
                Within.Vector(new Vector3(12f, 0f, 0f), layout.WorldMax, "maximum in the world");
                layout.SetWorldBounds(new Vector3(8f, -4f, 0f), new Vector3(14f, 2f, 0f));
                Within.Vector(new Vector3(8f, 2f, 0f), layout.transform.position, "the origin on the new top-left corner");
                Within.Vector(new Vector3(0f, -3f, 0f), layout.boundsMin, "in local units");
                Within.Vector(new Vector3(3f, 0f, 0f), layout.boundsMax, "in local units");
                Within.Vector(new Vector3(8f, -4f, 0f), layout.WorldMin, "minimum back out");
                Within.Vector(new Vector3(14f, 2f, 0f), layout.WorldMax, "maximum back out");
            }
        }

        // The layout's box collider follows its bounds; without a box collider
        // fitting does nothing. (Fitting to a collider's world bounds needs
        // the physics scene: the KitUI scenario shows it.)
        public static void ColliderFollowsAndFits()
        {
            using (Scene scene = new Scene())
            {
                lumoUILayout layout = Layout<lumoUILayout>(scene, "layout", new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f));
                BoxCollider box = layout.gameObject.AddComponent<BoxCollider>();
                box.center = new Vector3(0.5f, -0.5f, 0f);
                box.size = new Vector3(1f, 1f, 0.5f);
                layout.fitsCollider = true;
                layout.ApplyBoundsDelta(new Vector3(-1f, 0f, 0f), new Vector3(1f, 2f, 0f), true);
                Within.Vector(new Vector3(3f, 3f, 0.5f), box.size, "the collider grows with the bounds");
                Within.Vector(new Vector3(1.5f, -1.5f, 0f), box.center, "centred on the bounds, from the new corner");
                Within.Vector(new Vector3(-1f, 2f, 0f), layout.transform.position, "the layout moved to the new corner");
            }
            using (Scene scene = new Scene())
            {
                lumoUILayout layout = Layout<lumoUILayout>(scene, "no collider", new Vector3(0f, -1f, 0f), new Vector3(1f, 0f, 0f));
                layout.FitToCollider();
                Check.True(!layout.fitsCollider, "without a box collider nothing happens");
                Within.Vector(new Vector3(1f, 0f, 0f), layout.boundsMax, "bounds kept");
            }
        }

        static lumoUILayout Nested(Scene scene, string name, float height)
        {
            return Layout<lumoUILayout>(scene, name, new Vector3(0f, -height, 0f), new Vector3(1f, 0f, 0f));
        }

        static void Rows(lumoUILayout[] rows, float[] expected, string what)
        {
            for (int i = 0; i < rows.Length; ++i)
            {
                Within.Float(expected[2 * i], rows[i].WorldMax.y, what + " row " + i + " top");
                Within.Float(expected[2 * i + 1], rows[i].WorldMin.y, what + " row " + i + " bottom");
            }
        }

        public static void ABoxStacksFixedPercentageAndWeightedRows()
        {
            using (Scene scene = new Scene())
            {
                lumoUIBoxLayout box = Layout<lumoUIBoxLayout>(scene, "box", new Vector3(0f, -10f, 0f), new Vector3(4f, 0f, 0f));
                Check.True(box.stretchAcross, "stretches across at first");
                box.margin = new Vector2(0f, 1f);
                box.spacing = 1f;
                lumoUILayout[] rows = { Nested(scene, "fixed", 2f), Nested(scene, "half", 1f), Nested(scene, "weighted", 1f) };
                box.AddLayout(rows[0], lumoUILayoutItem.CreateFixedSizeItem());
                lumoUILayoutItem half = new lumoUILayoutItem();
                half.sizePercent = 50f;
                box.AddLayout(rows[1], half);
                List<string> heard = new List<string>();
                box.ContentChanged += () => heard.Add("content");
                box.BoundsChanged += (low, high) => heard.Add("bounds");
                box.AddLayout(rows[2], new lumoUILayoutItem());
                Check.Equal("content", string.Join(" ", heard.ToArray()), "adding arranges and raises ContentChanged alone");

                Check.True(rows[2].transform.parent == box.transform, "added layouts become children");
                Check.True(box.layoutItems[2].target == rows[2].gameObject && box.layoutItems[2].childLayout == rows[2], "the item names the layout");
                // free = 10 - 2 - 2 = 6: fixed 2, half of 6 is 3, the weight takes the 1 left.
                Rows(rows, new[] { -1f, -3f, -4f, -7f, -8f, -9f }, "top-down");
                for (int i = 0; i < 3; ++i)
                {
                    Within.Float(0f, rows[i].WorldMin.x, "row " + i + " left");
                    Within.Float(4f, rows[i].WorldMax.x, "row " + i + " right");
                }
                Within.Vector(new Vector2(4f, 10f), box.ContentSize, "content: margins, spacings and rows");

                // Twice as high: the fixed row keeps 2, the others share.
                box.ApplyBoundsDelta(new Vector3(0f, -10f, 0f), new Vector3(0f, 0f, 0f), false);
                Rows(rows, new[] { -1f, -3f, -4f, -12f, -13f, -19f }, "taller");
            }
        }

        // Percentages of what earlier percentage rows left, the rest by
        // weight.
        public static void PercentagesOfWhatIsLeftAndWeights()
        {
            using (Scene scene = new Scene())
            {
                lumoUIBoxLayout box = Layout<lumoUIBoxLayout>(scene, "box", new Vector3(0f, -16f, 0f), new Vector3(2f, 0f, 0f));
                lumoUILayout[] rows = { Nested(scene, "a", 1f), Nested(scene, "b", 1f), Nested(scene, "c", 1f), Nested(scene, "d", 1f) };
                float[] percent = { 50f, 50f, -1f, -1f };
                float[] weight = { 1f, 1f, 3f, 1f };
                for (int i = 0; i < rows.Length; ++i)
                {
                    lumoUILayoutItem item = new lumoUILayoutItem();
                    item.sizePercent = percent[i];
                    item.fillWeight = weight[i];
                    box.AddLayout(rows[i], item);
                }
                // 8 (50 %), 4 (50 % of the half left), then the last 4 by 3:1.
                Rows(rows, new[] { 0f, -8f, -8f, -12f, -12f, -15f, -15f, -16f }, "percentages");
            }
        }

        // Left to right; not stretched, each row keeps its own height.
        public static void AHorizontalBoxKeepsHeightsWhenNotStretched()
        {
            using (Scene scene = new Scene())
            {
                lumoUIBoxLayout box = Layout<lumoUIBoxLayout>(scene, "row", new Vector3(0f, -4f, 0f), new Vector3(12f, 0f, 0f));
                box.horizontal = true;
                box.stretchAcross = false;
                box.margin = new Vector2(1f, 0.5f);
                box.spacing = 2f;
                lumoUILayout[] cells = { Nested(scene, "a", 1f), Nested(scene, "b", 2f) };
                lumoUILayoutItem fixedItem = lumoUILayoutItem.CreateFixedSizeItem();
                box.AddLayout(cells[0], fixedItem);
                box.AddLayout(cells[1], new lumoUILayoutItem());
                // free = 12 - 2 - 2 = 8: the fixed cell 1 wide, the other 7.
                Within.Vector(new Vector3(1f, -1f, 0f), cells[0].WorldMin, "fixed cell minimum");
                Within.Vector(new Vector3(2f, 0f, 0f), cells[0].WorldMax, "fixed cell maximum");
                Within.Vector(new Vector3(4f, -2f, 0f), cells[1].WorldMin, "weighted cell minimum");
                Within.Vector(new Vector3(11f, 0f, 0f), cells[1].WorldMax, "weighted cell maximum");
                Within.Vector(new Vector2(12f, 4f), box.ContentSize, "content");

                box.stretchAcross = true;
                box.Relayout();
                Within.Vector(new Vector3(4f, -3.5f, 0f), cells[1].WorldMin, "stretched: inside the margin");
                Within.Vector(new Vector3(11f, -0.5f, 0f), cells[1].WorldMax, "stretched: inside the margin");
            }
        }

        public static void InsertingAndRemovingLayouts()
        {
            using (Scene scene = new Scene())
            {
                lumoUIBoxLayout box = Layout<lumoUIBoxLayout>(scene, "box", new Vector3(0f, -6f, 0f), new Vector3(2f, 0f, 0f));
                int changes = 0;
                box.ContentChanged += () => ++changes;
                box.RemoveLayout(Nested(scene, "stranger", 1f));
                Check.Equal(1, changes, "removing a layout that is not there still refreshes");
                Within.Vector(new Vector2(0f, 0f), box.ContentSize, "an empty box arranges nothing");

                lumoUILayout a = Nested(scene, "a", 1f);
                lumoUILayout b = Nested(scene, "b", 1f);
                lumoUILayout c = Nested(scene, "c", 1f);
                box.AddLayout(a, new lumoUILayoutItem());
                box.AddLayout(c, new lumoUILayoutItem());
                box.InsertLayout(b, new lumoUILayoutItem(), 1);
                Check.Equal(3, box.ItemCount, "three rows");
                Check.True(box.layoutItems[1].childLayout == b, "inserted in the middle");
                Rows(new[] { a, b, c }, new[] { 0f, -2f, -2f, -4f, -4f, -6f }, "three");

                changes = 0;
                box.RemoveLayout(b);
                Check.Equal(1, changes, "removing refreshes");
                Check.True(b.transform.parent == null, "the removed layout is detached");
                Check.Equal(2, box.ItemCount, "two rows");
                Rows(new[] { a, c }, new[] { 0f, -3f, -3f, -6f }, "two");
            }
        }
    }
}
