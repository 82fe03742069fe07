using System;

namespace ArdynEngine
{
public class Transform : Component
{
}
}
