using System;
using System.Collections.Generic;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace SpriteKitTests
{
    static class AnimationCases
    {
        // Six quads: frame i of a clip shows sprite i.
        static lumoSpriteCollectionData Frames(Scene scene)
        {
            lumoSpriteDefinition[] definitions = new lumoSpriteDefinition[6];
            for (int i = 0; i < 6; ++i)
                definitions[i] = Kit.Quad("frame" + i, 10f, 10f);
            return Kit.Collection(scene, definitions);
        }

        public static lumoSpriteAnimationClip Clip(lumoSpriteCollectionData collection, string name, int frames,
                                                   lumoSpriteAnimationWrapMode mode, float fps)
        {
            lumoSpriteAnimationClip clip = new lumoSpriteAnimationClip();
            clip.name = name;
            clip.wrapMode = mode;
            clip.framesPerSecond = fps;
            clip.frames = new lumoSpriteAnimationFrame[frames];
            for (int i = 0; i < frames; ++i)
            {
                clip.frames[i] = new lumoSpriteAnimationFrame();
                clip.frames[i].collection = collection;
                clip.frames[i].spriteId = i;
            }
            return clip;
        }

        static lumoSpriteAnimation Library(Scene scene, params lumoSpriteAnimationClip[] clips)
        {
            lumoSpriteAnimation library = scene.Make("library").AddComponent<lumoSpriteAnimation>();
            library.allClips = clips;
            return library;
        }

        static lumoSpriteAnimator Animated(Scene scene, lumoSpriteCollectionData collection, lumoSpriteAnimation library, out lumoSprite sprite)
        {
            GameObject holder = Kit.SpriteObject(scene, "animated");
            sprite = lumoSprite.AddComponent(holder, collection, 0);
            lumoSpriteAnimator animator = holder.AddComponent<lumoSpriteAnimator>();
            animator.clipLibrary = library;
            return animator;
        }

        public static void ClipsAndTheirLibrary()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoSpriteCollectionData collection = Frames(scene);
                lumoSpriteAnimationClip still = Clip(collection, "still", 3, lumoSpriteAnimationWrapMode.FirstFrameOnly, 10f);
                still.frames[0].raisesEvent = true;
                still.frames[0].eventText = "go";
                lumoSpriteAnimationClip copy = new lumoSpriteAnimationClip(still);
                Check.Equal(1, copy.frames.Length, "first frame only keeps one frame");
                Check.True(copy.frames[0] != still.frames[0], "the frame is copied, not shared");
                Check.Equal("go", copy.frames[0].eventText, "with its event");
                Check.Equal(1, log.Errors.Count, "one error");
                Check.True(log.Errors[0].Contains("still"), "naming the clip: " + log.Errors[0]);

                lumoSpriteAnimationClip nothing = Clip(collection, "nothing", 0, lumoSpriteAnimationWrapMode.Repeat, 10f);
                nothing.frames = null;
                Check.True(new lumoSpriteAnimationClip(nothing).frames == null, "null frames copy as null");
                Check.True(nothing.IsEmpty, "null frames: empty");
                lumoSpriteAnimationClip none = Clip(collection, "none", 0, lumoSpriteAnimationWrapMode.Repeat, 10f);
                Check.True(none.IsEmpty, "a named clip without frames is empty");
                Check.True(Clip(collection, "", 2, lumoSpriteAnimationWrapMode.Repeat, 10f).IsEmpty, "no name: empty");

                lumoSpriteAnimationClip walk = Clip(collection, "walk", 2, lumoSpriteAnimationWrapMode.Repeat, 10f);
                lumoSpriteAnimationClip walkToo = Clip(collection, "walk", 2, lumoSpriteAnimationWrapMode.Repeat, 10f);
                lumoSpriteAnimationClip unseen = Clip(null, "unseen", 2, lumoSpriteAnimationWrapMode.Repeat, 10f);
                lumoSpriteAnimationClip unset = Clip(collection, "unset", 2, lumoSpriteAnimationWrapMode.Repeat, 10f);
                unset.frames[0].spriteId = -1;
                lumoSpriteAnimation library = Library(scene, none, unseen, unset, walk, walkToo);
                Check.True(library.FindClipByName("walk") == walk, "two of one name: the lower index");
                Check.Equal(3, library.FindClipIdByName("walk"), "its index");
                Check.Equal(-1, library.FindClipIdByName("Walk"), "names are case-sensitive");
                Check.True(library.FindClipById(0) == null, "an empty clip is not found by id");
                Check.Equal(0, library.FindClipIdByName("none"), "but is by name");
                Check.True(library.FindClipById(5) == null && library.FindClipById(-1) == null, "ids outside the array");
                Check.True(library.FindClipById(4) == walkToo, "an id finds its clip");
                Check.Equal(4, library.FindClipIdByClip(walkToo), "by the clip object");
                Check.Equal(-1, library.FindClipIdByClip(new lumoSpriteAnimationClip(walk)), "a copy is another clip");
                Check.True(library.FirstPlayableClip == walk, "first playable: skips empty, collectionless and unset clips");
            }
        }

        static int Expected(lumoSpriteAnimationWrapMode mode, int t, int n, int loopFirst)
        {
            switch (mode)
            {
            case lumoSpriteAnimationWrapMode.Repeat:
                return t % n;
            case lumoSpriteAnimationWrapMode.RepeatTail:
                return t < loopFirst ? t : loopFirst + (t - loopFirst) % (n - loopFirst);
            case lumoSpriteAnimationWrapMode.PlayOnce:
                return Math.Min(t, n - 1);
            case lumoSpriteAnimationWrapMode.BackAndForth:
            {
                int r = n > 1 ? t % (2 * n - 2) : 0;
                return r < n ? r : 2 * n - 2 - r;
            }
            default:
                return 0;
            }
        }

        // Steps of a tenth of a second at 10 frames a second: one frame a
        // step. The shown sprite and the frame index follow the mode's rule.
        public static void WrapModesOverFixedSteps()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoSpriteCollectionData collection = Frames(scene);
                lumoSpriteAnimationWrapMode[] modes = { lumoSpriteAnimationWrapMode.Repeat, lumoSpriteAnimationWrapMode.RepeatTail,
                                                        lumoSpriteAnimationWrapMode.PlayOnce, lumoSpriteAnimationWrapMode.BackAndForth,
                                                        lumoSpriteAnimationWrapMode.FirstFrameOnly };
                foreach (lumoSpriteAnimationWrapMode mode in modes)
                {
                    foreach (int n in new[] { 1, 2, 6 })
                    {
                        lumoSpriteAnimationClip clip = Clip(collection, mode + " " + n, n, mode, 10f);
                        clip.loopFirstFrame = n > 2 ? 2 : 0;
                        lumoSprite sprite;
                        lumoSpriteAnimator animator = Animated(scene, collection, Library(scene, clip), out sprite);
                        animator.Play(clip);
                        string what = mode + " over " + n;
                        Check.Equal(mode != lumoSpriteAnimationWrapMode.FirstFrameOnly, animator.Playing, what + ": playing");
                        for (int t = 0; t <= 14; ++t)
                        {
                            if (t > 0)
                                animator.AdvanceAnimationFrame(0.1f);
                            int expected = Expected(mode, t, n, clip.loopFirstFrame);
                            Check.Equal(expected, sprite.spriteId, what + ": sprite at step " + t);
                            Check.Equal(expected, animator.FrameIndex, what + ": frame index at step " + t);
                        }
                        if (mode == lumoSpriteAnimationWrapMode.PlayOnce)
                            Check.Equal(false, animator.Playing, what + ": stopped at its end");
                    }
                }
                Check.Equal(0, log.Errors.Count, "no errors");

                // A held random frame has no index of its own.
                lumoSpriteAnimationClip random = Clip(collection, "random", 6, lumoSpriteAnimationWrapMode.RandomStill, 10f);
                lumoSprite held;
                lumoSpriteAnimator still = Animated(scene, collection, Library(scene, random), out held);
                still.Play(random);
                int shown = held.spriteId;
                Check.Equal(false, still.Playing, "random still: stopped");
                still.AdvanceAnimationFrame(0.5f);
                Check.Equal(shown, held.spriteId, "random still: held");
                Check.Equal(shown, still.FrameIndex, "random still: the position's frame");
                Check.Equal(1, log.Errors.Count, "random still: the index logs an error");
            }
        }

        // The frame a random still clip of six draws, for the caller to
        // compare with the engine's generator.
        public static int RandomStillFrameOfSix()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Frames(scene);
                lumoSpriteAnimationClip clip = Clip(collection, "random", 6, lumoSpriteAnimationWrapMode.RandomStill, 10f);
                lumoSprite sprite;
                Animated(scene, collection, Library(scene, clip), out sprite).Play(clip);
                return sprite.spriteId;
            }
        }

        // The frame a random start clip of six starts on; it then repeats
        // from there.
        public static int RandomStartFrameOfSix()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Frames(scene);
                lumoSpriteAnimationClip clip = Clip(collection, "random", 6, lumoSpriteAnimationWrapMode.RandomStartRepeat, 10f);
                lumoSprite sprite;
                lumoSpriteAnimator animator = Animated(scene, collection, Library(scene, clip), out sprite);
                animator.Play(clip);
                int start = sprite.spriteId;
                Check.Equal(true, animator.Playing, "random start: playing");
                for (int k = 1; k <= 8; ++k)
                {
                    animator.AdvanceAnimationFrame(0.1f);
                    Check.Equal((start + k) % 6, sprite.spriteId, "random start: repeats from the start frame, step " + k);
                    Check.Equal((start + k) % 6, animator.FrameIndex, "random start: frame index, step " + k);
                }
                return start;
            }
        }

        public static void EventsOfThePassedFrames()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Frames(scene);
                lumoSpriteAnimationClip loop = Clip(collection, "loop", 6, lumoSpriteAnimationWrapMode.Repeat, 10f);
                foreach (lumoSpriteAnimationFrame frame in loop.frames)
                    frame.raisesEvent = true;
                loop.frames[3].raisesEvent = false;
                lumoSpriteAnimationClip once = Clip(collection, "once", 4, lumoSpriteAnimationWrapMode.PlayOnce, 10f);
                foreach (lumoSpriteAnimationFrame frame in once.frames)
                    frame.raisesEvent = true;
                lumoSprite sprite;
                lumoSpriteAnimator animator = Animated(scene, collection, Library(scene, loop, once), out sprite);
                List<int> events = new List<int>();
                List<string> finished = new List<string>();
                animator.FrameEventRaised = (a, clip, frame) => events.Add(frame);
                animator.ClipFinished = (a, clip) => finished.Add(clip.name);

                animator.Play(loop);
                Check.Equal("0", string.Join(",", events), "the first frame's event on play");
                events.Clear();
                animator.AdvanceAnimationFrame(0.1f);
                animator.AdvanceAnimationFrame(0.3f);
                Check.Equal("1,2,4", string.Join(",", events), "each frame passed, once");
                events.Clear();
                animator.AdvanceAnimationFrame(0.3f);
                Check.Equal("5,0,1", string.Join(",", events), "past the end: to the end, then from frame 0");
                events.Clear();
                animator.SetFrame(4);
                Check.Equal("4", string.Join(",", events), "set frame: its event alone");
                Check.Equal(4, sprite.spriteId, "set frame shows it");
                events.Clear();
                animator.SetFrame(3);
                animator.SetFrame(2, false);
                Check.Equal("", string.Join(",", events), "no event without the flag or the frame's own");
                Check.Equal(0, finished.Count, "a loop never completes");

                events.Clear();
                animator.Play(once);
                for (int k = 0; k < 8; ++k)
                    animator.AdvanceAnimationFrame(0.1f);
                Check.Equal("0,1,2,3", string.Join(",", events), "play once: every frame's event");
                Check.Equal("once", string.Join(",", finished), "completion exactly once");
                Check.Equal(false, animator.Playing, "ends stopped");
                Check.Equal(3, sprite.spriteId, "on its last frame");
            }
        }

        public static void PlayingPausingAndLookups()
        {
            using (Scene scene = new Scene())
            using (KitLog log = new KitLog())
            {
                lumoSpriteCollectionData collection = Frames(scene);
                lumoSpriteAnimationClip walk = Clip(collection, "walk", 6, lumoSpriteAnimationWrapMode.Repeat, 10f);
                lumoSpriteAnimation library = Library(scene, walk);
                lumoSprite sprite;
                lumoSpriteAnimator animator = Animated(scene, collection, library, out sprite);
                int finished = 0;
                animator.ClipFinished = (a, clip) => ++finished;

                animator.Play(walk);
                animator.AdvanceAnimationFrame(0.25f);
                Check.Equal(2, animator.FrameIndex, "two frames in");
                animator.Play(walk, 0f, 20f);
                Check.Equal(2, animator.FrameIndex, "the playing clip keeps its position");
                Check.Equal(20f, animator.PlayRate, "and takes the new rate");
                animator.AdvanceAnimationFrame(0.1f);
                Check.Equal(4, animator.FrameIndex, "at the new rate");
                animator.Play(walk, 0.1f);
                Check.Equal(1, animator.FrameIndex, "a start time restarts there");
                Within.Float(0.1f, animator.PositionSeconds, "position in seconds");
                animator.PlayAtFrame(walk, 3);
                Check.Equal(3, animator.FrameIndex, "play at frame 3");
                Within.Float(3.001f, animator.PositionSeconds * animator.PlayRate, "from 3.001 frames");

                animator.Paused = true;
                animator.AdvanceAnimationFrame(0.3f);
                Check.Equal(3, animator.FrameIndex, "paused: no advance");
                animator.Resume();

                animator.PlayFrom("nope", 0.2f);
                Check.Equal(1, log.Errors.Count, "play from an unknown name: one error");
                Check.True(log.Errors[0].Contains("nope"), "naming the clip: " + log.Errors[0]);
                Check.Equal(true, animator.IsPlaying(walk), "and nothing else changes");
                Check.Equal(true, animator.IsPlaying("walk"), "by name too");

                animator.Play("nope");
                Check.Equal(3, log.Errors.Count, "play an unknown name: the lookup and the null clip");
                Check.Equal(1, finished, "completion raised");
                Check.Equal(false, animator.Playing, "stopped");

                // The global pause holds every animator.
                lumoSprite other;
                lumoSpriteAnimator second = Animated(scene, collection, library, out other);
                animator.Play(walk);
                second.Play(walk);
                try
                {
                    lumoSpriteAnimator.GlobalPause = true;
                    animator.AdvanceAnimationFrame(0.1f);
                    second.AdvanceAnimationFrame(0.1f);
                    Check.Equal(0, sprite.spriteId + other.spriteId, "globally paused: neither advances");
                }
                finally
                {
                    lumoSpriteAnimator.GlobalPause = false;
                }
                animator.AdvanceAnimationFrame(0.1f);
                second.AdvanceAnimationFrame(0.1f);
                Check.Equal(2, sprite.spriteId + other.spriteId, "cleared: both advance");
                animator.StopAtFirstFrame();
                Check.Equal(0, sprite.spriteId, "stopped at the first frame");
                Check.Equal(false, animator.Playing, "stopped");
            }
        }

        public static void LegacySpritesPlayThroughAnAnimator()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteCollectionData collection = Frames(scene);
                lumoSpriteAnimationClip walk = Clip(collection, "walk", 6, lumoSpriteAnimationWrapMode.Repeat, 10f);
                lumoSpriteAnimationClip jump = Clip(collection, "jump", 2, lumoSpriteAnimationWrapMode.PlayOnce, 10f);
                // jump is held twice: completion reports the first index.
                lumoSpriteAnimation library = Library(scene, walk, jump, jump);

                // Set up as a scene would, before the object wakes.
                GameObject holder = Kit.SpriteObject(scene, "legacy");
                holder.SetActive(false);
                lumoAnimatedSprite legacy = holder.AddComponent<lumoAnimatedSprite>();
                legacy.collection = collection;
                legacy.library = library;
                legacy.defaultClipIndex = 1;
                legacy.autoPlay = true;
                Check.True(holder.GetComponent<lumoSpriteAnimator>() == null, "no animator yet");
                legacy.Play();
                lumoSpriteAnimator animator = holder.GetComponent<lumoSpriteAnimator>();
                Check.True(animator != null, "play adds an animator");
                Check.True(animator.clipLibrary == library, "with the library");
                Check.Equal(1, animator.startClipId, "the default clip");
                Check.Equal(true, animator.autoPlay, "and the play flag");
                Check.True(legacy.ActiveClip == jump, "playing the default clip");
                Check.Equal(0f, legacy.ConstantZero, "constant zero");

                holder.SetActive(true);
                List<int> completed = new List<int>();
                legacy.clipCompletedHandlers = (s, clip) => completed.Add(clip);
                List<string> frames = new List<string>();
                legacy.frameEventHandlers = (s, clip, frame, index) => frames.Add(clip.name + index + frame.spriteId);
                jump.frames[1].raisesEvent = true;
                legacy.StepAnimation(0.1f);
                legacy.StepAnimation(0.1f);
                Check.Equal("1", string.Join(",", completed), "a clip held twice reports its first index");
                Check.Equal("jump11", string.Join(",", frames), "frame events with the frame");
                Check.Equal(false, legacy.Running, "stopped");
                Check.Equal(false, legacy.IsRunning(), "stopped, as a call");

                // An animator already there keeps its own library.
                lumoSpriteAnimation otherLibrary = Library(scene, walk);
                GameObject second = Kit.SpriteObject(scene, "second");
                second.SetActive(false);
                lumoSpriteAnimator own = second.AddComponent<lumoSpriteAnimator>();
                own.clipLibrary = otherLibrary;
                lumoAnimatedSprite kept = second.AddComponent<lumoAnimatedSprite>();
                kept.library = library;
                second.SetActive(true);
                Check.True(kept.Library == otherLibrary, "the existing animator's library");
                Check.True(kept.Animator == own, "the existing animator");
            }
        }

        public static void ForcedBoxOfAUserSuppliedCollider()
        {
            using (Scene scene = new Scene())
            {
                lumoSpriteDefinition user = Kit.Quad("user", 10f, 10f);
                user.physicsWorld = 0;
                user.colliderKind = 1;
                lumoSpriteCollectionData collection = Kit.Collection(scene, user);
                GameObject holder = Kit.SpriteObject(scene, "forced");
                lumoAnimatedSprite sprite = holder.AddComponent<lumoAnimatedSprite>();
                sprite.forceBoxCollider = true;
                sprite.SetSprite(collection, 0);
                sprite.Build();
                BoxCollider box = holder.GetComponent<BoxCollider>();
                Check.True(box != null, "a box is added");
                Within.Vector(new Vector3(0f, 0f, -100000f), box.center, "parked");
                Within.Vector(new Vector3(0f, 0f, 0f), box.size, "with no size");

                GameObject plain = Kit.SpriteObject(scene, "plain");
                lumoAnimatedSprite.AddComponent<lumoAnimatedSprite>(plain, collection, 0);
                Check.True(plain.GetComponent<BoxCollider>() == null, "not forced: no box");
            }
        }
    }
}
