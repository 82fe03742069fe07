using ArdynEngine;

// Does nothing; scenes may carry it.
public class PlaceholderBehaviour : MonoBehaviour
{
    void Start() { }
    void Update() { }
}
