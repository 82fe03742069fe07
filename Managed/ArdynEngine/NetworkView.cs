namespace ArdynEngine
{
    // A network view of a game object. The player has no networking, so none
    // is ever made; gameObject.networkView gives null.
    public sealed class NetworkView : Behaviour
    {
    }
}
