using System;
using ArdynEngine;

namespace Scenarios
{
    // Two sprites animated by the kit's animator at 10 frames a second, one
    // clip repeating and one going back and forth over six frames. After every frame's updates it prints the frame's
    // delta time, each animator's play position in seconds and the sprite
    // id each shows ("kitanim ..." lines), from which the check recomputes
    // the frames.
    public class KitAnimationBootstrap : MonoBehaviour
    {
        lumoSprite repeating, swinging;
        lumoSpriteAnimator repeatAnimator, swingAnimator;
        int frame;

        void Start()
        {
            // Six quad definitions of a collection made here; nothing is
            // drawn (the scene has no camera), only the shown ids count.
            lumoSpriteDefinition[] definitions = new lumoSpriteDefinition[6];
            for (int i = 0; i < 6; ++i)
                definitions[i] = lumoRuntimeSpriteCollection.CreateDefinition("frame" + i, new Vector2(8f, 8f), 1f, new Rect(i, 0f, 1f, 1f),
                                                                              new Rect(0f, 0f, 1f, 1f), new Vector2(0.5f, 0.5f), false);
            lumoSpriteCollectionData collection = new GameObject("collection").AddComponent<lumoSpriteCollectionData>();
            collection.collectionName = "frames";
            collection.definitions = definitions;
            collection.materials = new Material[0];
            lumoSpriteAnimation library = new GameObject("library").AddComponent<lumoSpriteAnimation>();
            library.allClips = new lumoSpriteAnimationClip[] { Clip(collection, "repeat", lumoSpriteAnimationWrapMode.Repeat),
                                                               Clip(collection, "swing", lumoSpriteAnimationWrapMode.BackAndForth) };
            repeatAnimator = Animated(collection, library, "repeat", new Vector3(-50f, 0f, 0f), out repeating);
            swingAnimator = Animated(collection, library, "swing", new Vector3(50f, 0f, 0f), out swinging);
        }

        static lumoSpriteAnimationClip Clip(lumoSpriteCollectionData collection, string name, lumoSpriteAnimationWrapMode mode)
        {
            lumoSpriteAnimationClip clip = new lumoSpriteAnimationClip();
            clip.name = name;
            clip.wrapMode = mode;
            clip.framesPerSecond = 10f;
            clip.frames = new lumoSpriteAnimationFrame[6];
            for (int i = 0; i < 6; ++i)
            {
                clip.frames[i] = new lumoSpriteAnimationFrame();
                clip.frames[i].collection = collection;
                clip.frames[i].spriteId = i;
            }
            return clip;
        }

        static lumoSpriteAnimator Animated(lumoSpriteCollectionData collection, lumoSpriteAnimation library, string clip, Vector3 position,
                                           out lumoSprite sprite)
        {
            GameObject holder = new GameObject(clip);
            holder.AddComponent<MeshFilter>();
            holder.AddComponent<MeshRenderer>();
            holder.transform.position = position;
            sprite = lumoSprite.AddComponent(holder, collection, 0);
            sprite.scale = new Vector3(40f, 40f, 1f);
            lumoSpriteAnimator animator = holder.AddComponent<lumoSpriteAnimator>();
            animator.clipLibrary = library;
            animator.Play(clip);
            return animator;
        }

        void LateUpdate()
        {
            ++frame;
            if (repeatAnimator == null)
                return;
            Console.WriteLine(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                            "kitanim frame {0} dt {1:R} repeat {2:R} {3} swing {4:R} {5}", frame, Time.deltaTime,
                                            repeatAnimator.PositionSeconds, repeating.spriteId, swingAnimator.PositionSeconds,
                                            swinging.spriteId));
        }
    }
}
