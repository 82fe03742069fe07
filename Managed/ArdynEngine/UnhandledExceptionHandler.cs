using System;

namespace ArdynEngine
{
// Reports exceptions that no script caught.
static class UnhandledExceptionHandler
{
    static void RegisterUECatcher()
    {
        AppDomain.CurrentDomain.UnhandledException += HandleUnhandledException;
    }

    static void HandleUnhandledException(object sender, UnhandledExceptionEventArgs args)
    {
        Exception exception = args.ExceptionObject as Exception;
        if (exception != null)
            PrintException("Unhandled Exception: ", exception);
    }

    static void PrintException(string title, Exception exception)
    {
        Console.Error.WriteLine(title + exception.ToString());
        if (exception.InnerException != null)
            PrintException("Inner Exception: ", exception.InnerException);
    }
}
}
