using System;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    // The per-frame work of the animation benchmark: 200 animators stepping
    // a repeating six-frame clip by one frame each, against calling SetSprite
    // on 200 sprites with the same frames worked out beforehand.
    public static class KitAnimationWorkload
    {
        const int kAnimated = 200;
        const float kStep = 1f / 30f;

        static Scene scene;
        static lumoSpriteCollectionData collection;
        static lumoSpriteAnimator[] animators;
        static lumoSprite[] sprites;
        static int[] precomputed;
        static int frame;

        public static void Prepare()
        {
            Release();
            scene = new Scene();
            lumoSpriteDefinition[] definitions = new lumoSpriteDefinition[6];
            for (int i = 0; i < 6; ++i)
                definitions[i] = Kit.Quad("frame" + i, 32f, 32f);
            collection = Kit.Collection(scene, definitions);
            lumoSpriteAnimationClip clip = AnimationCases.Clip(collection, "walk", 6, lumoSpriteAnimationWrapMode.Repeat, 30f);
            lumoSpriteAnimation library = scene.Make("library").AddComponent<lumoSpriteAnimation>();
            library.allClips = new lumoSpriteAnimationClip[] { clip };
            animators = new lumoSpriteAnimator[kAnimated];
            sprites = new lumoSprite[kAnimated];
            for (int i = 0; i < kAnimated; ++i)
            {
                GameObject animated = Kit.SpriteObject(scene, "animated");
                lumoSprite.AddComponent(animated, collection, 0);
                animators[i] = animated.AddComponent<lumoSpriteAnimator>();
                animators[i].clipLibrary = library;
                animators[i].Play(clip);
                sprites[i] = lumoSprite.AddComponent(Kit.SpriteObject(scene, "plain"), collection, 0);
            }
            precomputed = new int[6];
            for (int i = 0; i < 6; ++i)
                precomputed[i] = clip.frames[i].spriteId;
            frame = 0;
        }

        public static void StepAnimators()
        {
            for (int i = 0; i < kAnimated; ++i)
                animators[i].AdvanceAnimationFrame(kStep);
        }

        public static void SetPrecomputedSprites()
        {
            int id = precomputed[++frame % 6];
            for (int i = 0; i < kAnimated; ++i)
                sprites[i].SetSprite(collection, id);
        }

        public static void Release()
        {
            if (scene != null)
                scene.Dispose();
            scene = null;
        }
    }
}
