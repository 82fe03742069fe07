using System;

namespace ArdynEngine
{
// On OnRenderImage: the image effect runs after the opaque objects, before
// the transparent ones.
[AttributeUsage(AttributeTargets.Method)]
public sealed class ImageEffectOpaque : Attribute
{
}

// On OnRenderImage: the image effect's output is low dynamic range, so the
// effects after it draw into LDR textures.
[AttributeUsage(AttributeTargets.Method)]
public sealed class ImageEffectTransformsToLDR : Attribute
{
}
}
