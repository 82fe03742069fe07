using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Script messages into the engine log, with the caller's file and line.
    public sealed class Debug
    {
        const string kNullMessage = "Null";

        public static void Log(object message)
        {
            Internal_Log(0, message != null ? message.ToString() : kNullMessage, null);
        }

        public static void LogError(object message)
        {
            Internal_Log(2, message != null ? message.ToString() : kNullMessage, null);
        }

        // No null test: a null message raises before anything is logged.
        public static void LogWarning(object message)
        {
            Internal_Log(1, message.ToString(), null);
        }

        // Levels: 0 log, 1 warning, 2 error.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Log(int level, string message, Object context);
    }
}
