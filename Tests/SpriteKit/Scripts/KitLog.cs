using System;
using Object = ArdynEngine.Object;
using System.Collections.Generic;
using ArdynEngine;

namespace SpriteKitTests
{
    // Collects what the engine logs while a case runs: the messages and
    // their types.
    sealed class KitLog : IDisposable
    {
        public readonly List<string> Errors = new List<string>();
        public readonly List<string> Messages = new List<string>();

        public KitLog()
        {
            Application.SetLogCallback(OnLog);
        }

        void OnLog(string message, string stackTrace, LogType type)
        {
            if (type == LogType.Error || type == LogType.Exception)
                Errors.Add(message);
            else
                Messages.Add(message);
        }

        public void Dispose()
        {
            Application.SetLogCallback(null);
        }
    }
}
