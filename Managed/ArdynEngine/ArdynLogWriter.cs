using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace ArdynEngine
{
    // The managed console's output: what scripts write to the console reaches
    // the engine log.
    public sealed class ArdynLogWriter : TextWriter
    {
        public override Encoding Encoding { get { return Encoding.UTF8; } }

        public static void Init()
        {
            Console.SetOut(new ArdynLogWriter());
        }

        public override void Write(char value) { WriteStringToArdynLog(value.ToString()); }
        public override void Write(string s) { WriteStringToArdynLog(s); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToArdynLog(string s);
    }
}
