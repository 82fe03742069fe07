using System;

namespace ArdynEngine
{
public sealed class RenderTexture : Texture
{
}
}
