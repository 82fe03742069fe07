using System;
using System.Runtime.Serialization;

namespace ArdynEngine
{
    // What the engine raises when a script breaks one of its rules.
    [Serializable]
    public class ArdynException : SystemException
    {
        // E_POINTER, as the engine's exceptions have always reported.
        const int kResult = unchecked((int)0x80004003);
        string m_Ardyn;

        public ArdynException() : base("A Ardyn Runtime error occurred!")
        {
            HResult = kResult;
        }

        public ArdynException(string message) : base(message)
        {
            HResult = kResult;
        }

        public ArdynException(string message, Exception innerException) : base(message, innerException)
        {
            HResult = kResult;
        }

        protected ArdynException(SerializationInfo info, StreamingContext context) : base(info, context)
        {
        }
    }
}
