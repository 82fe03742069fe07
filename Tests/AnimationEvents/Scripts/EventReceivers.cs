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
        public void TakesEvent(AnimationEvent value)
        {
            FieldInfo field = typeof(AnimationEvent).GetField("m_StringParameter", BindingFlags.NonPublic | BindingFlags.Instance);
            FieldInfo number = typeof(AnimationEvent).GetField("m_FloatParameter", BindingFlags.NonPublic | BindingFlags.Instance);
            Trace.Add(this, "event " + field.GetValue(value) + " " + number.GetValue(value));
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
