using ArdynEngine;

// A component type of the kit with nothing to do: stored data may name it.
public class lumoEmptyBehaviour : MonoBehaviour
{
    void Start()
    {
    }

    void Update()
    {
    }
}
