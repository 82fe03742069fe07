using System;

namespace ArdynEngine
{
// A script object that lives without a game object.
public class ScriptableObject : Object
{
}
}
