using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using ArdynEngine;

namespace EventTests
{
    public enum Side { Left, Right, Both }

    // What the receivers heard, in order; the native tests take it.
    public static class Trace
    {
        static readonly List<string> s_Entries = new List<string>();

        public static void Add(Component component, string what) { s_Entries.Add(component.gameObject.name + ":" + what); }

        public static string Take()
        {
            string text = string.Join("|", s_Entries.ToArray());
            s_Entries.Clear();
            return text;
        }
    }

    public class Receiver : MonoBehaviour
    {
        public void Mark() { Trace.Add(this, "Mark"); }
        public void NoArgument() { Trace.Add(this, "none"); }
        public void TakesFloat(float value) { Trace.Add(this, "float " + value); }
        public void TakesInt(int value) { Trace.Add(this, "int " + value); }
        public void TakesString(string value) { Trace.Add(this, "string " + value); }
        public void TakesEnum(Side value) { Trace.Add(this, "enum " + value); }
        public void TakesObject(Object value) { Trace.Add(this, "object " + (value == null ? "null" : value.name)); }
        public void TakesGameObject(GameObject value) { Trace.Add(this, "game object " + (value == null ? "null" : value.name)); }
        // The last event a method was handed, for the tests to try after the call.
        public static AnimationEvent s_Kept;
        // The clip that GrowsClip adds events to.
        public static AnimationClip s_Clip;

        public void TakesEvent(AnimationEvent value)
        {
            s_Kept = value;
            Trace.Add(this, "event " + value.functionName + " " + value.stringParameter + " " + value.floatParameter
                + " " + value.intParameter + " " + (value.objectReferenceParameter == null ? "null" : value.objectReferenceParameter.name));
        }

        // Adds events to the clip that fires it (moving the clip's list), then
        // reads the event it was handed.
        public void GrowsClip(AnimationEvent value)
        {
            for (int i = 0; i < 64; ++i)
            {
                AnimationEvent added = new AnimationEvent();
                added.time = 5 + i;
                added.functionName = "Mark";
                s_Clip.AddEvent(added);
            }
            Trace.Add(this, "grew at " + value.time + " " + value.functionName + " " + value.stringParameter);
        }
        public void TakesTwo(int a, int b) { Trace.Add(this, "two"); }
        public void Part() { Trace.Add(this, "Part"); }
        public void AtStart() { Trace.Add(this, "start"); }
        public void AtEnd() { Trace.Add(this, "end"); }

        public void Throws() { throw new System.InvalidOperationException("thrown by the event"); }

        public IEnumerator Routine()
        {
            Trace.Add(this, "routine started");
            yield return null;
            Trace.Add(this, "routine resumed");
        }
    }

    // Rewinds its object's "walk" from an event.
    public class Rewinder : MonoBehaviour
    {
        public void RewindWalk()
        {
            Trace.Add(this, "rewind");
            GetComponent<Animation>().Rewind("walk");
        }
        public void AtEnd() { Trace.Add(this, "end"); }
    }

    public class VectorReceiver : MonoBehaviour
    {
        public void Part(Vector3 value) { Trace.Add(this, "vector"); }
        public void Throws() { Trace.Add(this, "after the throw"); }
    }

    // A script whose fields a curve animates.
    public class Mover : MonoBehaviour
    {
        public float speed;
        public bool grounded;
        public string label = "";

        static Mover s_Last;
        void Awake() { s_Last = this; }
        public static string Describe() { return "speed " + s_Last.speed; }
    }
}
