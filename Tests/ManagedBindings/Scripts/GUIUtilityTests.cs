using System;
using System.Collections.Generic;
using System.Reflection;
using ArdynEngine;

namespace BindingTests
{
    // The GUI pass's managed services: state objects, the end of a pass,
    // coordinate conversions and the GUI matrix around a pivot.
    static class GUIUtilityTests
    {
        const BindingFlags kAny = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static | BindingFlags.Instance;

        static object CallOn(Type type, string name, Type[] signature, params object[] arguments)
        {
            MethodInfo method = signature != null ? type.GetMethod(name, kAny, null, signature, null) : type.GetMethod(name, kAny);
            try
            {
                return method.Invoke(null, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static object Call(string name, params object[] arguments)
        {
            return CallOn(typeof(GUIUtility), name, null, arguments);
        }

        static Type Clip()
        {
            return typeof(GUIUtility).Assembly.GetType("ArdynEngine.GUIClip");
        }

        class First
        {
        }

        class Second
        {
        }

        class DerivedSecond : Second
        {
        }

        public static void StateObjectsLiveUntilAnotherTypeIsAsked()
        {
            const int id = 424242;
            object first = GUIUtility.GetStateObject(typeof(First), id);
            Check.True(first is First, "made on first use");
            Check.True(ReferenceEquals(first, GUIUtility.GetStateObject(typeof(First), id)), "the same type gives the same object");
            object second = GUIUtility.GetStateObject(typeof(Second), id);
            Check.True(second is Second, "another type replaces it");
            Check.True(ReferenceEquals(second, GUIUtility.QueryStateObject(typeof(Second), id)), "queried by its type");
            Check.Equal(null, GUIUtility.QueryStateObject(typeof(First), id), "not a first any more");
            object again = GUIUtility.GetStateObject(typeof(First), id);
            Check.True(again is First && !ReferenceEquals(again, first), "the first type again is a fresh object");

            object derived = GUIUtility.GetStateObject(typeof(DerivedSecond), id + 1);
            Check.True(ReferenceEquals(derived, GUIUtility.QueryStateObject(typeof(Second), id + 1)), "a query accepts derived types");
            Check.True(!ReferenceEquals(derived, GUIUtility.GetStateObject(typeof(Second), id + 1)), "a get wants the exact type");
            Check.Throws<KeyNotFoundException>(() => GUIUtility.QueryStateObject(typeof(First), -77), "an unknown ID");
        }

        public static void OnlyTheGUIsOwnExceptionEndsAPassQuietly()
        {
            object[][] cases = {
                new object[] { new ExitGUIException(), true },
                new object[] { new Exception("wrapped", new ExitGUIException()), true },
                new object[] { new Exception("plain"), false },
                new object[] { new ArgumentException("inner plain", new InvalidOperationException()), false },
                new object[] { null, false },
            };
            foreach (object[] c in cases)
                Check.Equal(c[1], Call("EndGUIFromException", c[0]), c[0] == null ? "null" : ((Exception)c[0]).Message);
            Check.Throws<ExitGUIException>(() => GUIUtility.ExitGUI(), "ExitGUI raises it");
        }

        public static void EndingAPassClearsTheSharedContents()
        {
            Event saved = Event.current;
            try
            {
                Event repaint = new Event();
                repaint.type = EventType.Repaint;
                Event.current = repaint;
                GUIContent shared = (GUIContent)CallOn(typeof(GUIContent), "Temp", new Type[] { typeof(string) }, "kept?");
                Call("EndGUI", 1);
                Check.Equal(null, shared.text, "cleared outside the layout event too");
            }
            finally
            {
                Event.current = saved;
            }
        }

        static void Push(Rect rect)
        {
            CallOn(Clip(), "Push", null, rect, Vector2.Zero, Vector2.Zero, false);
        }

        static void Pop()
        {
            CallOn(Clip(), "Pop", null);
        }

        static Matrix4x4 GetMatrix()
        {
            return (Matrix4x4)CallOn(Clip(), "GetMatrix", Type.EmptyTypes);
        }

        static void SetMatrix(Matrix4x4 m)
        {
            CallOn(Clip(), "SetMatrix", null, m);
        }

        static void Near(Matrix4x4 expected, Matrix4x4 actual, string what)
        {
            for (int i = 0; i < 16; ++i)
                Check.Near(expected[i], actual[i], 1e-4f, what + " element " + i);
        }

        public static void ConversionsAndPivots()
        {
            Matrix4x4 saved = GetMatrix();
            Push(new Rect(10, 20, 200, 100));
            try
            {
                SetMatrix(Matrix4x4.Identity);
                Rect screen = (Rect)Call("GUIToScreenRect", new Rect(1, 2, 30, 40));
                Check.Equal(new Rect(11, 22, 30, 40), screen, "moved by the clip, size kept");
                Check.Equal(new Rect(1, 2, 30, 40), Call("ScreenToGUIRect", screen), "and back");

                Vector3 one = new Vector3(1, 1, 1);
                Matrix4x4 scaled = Matrix4x4.TRS(Vector3.Zero, Quaternion.Identity, new Vector3(2, 2, 1));

                // The rotation takes the pivot without the matrix in force.
                SetMatrix(scaled);
                GUIUtility.RotateAroundPivot(90, new Vector2(5, 5));
                Vector3 p = new Vector3(15, 25, 0);
                Matrix4x4 rotated = Matrix4x4.TRS(p, Quaternion.Euler(0, 0, 90), one) * Matrix4x4.TRS(-p, Quaternion.Identity, one);
                Near(rotated * scaled, GetMatrix(), "rotation");

                // The scaling takes it under the matrix in force.
                SetMatrix(scaled);
                Vector2 under = GUIUtility.GUIToScreenPoint(new Vector2(5, 5));
                Check.True(under != new Vector2(15, 25), "the matrix moves the pivot");
                GUIUtility.ScaleAroundPivot(new Vector2(3, 0.5f), new Vector2(5, 5));
                Vector3 q = new Vector3(under.x, under.y, 0);
                Matrix4x4 scaling = Matrix4x4.TRS(q, Quaternion.Identity, new Vector3(3, 0.5f, 1)) * Matrix4x4.TRS(-q, Quaternion.Identity, one);
                Near(scaling * scaled, GetMatrix(), "scaling");
            }
            finally
            {
                Pop();
                SetMatrix(saved);
            }
        }
    }
}
