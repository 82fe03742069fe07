using System;
using System.Reflection;
using System.Threading;
using ArdynEngine;
using Object = ArdynEngine.Object;

namespace BindingTests
{
    [ComponentRequirement(typeof(Camera))]
    public class NeedsCamera : MonoBehaviour
    {
    }

    [SingleInstance]
    public class OnlyOne : MonoBehaviour
    {
    }

    [SingleInstance]
    public class OnlyOneDerived : OnlyOne
    {
    }

    [ComponentRequirement(typeof(Camera))]
    [ComponentRequirement(typeof(Transform))]
    public class NeedsTwo : MonoBehaviour
    {
    }

    [ComponentRequirement(typeof(Behaviour))]
    public class DerivedNeedsBehaviour : NeedsCamera
    {
    }

    [RunInEditor]
    public class EditorBase : MonoBehaviour
    {
    }

    public class EditorDerived : EditorBase
    {
    }

    public static class HandlerTests
    {
        // On a thread other than the main thread the native half returns, so
        // the process goes on after the log entries.
        public static void UncaughtExceptionsAreLoggedOuterFirst()
        {
            Exception outer = new InvalidOperationException("outer failure", new ArgumentException("inner cause"));
            Type handler = typeof(Object).Assembly.GetType("ArdynEngine.UnhandledExceptionHandler");
            MethodInfo handle = handler.GetMethod("HandleUnhandledException", BindingFlags.Static | BindingFlags.NonPublic);
            Exception failure = null;
            Thread thread = new Thread(() =>
            {
                try
                {
                    handle.Invoke(null, new object[] { null, new UnhandledExceptionEventArgs(outer, false) });
                }
                catch (Exception e)
                {
                    failure = e;
                }
            });
            thread.Start();
            thread.Join();
            if (failure != null)
                throw failure;
        }

        static object Query(string name, Type klass)
        {
            Type helper = typeof(Object).Assembly.GetType("ArdynEngine.AttributeHelperEngine");
            return helper.GetMethod(name, BindingFlags.Static | BindingFlags.Public).Invoke(null, new object[] { klass });
        }

        public static void AttributeQueriesWalkTheClassAndItsBases()
        {
            Type[] one = (Type[])Query("GetRequiredComponents", typeof(NeedsCamera));
            Check.Equal(3, one.Length, "one attribute on a direct MonoBehaviour subclass gives three slots");
            Check.True(one[0] == typeof(Camera) && one[1] == null && one[2] == null, "the type and two nulls");
            Type[] two = (Type[])Query("GetRequiredComponents", typeof(NeedsTwo));
            Check.Equal("Camera,Transform", string.Join(",", Array.ConvertAll(two, t => t.Name)), "two attributes: only the types");
            Type[] inherited = (Type[])Query("GetRequiredComponents", typeof(DerivedNeedsBehaviour));
            Check.Equal("Behaviour,Camera", string.Join(",", Array.ConvertAll(inherited, t => t.Name)), "own requirements, then the base's");
            Check.True(Query("GetRequiredComponents", typeof(MonoBehaviour)) == null, "MonoBehaviour itself");
            Check.True(Query("GetRequiredComponents", null) == null, "null");
            Check.True((Type)Query("GetParentTypeDisallowingMultipleInclusion", typeof(OnlyOneDerived)) == typeof(OnlyOne), "the most basic single-instance class");
            Check.True(Query("GetParentTypeDisallowingMultipleInclusion", typeof(NeedsCamera)) == null, "no single instance");
            Check.True((bool)Query("CheckIsEditorScript", typeof(EditorDerived)), "edit mode through a base");
            Check.True(!(bool)Query("CheckIsEditorScript", typeof(MonoBehaviour)), "MonoBehaviour runs in play mode only");
            Check.True(new ValueAttribute(3).Equals(new ValueAttribute(3)) && new ValueAttribute(3).GetHashCode() == new ValueAttribute(3).GetHashCode(), "equal values");
            Check.True(new ValueAttribute(null).Equals(new ValueAttribute(null)), "two null values");
            Check.True(!new ValueAttribute(3).Equals("3"), "another type");
        }
    }
}
