using System;

namespace ArdynEngine
{
    // A colour or depth buffer of a render target.
    public struct RenderBuffer
    {
        internal int m_RenderTextureInstanceID;
        internal IntPtr m_BufferPtr;
    }
}
