using System.Collections.Generic;
using System.Reflection;
using ArdynEngine;

namespace EventTests
{
    // Scripted uses of the curve, clip, state and Animation API; each case
    // returns what it saw as text for the native tests to compare.
    public static class AnimationCases
    {
        static string Times(AnimationCurve curve)
        {
            List<string> parts = new List<string>();
            foreach (Keyframe key in curve.keys)
                parts.Add(key.time.ToString());
            return string.Join(" ", parts.ToArray());
        }

        public static string CurveKeys()
        {
            AnimationCurve curve = new AnimationCurve();
            string seen = curve.AddKey(0, 0) + " " + curve.AddKey(1, 1) + " " + curve.AddKey(1, 5);
            curve.keys = new Keyframe[] { new Keyframe(2, 0, 0, 0), new Keyframe(0, 0, 0, 0), new Keyframe(1, 0, 0, 0) };
            seen += "|" + Times(curve) + " length " + curve.length;
            seen += "|moved to " + curve.MoveKey(0, new Keyframe(1.5f, 3, 0, 0));
            seen += " " + Times(curve);
            curve.RemoveKey(0);
            seen += "|removed " + Times(curve);
            curve.preWrapMode = 1;
            curve.postWrapMode = 2;
            seen += "|wrap " + curve.preWrapMode + " " + curve.postWrapMode;
            seen += "|linear " + AnimationCurve.Linear(0, 0, 2, 4).Evaluate(1);
            seen += " ease " + AnimationCurve.EaseInOut(0, 0, 1, 1).Evaluate(0.5f);
            return seen;
        }

        // An exception's type and message, or "none".
        static string Raised(System.Action action)
        {
            try { action(); }
            catch (System.Exception e) { return e.GetType().Name + " '" + e.Message + "'"; }
            return "none";
        }

        public static string EventRecords()
        {
            AnimationEvent evt = new AnimationEvent();
            string seen = "new " + evt.time + " '" + evt.functionName + "' '" + evt.stringParameter + "' "
                + evt.floatParameter + " " + evt.intParameter + " " + evt.messageOptions + " "
                + (evt.objectReferenceParameter == null);
            GameObject target = new GameObject("Argument");
            evt.time = 0.75f;
            evt.functionName = "TakesFloat";
            evt.stringParameter = null;
            evt.floatParameter = 2.5f;
            evt.intParameter = 3;
            evt.messageOptions = 1;
            evt.objectReferenceParameter = target;
            seen += "|set " + evt.time + " " + evt.functionName + " '" + evt.stringParameter + "' " + evt.floatParameter
                + " " + evt.intParameter + " " + evt.messageOptions + " " + evt.objectReferenceParameter.name;

            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "m_LocalPosition.x", AnimationCurve.Linear(0, 0, 0.5f, 1));
            seen += "|stop " + clip.stopTime;
            clip.AddEvent(evt);
            seen += " with the event " + clip.stopTime;
            evt.objectReferenceParameter = null;
            seen += "|cleared " + (evt.objectReferenceParameter == null);

            AnimationClip dead = new AnimationClip();
            Object.DestroyImmediate(dead);
            seen += "|null event " + Raised(() => clip.AddEvent(null));
            seen += "|null event, dead clip " + Raised(() => dead.AddEvent(null));
            seen += "|dead clip " + Raised(() => dead.AddEvent(evt));
            Object.DestroyImmediate(target);
            Object.DestroyImmediate(clip);
            return seen;
        }

        // The event a method was handed, read after the call.
        public static string KeptEvent()
        {
            AnimationEvent kept = Receiver.s_Kept;
            Receiver.s_Kept = null;
            return Raised(() => { float t = kept.time; }) + " " + Raised(() => kept.functionName = "x");
        }

        public static void CollectEvents()
        {
            for (int i = 0; i < 100; ++i)
                new AnimationEvent().functionName = "Unused";
            System.GC.Collect();
            System.GC.WaitForPendingFinalizers();
        }

        public static void SetGrowingClip(AnimationClip clip) { Receiver.s_Clip = clip; }

