using System;

namespace ArdynEngine
{
public class Texture : Object
{
}
}
