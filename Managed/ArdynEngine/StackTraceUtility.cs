using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace ArdynEngine
{
// Turns managed stack traces and exceptions into the text the engine logs.
public class StackTraceUtility
{
    static string s_ProjectFolder = "";

    // Trace lines that begin with these come from the class libraries.
    static readonly string[] kSystemTypePrefixes = {
        "System.", "Mono.", "ArdynEngine.Internal", "Microsoft.", "SyntaxTree.", "Boo."
    };

    static void SetProjectFolder(string folder)
    {
        s_ProjectFolder = folder;
    }

    public static string ExtractStackTrace()
    {
        StackTrace trace = new StackTrace(1, true);
        return ExtractFormattedStackTrace(trace);
    }

    static bool IsSystemStacktraceType(object name)
    {
        string text = (string)name;
        foreach (string prefix in kSystemTypePrefixes)
        {
            if (text.StartsWith(prefix))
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

    static void ExtractStringFromExceptionInternal(object exceptiono, out string message, out string stackTrace)
    {
        if (exceptiono == null)
            throw new ArgumentException("ExtractStringFromExceptionInternal called with null exception");
        Exception exception = exceptiono as Exception;
        if (exception == null)
            throw new ArgumentException("ExtractStringFromExceptionInternal called with an exceptoin that was not of type System.Exception");

        StringBuilder builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
        message = "";
        string traceText = "";
        while (exception != null)
        {
            if (traceText.Length == 0)
                traceText = exception.StackTrace;
            else
                traceText = exception.StackTrace + "\n" + traceText;

            string exceptionMessage = exception.GetType().Name;
            string exceptionText = "";
            if (exception.Message != null)
                exceptionText = exception.Message;
            if (exceptionText.Trim().Length != 0)
                exceptionMessage = exceptionMessage + ": " + exceptionText;
            message = exceptionMessage;
            if (exception.InnerException != null)
                traceText = "Rethrow as " + exceptionMessage + "\n" + traceText;
            exception = exception.InnerException;
        }
        builder.Append(traceText + "\n");
        StackTrace trace = new StackTrace(1, true);
        builder.Append(ExtractFormattedStackTrace(trace));
        stackTrace = builder.ToString();
    }

    static string PostprocessStacktrace(string oldString, bool stripEngineInternalInformation)
    {
        if (oldString == null)
            return String.Empty;
        string[] lines = oldString.Split('\n');
        StringBuilder builder = new StringBuilder(oldString.Length);
        for (int i = 0; i < lines.Length; i++)
            lines[i] = lines[i].Trim();

        for (int i = 0; i < lines.Length; i++)
        {
            string line = lines[i];
            if (line.Length == 0 || line[0] == '\n')
                continue;
            if (line.StartsWith("in (unmanaged)"))
                continue;
            if (stripEngineInternalInformation && line.StartsWith("ArdynEngine.Internal.EngineHelper"))
                break;

            if (stripEngineInternalInformation && i < lines.Length - 1 && IsSystemStacktraceType(line))
            {
                if (IsSystemStacktraceType(lines[i + 1]))
                    continue;
                int wrapperIndex = line.IndexOf(" (at");
                if (wrapperIndex != -1)
                    line = line.Substring(0, wrapperIndex);
            }

            if (line.IndexOf("(wrapper managed-to-native)") != -1)
                continue;
            if (line.IndexOf("(wrapper delegate-invoke)") != -1)
                continue;
            if (line.IndexOf("at <0x00000> <unknown method>") != -1)
                continue;
            if (stripEngineInternalInformation && line.StartsWith("[") && line.EndsWith("]"))
                continue;
            if (line.StartsWith("at "))
                line = line.Remove(0, 3);

            int brackets = line.IndexOf("[0x");
            int closing = -1;
            if (brackets != -1)
                closing = line.IndexOf("]", brackets);
            if (brackets != -1 && closing > brackets)
                line = line.Remove(brackets, closing - brackets + 1);

            line = line.Replace("  in <filename unknown>:0", "");
            if (s_ProjectFolder.Length != 0)
                line = line.Replace(s_ProjectFolder, "");
            line = line.Replace('\\', '/');

            int inStart = line.LastIndexOf("  in ");
            if (inStart != -1)
            {
                line = line.Remove(inStart, 5);
                line = line.Insert(inStart, " (at ");
                line = line.Insert(line.Length, ")");
            }
            builder.Append(line + "\n");
        }
        return builder.ToString();
    }

    static string ExtractFormattedStackTrace(StackTrace stackTrace)
    {
        StringBuilder builder = new StringBuilder(255);
        for (int i = 0; i < stackTrace.FrameCount; i++)
        {
            StackFrame frame = stackTrace.GetFrame(i);
            MethodBase method = frame.GetMethod();
            if (method == null)
            {
                builder.Append("\n");
                continue;
            }
            Type classType = method.DeclaringType;
            if (classType == null)
            {
                builder.Append("\n");
                continue;
            }
            string classNamespace = classType.Namespace;
            if (classNamespace != null && classNamespace.Length != 0)
            {
                builder.Append(classNamespace);
                builder.Append(".");
            }
            builder.Append(classType.Name);
            builder.Append(":");
            builder.Append(method.Name);
            builder.Append("(");
            ParameterInfo[] parameters = method.GetParameters();
            for (int j = 0; j < parameters.Length; j++)
            {
                if (j != 0)
                    builder.Append(", ");
                builder.Append(parameters[j].ParameterType.Name);
            }
            builder.Append(")");

            string fileName = frame.GetFileName();
            if (fileName != null && !(classType.Name == "Debug" && classType.Namespace == "ArdynEngine"))
            {
                builder.Append(" (at ");
                if (s_ProjectFolder.Length != 0 && fileName.StartsWith(s_ProjectFolder))
                    fileName = fileName.Substring(s_ProjectFolder.Length);
                builder.Append(fileName);
                builder.Append(":");
                builder.Append(frame.GetFileLineNumber().ToString());
                builder.Append(")");
            }
            builder.Append("\n");
        }
        return builder.ToString();
    }
}
}