        static Animation MakeAnimated(string name, params string[] clips)
        {
            GameObject owner = new GameObject(name);
            Animation animation = owner.AddComponent<Animation>();
            foreach (string clipName in clips)
            {
                AnimationClip clip = new AnimationClip();
                clip.SetCurve("", typeof(Transform), "m_LocalPosition.x", AnimationCurve.Linear(0, 0, 1, 10));
                animation.AddClip(clip, clipName);
            }
            return animation;
        }

        public static string PlayAndFind()
        {
            Animation animation = MakeAnimated("Player", "walk", "run", "jump");
            string seen = "clips " + animation.GetClipCount();
            seen += "|play missing " + animation.Play("missing") + " playing " + animation.isPlaying;
            seen += "|play walk " + animation.Play("walk") + " walk " + animation.IsPlaying("walk") + " run "
                + animation.IsPlaying("run");
            seen += "|state " + (animation["run"] != null) + " missing " + (animation["missing"] == null);
            seen += "|clip of run " + (animation.GetClipOfState("run") == animation["run"].clip);
            List<string> names = new List<string>();
            foreach (AnimationState state in animation)
                names.Add(state.clip != null ? "state" : "empty");
            seen += "|enumerated " + string.Join(" ", names.ToArray());
            animation.RemoveClip("jump");
            seen += "|after remove " + animation.GetClipCount() + " " + (animation["jump"] == null);
            animation.Stop();
            seen += "|stopped " + animation.isPlaying;
            Object.DestroyImmediate(animation.gameObject);
            return seen;
        }

        public static string StatesOutOfRange()
        {
            Animation animation = MakeAnimated("Ranged", "walk");
            MethodInfo at = typeof(Animation).GetMethod("GetStateAtIndex", BindingFlags.NonPublic | BindingFlags.Instance);
            List<string> seen = new List<string>();
            foreach (int index in new int[] { -1, 0, 1 })
            {
                try
                {
                    object state = at.Invoke(animation, new object[] { index });
                    seen.Add(index + ":" + (state != null ? "state" : "null"));
                }
                catch (TargetInvocationException thrown)
                {
                    seen.Add(index + ":" + thrown.InnerException.GetType().Name + " " + thrown.InnerException.Message);
                }
            }
            Object.DestroyImmediate(animation.gameObject);
            return string.Join("|", seen.ToArray());
        }

        public static string StateReferences()
        {
            Animation animation = MakeAnimated("Refs", "walk");
            AnimationState first = animation["walk"];
            AnimationState again = animation["walk"];
            AnimationState detached = new AnimationState();
            string seen = "same " + (first == again) + " " + first.Equals(again) + " hash "
                + (first.GetHashCode() == again.GetHashCode());
            seen += "|empty " + (detached == null) + " " + (detached ? "true" : "false");
            animation.RemoveClip("walk");
            seen += "|released " + (first == null);
            Object.DestroyImmediate(animation.gameObject);
            return seen;
        }

        // Plays walk and cross-fades to run; each frame the native test asks
        // where the object is.
        static Animation s_Fading;

        public static void StartCrossFade()
        {
            s_Fading = MakeAnimated("Fading", "walk", "run");
            s_Fading.Play("walk");
            s_Fading.CrossFadeQueued("run", 0.2f);
        }

        public static string FadingPosition()
        {
            return s_Fading.transform.localPosition.x.ToString("0.00") + " walk " + s_Fading.IsPlaying("walk")
                + " run " + s_Fading.IsPlaying("run");
        }

        // Plays walk and cross-fades to run with the default fade length.
        public static void StartDefaultCrossFade()
        {
            s_Fading = MakeAnimated("Default", "walk", "run");
            s_Fading.Play("walk");
            s_Fading.CrossFade("run");
        }

        public static string Playing()
        {
            return "walk " + s_Fading.IsPlaying("walk") + " run " + s_Fading.IsPlaying("run");
        }

        public static void EndCrossFade()
        {
            Object.DestroyImmediate(s_Fading.gameObject);
            s_Fading = null;
        }
    }
}
