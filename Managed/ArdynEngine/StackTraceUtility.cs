using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace ArdynEngine
{
    // Turns managed stack traces and exceptions into the text of the engine
    // log: one frame a line, "Namespace.Type:Method(ParameterTypes) (at file:line)".
    // The scripting host calls these members by name.
    public class StackTraceUtility
    {
        // Null until the host sets it, like "": without a field initializer
        // the class has no static constructor to compile and run at the
        // start, when the host sets the folder and nothing is traced yet.
        static string s_ProjectFolder;

        // Frames of the log entry points carry no location: it would always
        // point at the engine's own source.
        const string kLocationlessNamespace = "ArdynEngine";
        const string kLocationlessType = "Debug";
        const string kLocationOpening = " (at ";

        // Beginnings of trace lines (before the "at " is cut) that belong to
        // the engine's logging path rather than to the script; made at the
        // first trace.
        static class SystemTypePrefixes
        {
            internal static readonly string[] all =
            {
                "at ArdynEngine.Debug.",
                "at ArdynEngine.StackTraceUtility.",
                "at ArdynEngine.ArdynLogWriter.",
                "at ArdynEngine.Application.CallLogCallback",
                "at System.Console.",
                "at System.IO.TextWriter.",
            };
        }

        static void SetProjectFolder(string folder)
        {
            s_ProjectFolder = folder;
        }

        public static string ExtractStackTrace()
        {
            return ExtractFormattedStackTrace(new StackTrace(1, true));
        }

        public static bool IsSystemStacktraceType(object name)
        {
            string text = (string)name;
            foreach (string prefix in SystemTypePrefixes.all)
            {
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            }
            return false;
        }

        public static string ExtractStringFromException(object exception)
        {
            string message;
            string stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + "\n" + stackTrace;
        }

        static void ExtractStringFromExceptionInternal(object exceptionObject, out string message, out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromExceptionInternal called with an exception that was not of type System.Exception");

            StringBuilder trace = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            while (exception != null)
            {
                string ownTrace = exception.StackTrace;
                if (trace.Length == 0)
                    trace.Append(ownTrace);
                else
                    trace.Insert(0, ownTrace + "\n");

                string typeName = exception.GetType().Name;
                string text = exception.Message == null ? "" : exception.Message.Trim();
                message = text.Length != 0 ? typeName + ": " + exception.Message : typeName;

                if (exception.InnerException != null)
                    trace.Insert(0, "Rethrow as " + message + "\n");
                exception = exception.InnerException;
            }
            trace.Append("\n");
            trace.Append(ExtractFormattedStackTrace(new StackTrace(1, true)));
            stackTrace = trace.ToString();
        }

        static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
        {
            if (oldString == null)
                return String.Empty;
            string[] lines = oldString.Split('\n');
            StringBuilder result = new StringBuilder(oldString.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0 || line[0] == '\n')
                    continue;
                if (line.StartsWith("in (unmanaged)", StringComparison.Ordinal))
                    continue;
                // Everything below the runtime's entry frame is engine plumbing.
                if (stripEngineInternalInformation && line.StartsWith("at (wrapper runtime-invoke)", StringComparison.Ordinal))
                    break;
                if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemStacktraceType(line))
                {
                    if (IsSystemStacktraceType(lines[i + 1]))
                        continue;
                    int parameters = line.IndexOf(" (", StringComparison.Ordinal);
                    if (parameters != -1)
                        line = line.Substring(0, parameters);
                }
                if (line.IndexOf("(wrapper managed-to-native)", StringComparison.Ordinal) != -1)
                    continue;
                if (line.IndexOf("(wrapper delegate-invoke)", StringComparison.Ordinal) != -1)
                    continue;
                if (line.IndexOf("at ArdynEngine.SetupCoroutine.", StringComparison.Ordinal) != -1)
                    continue;
                if (stripEngineInternalInformation && line.StartsWith("at System.Reflection.", StringComparison.Ordinal)
                    && line.EndsWith("<filename unknown>:0", StringComparison.Ordinal))
                    continue;
                if (line.StartsWith("at ", StringComparison.Ordinal))
                    line = line.Remove(0, 3);
                // The IL offset: "[0x0001c]".
                int offsetStart = line.IndexOf("[0x", StringComparison.Ordinal);
                if (offsetStart != -1)
                {
                    int offsetEnd = line.IndexOf("]", offsetStart, StringComparison.Ordinal);
                    if (offsetEnd != -1)
                        line = line.Remove(offsetStart, offsetEnd - offsetStart + 1);
                }
                line = line.Replace(" in <filename unknown>:0", "");
                if (!string.IsNullOrEmpty(s_ProjectFolder))
                    line = line.Replace(s_ProjectFolder, "");
                line = line.Replace('\\', '/');
                int location = line.LastIndexOf("  in ", StringComparison.Ordinal);
                if (location != -1)
                {
                    line = line.Remove(location, 5);
                    line = line.Insert(location, kLocationOpening);
                    line = line + ")";
                }
                result.Append(line);
                result.Append("\n");
            }
            return result.ToString();
        }

        static string ExtractFormattedStackTrace(StackTrace stackTrace)
        {
            StringBuilder text = new StringBuilder(255);
            for (int i = 0; i < stackTrace.FrameCount; i++)
            {
                StackFrame frame = stackTrace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                Type type = method == null ? null : method.DeclaringType;
                if (type != null)
                {
                    string nameSpace = type.Namespace;
                    if (!String.IsNullOrEmpty(nameSpace))
                    {
                        text.Append(nameSpace);
                        text.Append(".");
                    }
                    text.Append(type.Name);
                    text.Append(":");
                    text.Append(method.Name);
                    text.Append("(");
                    ParameterInfo[] parameters = method.GetParameters();
                    for (int p = 0; p < parameters.Length; p++)
                    {
                        if (p != 0)
                            text.Append(", ");
                        text.Append(parameters[p].ParameterType.Name);
                    }
                    text.Append(")");

                    string file = frame.GetFileName();
                    if (file != null && !(type.Name == kLocationlessType && type.Namespace == kLocationlessNamespace))
                    {
                        text.Append(kLocationOpening);
                        if (!string.IsNullOrEmpty(s_ProjectFolder) && file.StartsWith(s_ProjectFolder, StringComparison.Ordinal))
                            file = file.Substring(s_ProjectFolder.Length);
                        text.Append(file);
                        text.Append(":");
                        text.Append(frame.GetFileLineNumber());
                        text.Append(")");
                    }
                }
                text.Append("\n");
            }
            return text.ToString();
        }
    }
}
