namespace ArdynEngine
{
public delegate void LogCallback(string condition, string stackTrace, LogType type);

public enum LogType
{
    Error = 0,
    Assert = 1,
    Warning = 2,
    Log = 3,
    Exception = 4
}

public sealed class Application
{
    static LogCallback s_LogCallback;

    // The engine hands every logged message to the script's log callback.
    static void CallLogCallback(string logString, string stackTrace, LogType type)
    {
        if (s_LogCallback != null)
            s_LogCallback(logString, stackTrace, type);
    }

    public static void RegisterLogCallback(LogCallback handler)
    {
        s_LogCallback = handler;
    }
}
}
