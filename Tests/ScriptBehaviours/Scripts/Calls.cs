using System.Collections;
using ArdynEngine;

namespace BehaviourTests
{
    // Methods called by name with one argument of each kind.
    public class ArgumentReceiver : MonoBehaviour
    {
        void TakeInt(int value) { Trace.Add("int " + value); }
        void TakeFloat(float value) { Trace.Add("float " + value.ToString("R")); }
        void TakeDouble(double value) { Trace.Add("double " + value.ToString("R")); }
        void TakeLong(long value) { Trace.Add("long " + value); }
        void TakeString(string value) { Trace.Add("string " + value); }
        void TakeObject(object value) { Trace.Add("object " + value); }
        void TakeVector(Vector3 value) { Trace.Add("vector " + value.x + "," + value.y + "," + value.z); }
        void TakeComponent(Component value) { Trace.Add("component " + value.gameObject.name); }
        void TakeNothing() { Trace.Add("nothing"); }
        void TakeTwo(int a, int b) { Trace.Add("two"); }

        IEnumerator TakeRoutine(int value)
        {
            Trace.Add("routine " + value);
            yield return null;
            Trace.Add("routine resumed " + value);
        }

        public static object Box(string kind)
        {
            switch (kind)
            {
            case "float 2.9": return 2.9f;
            case "float -2.9": return -2.9f;
            case "double 2.5": return 2.5;
            case "int 3": return 3;
            case "int 7": return 7;
            case "string hi": return "hi";
            case "vector": return new Vector3(1, 2, 3);
            case "bool": return true;
            }
            return null;
        }
    }

    // Receives a message and reports where it arrived.
    public class Receiver : MonoBehaviour
    {
        void Ping() { Trace.Add(this, "Ping"); }
    }

    // Destroys its game object when it receives the message.
    public class DestroyingReceiver : MonoBehaviour
    {
        void Ping()
        {
            Trace.Add(this, "Ping destroys");
            DestroyImmediate(gameObject);
        }
    }

    public class OtherScript : MonoBehaviour
    {
    }

    public class DerivedReceiver : Receiver
    {
    }
}
