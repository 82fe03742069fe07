namespace ArdynEngine
{
// A screen-space element drawn by the cameras that have a GUI layer.
public class GUIElement : Behaviour
{
}
}
