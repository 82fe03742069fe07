using System;
using ArdynEngine;

namespace Scenarios
{
    // Builds kit objects from code: a crate sprite with a 2D box collider
    // and a rigid body above a ground sprite with a 2D box collider, and a
    // score text in a font made here. Every frame's Update first prints what
    // the text mesh shows (what the previous frame's late-update commit
    // built) and then changes the score; every tenth frame it prints the
    // crate's height.
    public class KitDirector : MonoBehaviour
    {
        lumoTextMesh score;
        Transform crate;

        // w x h pixels at 100 pixels per unit, centred, with a 2D box
        // collider of the whole quad.
        static lumoSpriteDefinition Box(string name, float w, float h)
        {
            lumoSpriteDefinition definition = lumoRuntimeSpriteCollection.CreateDefinition(
                name, new Vector2(512f, 512f), 0.01f, new Rect(0f, 0f, w, h), new Rect(0f, 0f, w, h), new Vector2(w / 2f, h / 2f), false);
            definition.physicsWorld = 1;
            definition.colliderKind = 2;
            definition.colliderPoints = new Vector3[] { new Vector3(0f, 0f, 0f), new Vector3(w / 200f, h / 200f, 0.1f) };
            return definition;
        }

        static GameObject Holder(string name, Vector3 position)
        {
            GameObject holder = new GameObject(name);
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            holder.transform.position = position;
            return holder;
        }

        void Start()
        {
            lumoSpriteCollectionData collection = new GameObject("collection").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "scenario";
            collection.materials = new Material[0];
            collection.definitions = new lumoSpriteDefinition[] { Box("crate", 50f, 50f), Box("ground", 400f, 20f) };

            GameObject ground = Holder("Ground", new Vector3(0f, 0f, 0f));
            lumoSprite.AddComponent(ground, collection, 1);
            GameObject crateObject = Holder("Crate", new Vector3(0f, 2f, 0f));
            lumoSprite sprite = lumoSprite.AddComponent(crateObject, collection, 0);
            crateObject.AddComponent<Rigidbody2D>();
            crate = crateObject.transform;
            Console.WriteLine("kit crate collider " + (crateObject.GetComponent<BoxCollider2D>() != null) + " ground collider " +
                              (ground.GetComponent<BoxCollider2D>() != null) + " sprite " + sprite.CurrentDefinition.name);

            lumoFontData font = new GameObject("font").AddComponent<lumoFontData>();
            font.chars = new lumoFontChar[128];
            for (int i = 0; i < font.chars.Length; ++i)
            {
                lumoFontChar glyph = new lumoFontChar();
                glyph.p0 = new Vector3(0f, 1f, 0f);
                glyph.p1 = new Vector3(0.8f, 0f, 0f);
                glyph.uv1 = new Vector3(1f, 1f, 0f);
                glyph.advance = 1f;
                font.chars[i] = glyph;
            }
            font.lineHeight = 1f;
            font.kerningPairs = new lumoFontKerning[0];
            score = Holder("Score", new Vector3(-3f, 3f, 0f)).AddComponent<lumoTextMesh>();
            score.font = font;
        }

        void Update()
        {
            int frame = Time.frameCount;
            Mesh shown = score.TextMesh;
            Bounds bounds = shown != null ? shown.bounds : new Bounds();
            Console.WriteLine("kit text frame " + frame + " shows '" + score.FormattedText + "' width " +
                              bounds.size.x.ToString("0.00") + " commits " + score.CommitCount);
            score.text = "score " + frame;
            if (frame % 10 == 0)
                Console.WriteLine("kit crate frame " + frame + " y " + crate.position.y.ToString("0.000"));
        }
    }
}
