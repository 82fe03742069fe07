using System;
using System.Runtime.CompilerServices;

namespace ArdynEngine
{
    // Logs the exceptions nothing caught, then lets the engine decide whether
    // the process ends (it does when the main thread's exception is uncaught).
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
            NativeUnhandledExceptionHandler();
        }

        // Outer first, then each inner exception.
        static void PrintException(string title, Exception exception)
        {
            Debug.LogError(title + exception.ToString());
            if (exception.InnerException != null)
                PrintException("Inner Exception: ", exception.InnerException);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NativeUnhandledExceptionHandler();
    }
}
