using System;

namespace ArdynEngine
{
public class Behaviour : Component
{
}
}
