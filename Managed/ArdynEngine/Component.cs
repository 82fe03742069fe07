using System;

namespace ArdynEngine
{
public class Component : Object
{
}
}
