using System;

namespace ArdynEngine
{
// What the engine raises when a script breaks one of its rules.
public class ArdynException : Exception
{
    public ArdynException()
    {
    }

    public ArdynException(string message) : base(message)
    {
    }

    public ArdynException(string message, Exception innerException) : base(message, innerException)
    {
    }
}
}
