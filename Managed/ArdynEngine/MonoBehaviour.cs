using System;

namespace ArdynEngine
{
// The base of every script attached to a game object.
public class MonoBehaviour : Behaviour
{
}
}
